// Stored moments: instants persisted as text in the key-value store.
//
// The text is the decimal form of a signed 64-bit integer whose low 62 bits
// hold the instant as UTC ticks of 100 ns since 0001-01-01T00:00:00, and
// whose top bit is set to mark a local-time value, so the text starts with a
// minus sign. Files written by earlier versions of the game use this form, so
// it must not change.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/time/wall_clock.hpp"

namespace velora::platform {

std::string encode_moment(WallTime t);
// nullopt for text that is not a whole number or lacks the local mark.
std::optional<WallTime> decode_moment(std::string_view text);
// Seconds from `moment` to `now` (negative when the moment lies ahead).
double seconds_between(WallTime moment, WallTime now);

}  // namespace velora::platform
