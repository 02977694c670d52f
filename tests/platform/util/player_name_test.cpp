// The rules of a display name, above all combining marks: a letter typed as
// a base and its accents is one character, like the same letter precomposed.
#include "platform/util/player_name.hpp"

#include <gtest/gtest.h>

namespace velora::platform {
namespace {

TEST(PlayerName, CombiningMarksRideOnTheLetterOrDigitBeforeThem) {
  struct Case {
    const char* what;
    const char* name;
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
      EXPECT_EQ(kept.value_or("(refused)"), c.kept) << c.what;
    }
  }
}

}  // namespace
}  // namespace velora::platform
