#include "platform/tween/text_typing.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velora::platform {
namespace {

TEST(TextTyping, KeepsTheCommonStartAndRevealsWholeLetters) {
  struct Case {
    const char* start;
    const char* target;
    float progress;
    const char* shown;
  };
  const Case cases[] = {
      {"", "round 1", 0, ""},
      {"", "round 1", 0.5f, "rou"},  // 3.5 of 7 letters: whole ones only
      {"", "round 1", 1, "round 1"},
      {"round 1", "round 2", 0.5f, "round "},  // the old tail goes at once
      {"round 1", "round 2", 1, "round 2"},
      {"abc", "abcdef", 0.34f, "abcd"},         // typing continues after a kept start
      {"h\xc3\xa9llo", "", 0.5f, ""},           // towards empty: cleared
      {"", "h\xc3\xa9llo", 0.4f, "h\xc3\xa9"},  // é is one letter of two bytes
      {"\xc3\xa9", "\xc3\xa8", 0, ""},          // è shares é's first byte: no half letter kept
      {"same", "same", 0.2f, "same"},
      {"", "abc", -1, ""},
      {"", "abc", 2, "abc"},
  };
  for (const Case& c : cases) {
    std::string out = "junk that must go";
    typed_text(c.start, c.target, c.progress, out);
    EXPECT_EQ(out, c.shown) << "from '" << c.start << "' to '" << c.target << "' at " << c.progress;
  }
}

}  // namespace
}  // namespace velora::platform
