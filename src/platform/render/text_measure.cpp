#include "platform/render/text_measure.hpp"

#include <algorithm>
#include <cstdint>

namespace velora::platform {
namespace {
constexpr uint32_t kByteOrderMark = 0xFEFF, kSwappedByteOrderMark = 0xFFFE;

// The next code point of `s` from `i`, which moves past it (never past the end).
uint32_t next_code_point(std::string_view s, size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
  uint32_t cp = length == 1 ? lead : lead & (0x3Fu >> (length - 1));
  for (int k = 1; k < length && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
  i = std::min(s.size(), i + static_cast<size_t>(length));
  return cp;
}

bool breaks_after(uint32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Where the line that starts at `pos` ends, and where the next one starts.
size_t next_line_start(TTF_Font* font, std::string_view text, size_t pos, int wrap_px) {
  int extent = 0, fitting = 0;
  if (TTF_MeasureUTF8(font, text.data() + pos, wrap_px, &extent, &fitting) != 0) fitting = 0;
  fitting = std::max(fitting, 1);  // at least one character a line
  int taken = 0;
  size_t after_break = std::string_view::npos;
  while (pos < text.size()) {
    const uint32_t c = next_code_point(text, pos);
    if (c == kByteOrderMark || c == kSwappedByteOrderMark) continue;
    ++taken;
    if (breaks_after(c)) {
      after_break = pos;
      const bool newline = c == '\n' || (c == '\r' && (pos >= text.size() || text[pos] != '\n'));
      if (newline) break;
    }
    if (taken == fitting) break;
  }
  // A cut line goes back to its last break; a word wider than the line is cut where it stops fitting.
  if (after_break != std::string_view::npos && pos < text.size()) return after_break;
  return pos;
}
}  // namespace

TextExtent measure_wrapped(TTF_Font* font, std::string_view text, int wrap_px) {
  TextExtent out;
  if (!font || text.empty() || wrap_px <= 0) return out;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, text.data(), &w, &h) != 0) return out;
  size_t pos = 0;
  do {
    pos = next_line_start(font, text, pos, wrap_px);
    ++out.lines;
  } while (pos < text.size());
  const int skip = TTF_FontLineSkip(font);
  out.h = std::max(h, skip) + skip * (out.lines - 1);
  out.w = out.lines > 1 ? wrap_px : w;
  return out;
}

}  // namespace velora::platform
