/*
 * Checks the generated text files and web pages against the member table and against the files in
 * the served folder. The two lists are read line by line, and their line numbers matter because
 * they stand for a place in the reward rotation or a puzzle photo. The pages are only searched for
 * a few marks that show they are complete HTML.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "content_paths.hpp"
#include "core/velora_tables.hpp"

namespace {

using content_test::kContent;
using content_test::read_lines;

TEST(RewardLinks, NameEveryWallpaperInOrderOnTheServer) {
  const auto lines = read_lines(kContent.packaged / "RewardLinks.txt");
  ASSERT_EQ(lines.size(), 88u) << "the reward rotation is 88 long";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the line begins with the token.
    EXPECT_EQ(lines[i].rfind("{server}/", 0), 0u) << "line " << i << ": " << lines[i];
    // served_file gives an empty path for a line without the token, and an empty path does not
    // exist, so such a line fails here too.
    EXPECT_TRUE(std::filesystem::exists(content_test::served_file(lines[i])))
        << "line " << i << " points at no served file: " << lines[i];
  }
  // Sorting a copy brings equal addresses next to each other, where adjacent_find sees them.
  std::vector<std::string> sorted = lines;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a reward address repeats";
}

TEST(PuzzleAnswer, NamesAMemberForEveryPhotoThreeTimesEach) {
  const auto lines = read_lines(kContent.packaged / "PuzzleAnswer.txt");
  ASSERT_EQ(lines.size(), 63u) << "one line per puzzle photo";
  std::map<std::string, int> photos_of;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const auto& members = velora::tables::kMembers;
    EXPECT_NE(std::find(members.begin(), members.end(), lines[n]), members.end())
        << "line " << n << " is not spelled as in the member table: '" << lines[n] << "'";
    // A new name starts at 0, so a misspelled one gets its own entry and leaves the proper member
    // below three.
    ++photos_of[lines[n]];
  }
  for (const auto& name : velora::tables::kMembers)
    EXPECT_EQ(photos_of[std::string(name)], 3) << name << " should have three poses";
}

TEST(ServedPages, ProbePrivacyAndSocialPagesAreHtml) {
  for (const char* page : {"probe.html", "privacy.html", "social.html"}) {
    // A page that cannot be opened reads as empty text, so both searches below fail for it.
    const auto text = content_test::read_file(kContent.served / page);
    EXPECT_NE(text.find("<html"), std::string::npos) << page << " is not an HTML page";
    EXPECT_NE(text.find("</html>"), std::string::npos) << page << " is cut short";
  }
  EXPECT_NE(content_test::read_file(kContent.served / "social.html").find("Lumivan"), std::string::npos)
      << "the social page is the maker's";
}

}  // namespace
