// What the kill-test child stores on each save, so that the test can tell
// one whole save from a mix of two: a count and the text made from it.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace velora::platform::store_kill {

inline constexpr std::string_view kCountKey = "n";
inline constexpr std::string_view kTextKey = "s";

inline std::string decimal(int32_t number) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  return std::string(digits, end);
}

inline std::string text_for_count(int32_t count) { return "v" + decimal(count); }

}  // namespace velora::platform::store_kill
