/*
 * Rebuilds the visible text from scratch on each call: the prefix shared with the start, then as
 * many further letters of the target as progress allows.
 */
#include "platform/tween/text_typing.hpp"

#include <algorithm>
#include <cstddef>

namespace velora::platform {
namespace {
bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Turning "é" (C3 A9) into "è" (C3 A8) matches one byte, then backs up to 0 because `b[1]`
// continues a letter.
size_t common_prefix(std::string_view a, std::string_view b) {
  size_t n = 0;
  const size_t limit = std::min(a.size(), b.size());
  while (n < limit && a[n] == b[n]) ++n;
  // Never keep part of a letter whose later bytes differ.
  while (n > 0 && n < b.size() && is_continuation(b[n])) --n;
  return n;
}

size_t letters(std::string_view s) {
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return !is_continuation(c); }));
}

// Byte length of the first `count` letters of `s`.
size_t bytes_of_letters(std::string_view s, size_t count) {
  size_t i = 0;
  while (i < s.size() && count > 0) {
    ++i;
    while (i < s.size() && is_continuation(s[i])) ++i;
    --count;
  }
  return i;
}
}  // namespace

// From "Score 1" to "Score 25", 6 bytes are kept and 2 letters remain, so progress 0.5 shows
// "Score 2". A fraction of a letter is rounded down.
void typed_text(std::string_view start, std::string_view target, float progress, std::string& out) {
  const size_t kept = common_prefix(start, target);
  const std::string_view rest = target.substr(kept);
  const float p = std::clamp(progress, 0.f, 1.f);
  const size_t total = letters(rest);
  const auto shown = p >= 1 ? total : static_cast<size_t>(p * static_cast<float>(total));
  out.assign(target.data(), kept + bytes_of_letters(rest, shown));
}

}  // namespace velora::platform
