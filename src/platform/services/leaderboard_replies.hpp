// The shared leaderboards' replies as the game reads them: a page of a board
// and the answer to a registration. Whatever the bytes, the result is plain
// data, so a broken or hostile service can at worst show an empty board.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velora::platform {

struct RemoteEntry {
  int64_t rank = 0;
  std::string player;
  std::string display;  // "Mina#0042"
  int64_t score = 0;
};

struct RegisteredPlayer {
  std::string player, token;
  std::string name;  // empty when the reply gives none
  std::string display;
};

// The largest reply of each kind the game reads: a page of at most 100
// entries, or one player. Anything longer is a fault, not a board.
inline constexpr int64_t kBoardPageMaxBytes = 64 * 1024;
inline constexpr int64_t kRegistrationMaxBytes = 4 * 1024;

// The entries of {"entries": [{"rank", "player", "display", "score"}, …]};
// none when the reply is not of that shape. A field of the wrong type reads
// as empty or 0.
std::vector<RemoteEntry> board_entries_of(std::string_view reply);
// The player of {"player", "token", "name", "display"}; none without a
// player id and a token.
std::optional<RegisteredPlayer> registered_player_of(std::string_view reply);

}  // namespace velora::platform
