// The rules of a display name, above all combining marks: a letter typed as
// a base and its accents is one character, like the same letter precomposed.
#include "platform/util/player_name.hpp"

#include <gtest/gtest.h>

namespace velora::platform {
namespace {

// Each name goes through checked_player_name, which gives back the cleaned name or nothing. The
// rows fix three limits: a mark needs a letter or digit right before it, one letter carries at
// most four marks, and 3 to 16 characters must remain when the marks are not counted.
TEST(PlayerName, CombiningMarksRideOnTheLetterOrDigitBeforeThem) {
  struct Case {
    const char* what;
    const char* name;
    // The text expected back, compared byte for byte: a name typed with separate accents must come
    // back that way, not turned into its composed form.
    const char* kept;  // nullptr: refused
  };
  const Case cases[] = {
      {"composed accents", "\u00e9\u00e9\u00e9", "\u00e9\u00e9\u00e9"},
      {"decomposed accents", "e\u0301e\u0301e\u0301", "e\u0301e\u0301e\u0301"},
      {"two marks on one letter (Vietnamese)", "Vie\u0302\u0323t", "Vie\u0302\u0323t"},
      {"a spacing mark (Devanagari vowel sign)", "\u0915\u093f\u0930\u0923", "\u0915\u093f\u0930\u0923"},
      {"an enclosing mark on a digit", "7\u20dd fan", "7\u20dd fan"},
      {"marks at the four allowed", "Ann\u0300\u0301\u0302\u0303", "Ann\u0300\u0301\u0302\u0303"},
      {"a fifth mark on one letter", "Ann\u0300\u0301\u0302\u0303\u0304", nullptr},
      {"a mark first", "\u0301abc", nullptr},
      {"a spacing mark first", "\u093fabc", nullptr},
      {"a mark after a space", "ab \u0301c", nullptr},
      {"a mark after a dot", "ab.\u0301c", nullptr},
      {"a mark after trimmed spaces", "  \u0301abc", nullptr},
      // Length counts letters, digits, spaces and _-. but not the marks on them.
      {"three letters with their marks", "a\u0301b\u0301c", "a\u0301b\u0301c"},
      {"two letters with marks are too few", "a\u0301\u0302b\u0301\u0302", nullptr},
      {"sixteen decomposed letters",
       "e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301"
       "e\u0301e\u0301e\u0301e\u0301",
       "e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e"
       "\u0301"},
      {"seventeen decomposed letters",
       "e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e"
       "\u0301"
       "e\u0301",
       nullptr},
      {"plain names keep their rules", "  Mina  ", "Mina"},
      {"punctuation outside _-. stays out", "bad<name>", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> kept = checked_player_name(c.name);
    if (!c.kept) {
      EXPECT_FALSE(kept) << c.what << ": kept as " << kept.value_or("");
    } else {
      // A refused name turns into "(refused)", which no row expects, so it shows up as a plain
      // mismatch.
      EXPECT_EQ(kept.value_or("(refused)"), c.kept) << c.what;
    }
  }
}

// Length is not what refuses these names: "Mina" would pass without the character put into it, and
// "_-." has three counted characters but no letter or digit. Unicode classes the Hangul fillers as
// letters, so a check for letters alone would let a blank name through.
TEST(PlayerName, ANameShowsAtLeastOneLetterOrDigitAndNothingInvisible) {
  struct Case {
    const char* what;
    const char* name;
    bool kept;
  };
  // The variation selector and the grapheme joiner are combining marks to Unicode and follow a
  // letter here, so the rule for marks alone would keep them.
  const Case cases[] = {
      {"Hangul fillers U+3164", "\u3164\u3164\u3164", false},
      {"halfwidth Hangul fillers U+FFA0", "\uffa0\uffa0\uffa0", false},
      {"Hangul choseong and jungseong fillers", "\u115f\u1160\u115f", false},
      {"a filler inside a real name", "Mi\u3164na", false},
      {"a zero-width space", "Mi\u200bna", false},
      {"a zero-width joiner", "Mi\u200dna", false},
      {"a word joiner", "Mi\u2060na", false},
      {"a byte-order mark", "\ufeffMina", false},
      {"a soft hyphen", "Mi\u00adna", false},
      {"a right-to-left override", "\u202eMina", false},
      {"a left-to-right mark", "Mina\u200e", false},
      {"an Arabic letter mark", "\u061cMina", false},
      {"a first-strong isolate", "\u2068Mina\u2069", false},
      {"a variation selector on a letter", "Mi\ufe0fna", false},
      {"a combining grapheme joiner", "Mi\u034fna", false},
      {"a tag character", "Mina\U000e0041", false},
      {"only punctuation", "_-.", false},
      {"only spaces and dots", ". . .", false},
      {"punctuation around one digit", "_7_", true},
      {"a Hangul name", "\ud55c\uae00\uc774", true},
      {"letters of another script", "\u03b1\u03b2\u03b3", true},
  };
  for (const Case& c : cases) EXPECT_EQ(checked_player_name(c.name).has_value(), c.kept) << c.what;
}

}  // namespace
}  // namespace velora::platform
