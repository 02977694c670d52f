/*
 * Turns the service's JSON replies into plain structs without throwing on malformed text: what
 * does not parse becomes a value that is not an object, which yields no entries or no player.
 */
#include "platform/services/leaderboard_replies.hpp"

#include <nlohmann/json.hpp>

namespace velora::platform {
namespace {
using nlohmann::json;

template <class T>
T field(const json& object, const char* key, T fallback) {
  const auto found = object.find(key);
  if (found == object.end()) return fallback;
  if constexpr (std::is_same_v<T, std::string>) {
    return found->is_string() ? found->get<std::string>() : fallback;
  } else {
    return found->is_number_integer() ? found->get<T>() : fallback;
  }
}
}  // namespace

std::vector<RemoteEntry> board_entries_of(std::string_view reply) {
  std::vector<RemoteEntry> entries;
  const json j = json::parse(reply, nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return entries;
  const auto list = j.find("entries");
  if (list == j.end() || !list->is_array()) return entries;
  for (const json& e : *list) {
    // Elements that are not objects are skipped; an object with fields missing is kept with their
    // defaults.
    if (!e.is_object()) continue;
    entries.push_back({field(e, "rank", int64_t{0}), field(e, "player", std::string()),
                       field(e, "display", std::string()), field(e, "score", int64_t{0})});
  }
  return entries;
}

std::optional<RegisteredPlayer> registered_player_of(std::string_view reply) {
  const json j = json::parse(reply, nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return std::nullopt;
  RegisteredPlayer p{field(j, "player", std::string()), field(j, "token", std::string()),
                     field(j, "name", std::string()), field(j, "display", std::string())};
  // Without both, no submission can be addressed and signed; a blank name or display is let
  // through.
  if (p.player.empty() || p.token.empty()) return std::nullopt;
  return p;
}

}  // namespace velora::platform
