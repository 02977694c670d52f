// LineBuilder: a short line of text (a score, a count of seconds) built from
// words and decimal numbers with std::to_chars, never the locale, and
// without allocating, so the per-frame displays cost nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velora {

class LineBuilder {
 public:
  // What does not fit in the buffer is dropped.
  LineBuilder& add(std::string_view words);
  // Decimal, zero-padded to at least `min_digits` digits (after any sign).
  LineBuilder& add(int64_t number, int min_digits = 1);
  std::string_view view() const { return {buffer_, size_}; }

 private:
  char buffer_[64];
  size_t size_ = 0;
};

}  // namespace velora
