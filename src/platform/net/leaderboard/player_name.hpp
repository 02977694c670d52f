// The rules of a display name on the shared leaderboards: trimmed of spaces,
// then 3 to 16 characters, each a letter or digit of any script, a space, or
// one of "_-.". Names need not be unique: boards show them with the player's
// tag ("Mina#0042").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velora::platform {

inline constexpr int kNameMinLength = 3;
inline constexpr int kNameMaxLength = 16;

// The trimmed name when it keeps the rules, otherwise nothing.
std::optional<std::string> checked_player_name(std::string_view name);

}  // namespace velora::platform
