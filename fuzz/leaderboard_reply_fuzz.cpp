// The game's reading of the shared leaderboards' replies: a board page and a
// registration, whatever the service sends.
#include "fuzz_target.hpp"
#include "platform/services/leaderboard_replies.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view reply = as_text(data, size);
  (void)velora::platform::board_entries_of(reply);
  if (auto player = velora::platform::registered_player_of(reply)) {
    if (player->player.empty() || player->token.empty()) __builtin_trap();
  }
  return 0;
}
