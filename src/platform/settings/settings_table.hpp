// The table of settings: every key of settings.json once, with the member of
// Settings it sets, the values it takes, and one line for docs/settings.md.
//
// The reader (Settings::parse), its range checks, the list of known keys and
// the table in docs/settings.md all come from this table, so a new setting is
// a member with its default in Settings and one row here. A number outside
// its row's range, of the wrong kind (a fraction for an integer, a string, a
// boolean), or too large for its member keeps the default.
#pragma once

#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/settings/settings.hpp"

namespace velora::platform {

// The values a number may take: low…high, without low itself when `above_low`.
struct SettingRange {
  double low = -std::numeric_limits<double>::infinity();
  double high = std::numeric_limits<double>::infinity();
  bool above_low = false;

  constexpr bool bounded() const {
    return low > -std::numeric_limits<double>::infinity() && high < std::numeric_limits<double>::infinity();
  }

  // Compared in the member's own type, so a float setting takes 0.1 when
  // its range ends at 0.1 although the float lies a little above. For a
  // bounded range only, as every number row's is (settings_table.cpp).
  template <class T>
  constexpr bool holds(T v) const {
    const T least = static_cast<T>(low), most = static_cast<T>(high);
    return (above_low ? v > least : v >= least) && v <= most;
  }
};

// Whether a member holds a number, which its row gives a range.
template <class T>
inline constexpr bool kIsNumberSetting = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

using SettingMember =
    std::variant<int Settings::*, int64_t Settings::*, float Settings::*, double Settings::*, bool Settings::*,
                 std::string Settings::*, std::map<std::string, std::string> Settings::*>;

// Whether the program writes a setting back into the file when it changes
// (settings_file.hpp): the player's choices always, the window's place once
// the window has one.
enum class WrittenBack { Never, Always, WithThePlace };

struct SettingInfo {
  std::string_view key;
  SettingMember member;
  SettingRange range;     // numbers only
  std::string_view unit;  // "seconds", "bytes", … or empty
  std::string_view doc;   // one line: what the setting does
  WrittenBack written_back = WrittenBack::Never;
};

// In the order docs/settings.md lists them.
std::span<const SettingInfo> setting_table();

// What a row takes, as a reader says it: "integer, 0 to 65535",
// "number, seconds, above 0 up to 0.1", "string".
std::string values_of(const SettingInfo& info);
// A bound or a default as the documentation prints it: 0.1 (not the
// float's 0.10000000149), 65535, −1 with a minus sign.
template <class T>
std::string setting_number(T v) {
  char text[64];
  std::to_chars_result written;
  if constexpr (std::is_floating_point_v<T>) {
    written = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed);
  } else {
    written = std::to_chars(text, text + sizeof text, v);
  }
  const auto [end, ec] = written;
  std::string s(text, ec == std::errc{} ? end : text);
  if (s.starts_with('-')) s.replace(0, 1, "\u2212");
  return s;
}

// Keys an older version read that belong elsewhere now: a file that still
// holds them loads without a warning.
std::span<const std::string_view> retired_setting_keys();

}  // namespace velora::platform
