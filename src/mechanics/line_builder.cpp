/*
 * Appends text and numbers to a fixed buffer, cutting off whatever exceeds it.
 */
#include "mechanics/line_builder.hpp"

#include <algorithm>
#include <charconv>

namespace velora {

LineBuilder& LineBuilder::add(std::string_view words) {
  // Once the buffer is full the room left is 0, so further calls copy nothing.
  const size_t n = std::min(words.size(), sizeof buffer_ - size_);
  words.copy(buffer_ + size_, n);
  size_ += n;
  return *this;
}

LineBuilder& LineBuilder::add(int64_t number, int min_digits) {
  // The magnitude as unsigned, so the most negative number prints too.
  const uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
  // The largest 64-bit magnitude has 20 digits, so to_chars cannot run out of room.
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  // The sign precedes the padding: -7 with min_digits 3 gives "-007".
  if (number < 0) add("-");
  for (auto width = end - digits; width < min_digits; ++width) add("0");
  return add(std::string_view(digits, static_cast<size_t>(end - digits)));
}

}  // namespace velora
