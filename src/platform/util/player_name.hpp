// The rules of a display name on the shared leaderboards: trimmed of spaces,
// then 3 to 16 characters, each a letter or digit of any script, a space, or
// one of "_-.". A letter or digit may carry up to 4 combining marks (Unicode
// Mn, Mc, Me) after it, and they count with it as one character, so "é" typed
// as one code point or as "e" and U+0301 is one character either way. Names
// are kept as sent, not normalised. At least one character is a letter or
// digit, and none draws nothing: fillers, zero-width and bidi controls and
// the other default-ignorable code points are refused. Names need not be unique: boards show
// them with the player's tag ("Mina#0042").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velora::platform {

inline constexpr int kNameMinLength = 3;
inline constexpr int kNameMaxLength = 16;
// More than this stacks marks out of the row they are drawn in.
inline constexpr int kNameMaxMarks = 4;

// The trimmed name when it keeps the rules, otherwise nothing.
std::optional<std::string> checked_player_name(std::string_view name);

}  // namespace velora::platform
