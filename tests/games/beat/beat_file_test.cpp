/*
 * Checks that beat text becomes one float per line in file order, with unreadable lines kept as 0,
 * and that a song number becomes a resource name. The parser runs over a table of texts and
 * expected beats, and a failure prints the name of its case.
 */
#include "games/beat/beat_file.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velora {
namespace {

// A newline ends a line and does not open another, which is why "\n" gives one beat and empty text
// none. Bad lines keep their place, so beat k still matches line k.
TEST(BeatFile, ReadsEveryLineAsABeat) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<float> beats;
  };
  const Case cases[] = {
      {"plain lines", "0.5\n1.25\n2", {0.5f, 1.25f, 2.f}},
      {"a newline after the last line adds no beat", "0.5\n1.25\n", {0.5f, 1.25f}},
      {"an empty file has no beats", "", {}},
      {"an empty line is a beat at 0", "1\n\n2", {1.f, 0.f, 2.f}},
      {"a lone newline is one empty line", "\n", {0.f}},
      {"words are beats at 0", "1\nbeat\n2", {1.f, 0.f, 2.f}},
      {"trailing junk is not a number", "1.5s\n2", {0.f, 2.f}},
      {"a comma is not the decimal separator", "1,5", {0.f}},
      {"Windows line ends and blanks are trimmed", " 1.5\r\n\t2.5 \r\n", {1.5f, 2.5f}},
      {"NaN and infinity are beats at 0", "nan\ninf\n-inf\n3", {0.f, 0.f, 0.f, 3.f}},
      {"a value beyond a float is a beat at 0", "1e60\n4", {0.f, 4.f}},
      {"huge but finite values are kept", "1e30", {1e30f}},
      {"file order is kept, unsorted too", "3\n1\n2\n-1", {3.f, 1.f, 2.f, -1.f}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseBeatFile(c.text), c.beats) << c.name;
  }
}

TEST(BeatFile, NamesThePackagedResource) {
  EXPECT_EQ(BeatFileResource(3), "Beats/nb3time") << "song number directly after the prefix";
  EXPECT_EQ(BeatFileResource(12), "Beats/nb12time");
}

}  // namespace
}  // namespace velora
