#include "platform/util/player_name.hpp"

#include <locale.h>
#include <wctype.h>

namespace velora::platform {
namespace {

// One code point from well-formed UTF-8 (no overlong forms, no surrogates),
// advancing `at`; nothing on a malformed sequence.
std::optional<char32_t> next_code_point(std::string_view s, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  int extra = 0;
  char32_t c = 0, least = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if ((lead & 0xe0) == 0xc0) {
    extra = 1, c = lead & 0x1f, least = 0x80;
  } else if ((lead & 0xf0) == 0xe0) {
    extra = 2, c = lead & 0x0f, least = 0x800;
  } else if ((lead & 0xf8) == 0xf0) {
    extra = 3, c = lead & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  if (at + extra >= s.size()) return std::nullopt;
  for (int i = 1; i <= extra; ++i) {
    if ((byte(at + i) & 0xc0) != 0x80) return std::nullopt;
    c = (c << 6) | (byte(at + i) & 0x3f);
  }
  if (c < least || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return std::nullopt;
  at += extra + 1;
  return c;
}

// Letters of every script come from the C.UTF-8 character tables, which do
// not depend on the process's locale (glibc files digits of other scripts
// under "alpha" too). Without those tables only ASCII letters pass.
locale_t utf8_tables() {
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return utf8;
}

bool is_letter_or_digit(char32_t c) {
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return utf8_tables() && iswalpha_l(static_cast<wint_t>(c), utf8_tables());
}

// glibc's "combining" class of the same tables holds exactly the marks of
// Unicode's categories Mn, Mc and Me, so letters and marks come from one
// Unicode version. Several marks (Indic vowel signs) are also "alpha"; they
// are taken as marks, so a name cannot start with one.
bool is_combining_mark(char32_t c) {
  if (c < 0x300 || !utf8_tables()) return false;
  static const wctype_t combining = wctype_l("combining", utf8_tables());
  return combining != 0 && iswctype_l(static_cast<wint_t>(c), combining, utf8_tables());
}

// Unicode's default-ignorable code points: fillers, joiners, bidi and other
// format controls, variation selectors, tags. Some are letters or marks in
// the tables above (the Hangul fillers U+115F, U+1160, U+3164 and U+FFA0),
// yet every one draws nothing, so they would give blank names and names that
// look like another's.
bool is_invisible(char32_t c) {
  struct Span {
    char32_t first, last;
  };
  static constexpr Span kIgnorable[] = {
      {0x00ad, 0x00ad}, {0x034f, 0x034f}, {0x061c, 0x061c},   {0x115f, 0x1160},   {0x17b4, 0x17b5},   {0x180b, 0x180f},
      {0x200b, 0x200f}, {0x202a, 0x202e}, {0x2060, 0x206f},   {0x3164, 0x3164},   {0xfe00, 0xfe0f},   {0xfeff, 0xfeff},
      {0xffa0, 0xffa0}, {0xfff0, 0xfff8}, {0x1bca0, 0x1bca3}, {0x1d173, 0x1d17a}, {0xe0000, 0xe0fff},
  };
  for (const Span& s : kIgnorable) {
    if (c >= s.first && c <= s.last) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> checked_player_name(std::string_view name) {
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  name = name.substr(first, name.find_last_not_of(' ') - first + 1);
  int characters = 0;
  bool visible = false;  // a letter or digit seen
  int marks = -1;        // on the character before; -1 when it cannot carry any
  for (size_t at = 0; at < name.size();) {
    const std::optional<char32_t> c = next_code_point(name, at);
    if (!c || is_invisible(*c)) return std::nullopt;
    if (is_combining_mark(*c)) {
      if (marks < 0 || ++marks > kNameMaxMarks) return std::nullopt;
      continue;
    }
    if (is_letter_or_digit(*c)) marks = 0, visible = true;
    else if (*c == ' ' || *c == '_' || *c == '-' || *c == '.') marks = -1;
    else return std::nullopt;
    if (++characters > kNameMaxLength) return std::nullopt;
  }
  if (characters < kNameMinLength || !visible) return std::nullopt;
  return std::string(name);
}

}  // namespace velora::platform
