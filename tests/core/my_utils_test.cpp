/*
 * Checks the static helpers of MyUtils against an engine that a Harness builds in each test that
 * needs one. The helpers are handed no engine or store, yet they read and write those of the live
 * Harness, so it has to exist before they are called. Values go in through the helpers or the
 * store and are read back through the other side. The save tests also put a folder where the store
 * file belongs, to follow a failed save through to the player's alert and to a later retry.
 */
#include "core/my_utils.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/services/alerts.hpp"
#include "platform/store/store.hpp"
#include "support/harness.hpp"

namespace velora {
namespace {

TEST(MyUtils, StarThresholds) {
  struct Case {
    int game;
    int64_t score;
    int stars;
  };
  // Rows sit on both sides of a threshold where they can: game 4 earns 0 stars at 34999 and 1 at
  // 35000, then 2 at 55999 and 3 at 56000. The last row covers zero and negative scores, which
  // earn nothing, and a game number of -1, which still gets 1 star for a score of 5.
  const Case cases[] = {
      {0, 4, 0},     {0, 5, 1},     {0, 14, 1},    {0, 15, 2},    {0, 45, 3},    {0, 1000, 3}, {1, 44, 2},  {3, 15, 2},
      {4, 34999, 0}, {4, 35000, 1}, {4, 40000, 2}, {4, 55999, 2}, {4, 56000, 3}, {5, 9, 0},    {5, 60, 3},  {6, 24, 1},
      {6, 25, 2},    {7, 3, 1},     {8, 7, 2},     {9, 13, 2},    {9, 14, 3},    {10, 45, 3},  {11, 15, 2}, {12, 5, 1},
      {-1, 5, 1},    {0, 0, 0},     {4, 0, 0},     {6, -5, 0},    {9, -100, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MyUtils::CalculateBestStar(c.game, c.score), c.stars) << "game " << c.game << " score " << c.score;
  }
}

TEST(MyUtils, AdPacingAnswersEveryThirdCall) {
  // The counter is static and outlives a single test, so without this reset the place of the first
  // true would depend on calls made earlier in the process.
  MyUtils::_ChanceToShowAd = 0;  // as at program start
  std::vector<bool> answers;
  for (int i = 0; i < 9; ++i) answers.push_back(MyUtils::ShoudShowTheAd());
  EXPECT_EQ(answers, (std::vector<bool>{false, false, true, false, false, true, false, false, true}));
}

TEST(MyUtils, BoolReadsOnlyOneAsTrue) {
  platform::Harness h;
  h.store().set_int("flag", 2);
  EXPECT_FALSE(MyUtils::GetBool("flag")) << "2 is not true";
  EXPECT_FALSE(MyUtils::GetBool("absent"));
  h.store().set_string("text", "yes");
  EXPECT_FALSE(MyUtils::GetBool("text")) << "a string entry is not an integer 1";
  h.store().set_string("decimal", "1");
  EXPECT_TRUE(MyUtils::GetBool("decimal")) << "decimal text reads as the integer it spells";
  EXPECT_TRUE(MyUtils::SetBool("flag", true));
  EXPECT_TRUE(MyUtils::GetBool("flag"));
  // A save would have cleared the pending mark for the entries set above as well, as
  // UpdateSaveWritesAndSaves shows.
  EXPECT_TRUE(h.store().has_pending()) << "SetBool must not save";
}

// A store file that cannot be written: a folder stands where it should be.
struct UnreachableStoreFile {
  // The process id keeps test processes that run side by side out of each other's folders.
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("velora-unsaved-" + std::to_string(getpid()));
  // Must stay declared after folder: members are initialised in declaration order, and this one is
  // built from it.
  std::filesystem::path file = folder / "store.sqlite3";
  UnreachableStoreFile() {
    std::filesystem::remove_all(folder);
    // Creates a directory at the store file's own path, parent included, so no regular file can be
    // opened there.
    std::filesystem::create_directories(file);
  }
  ~UnreachableStoreFile() { std::filesystem::remove_all(folder); }
};

TEST(MyUtils, ASaveThatCannotReachItsFileTellsThePlayerOnceAndPlayGoesOn) {
  // Declared before the harness so that it is destroyed after it; the folder goes only once the
  // engine and its store are gone.
  const UnreachableStoreFile unreachable;
  const auto& file = unreachable.file;
  platform::Harness h({.store = platform::Store::open(file)});
  auto& alerts = h.engine().system<platform::Alerts>();
  EXPECT_FALSE(MyUtils::UpdateSaveInt("CashSave", 130).ok());
  EXPECT_EQ(alerts.open_title(), "Progress cannot be saved");
  EXPECT_NE(h.text("Alert/Message").value_or("").find(file.string()), std::string::npos) << "it says why";
  ASSERT_TRUE(h.tap("Alert/OK"));
  // The first alert was closed by the tap above, so an empty title here means that this second
  // failure raised no new one.
  EXPECT_FALSE(MyUtils::UpdateSaveInt("OpenCount", 4).ok());
  EXPECT_EQ(alerts.open_title(), "") << "told once, not at every save";
  EXPECT_EQ(MyUtils::GetSaveInt("CashSave", 0), 130) << "play goes on with what was written";
  // The blocking directory is empty, so a plain remove takes it away and leaves the path free for
  // the next save to create the file.
  std::filesystem::remove(file);
  EXPECT_TRUE(MyUtils::UpdateSaveString("MissionReward0", "{server}/rewards/r1.jpg").ok()) << "the file, tried again";
  // A second store reads the file from disk, so 130 can only come from there: saving another key
  // also wrote the entry whose own save had failed.
  EXPECT_EQ(platform::Store::open(file)->get_int("CashSave"), 130) << "nothing written meanwhile was lost";
}

TEST(MyUtils, EachEngineTellsItsOwnPlayerThatSavingFails) {
  const UnreachableStoreFile unreachable;
  for (const char* run : {"the first engine", "a later engine"}) {
    // Each pass ends its engine before the next begins, so a told-once mark kept for the whole
    // process would silence the second one.
    platform::Harness h({.store = platform::Store::open(unreachable.file)});
    EXPECT_FALSE(MyUtils::UpdateSaveInt("CashSave", 130).ok()) << run;
    EXPECT_EQ(h.engine().system<platform::Alerts>().open_title(), "Progress cannot be saved")
        << run << " must tell its player, whatever an engine before it told";
  }
}

TEST(MyUtils, UpdateSaveWritesAndSaves) {
  platform::Harness h;
  EXPECT_TRUE(MyUtils::UpdateSaveInt("Leaderboard3", 17).ok());
  EXPECT_TRUE(MyUtils::UpdateSaveString("MissionReward0", "{server}/rewards/r1.jpg").ok());
  EXPECT_FALSE(h.store().has_pending());
  EXPECT_EQ(MyUtils::GetSaveInt("Leaderboard3", 0), 17);
  EXPECT_EQ(MyUtils::GetSaveString("MissionReward0", ""), "{server}/rewards/r1.jpg");
  EXPECT_EQ(MyUtils::GetSaveInt("Leaderboard4", -3), -3);
  EXPECT_EQ(MyUtils::SaveBestStar(4, 2).ok(), true);
  EXPECT_EQ(h.store().get_int("BestStarOfTheGame4", 0), 2) << "prefix then number, nothing between";
  EXPECT_EQ(MyUtils::GetBestStarOfAGame(4), 2);
  EXPECT_EQ(MyUtils::GetBestStarOfAGame(10), 0);
}

TEST(MyUtils, CheckDateIsTheLocalDay) {
  platform::Harness h({.now = "2024-03-05T23:59:59"});
  EXPECT_EQ(MyUtils::CheckDate(), "20240305");
  h.engine().wall().advance(1.0);
  EXPECT_EQ(MyUtils::CheckDate(), "20240306") << "midnight turns the day";
}

TEST(MyUtils, CacheFolderEndsWithSavedCache) {
  for (const char* dir : {"/tmp/velora-a", "/home/fan/.local/share/velora", "relative/dir"}) {
    platform::Harness h({.data_dir = dir});
    const std::string folder = MyUtils::NameOfCacheFolder();
    EXPECT_EQ(folder, std::string(dir) + "/SavedCache/");
  }
}

TEST(MyUtils, SongsComeFromResources) {
  platform::Harness h({.content = VELORA_FIXTURES "/content"});
  EXPECT_TRUE(MyUtils::ASongFromResource(3)) << "fixture Song/s3.wav";
  EXPECT_FALSE(MyUtils::ASongFromResource(4)) << "Song/s4 is a text, not a clip";
  EXPECT_FALSE(MyUtils::ASongFromResource(99)) << "missing";
}

TEST(MyUtils, SocialPageOpensInTheBrowser) {
  platform::Settings settings = platform::Settings::defaults();
  settings.social_url = "{server}/social.html";
  platform::Harness h({.settings = settings});
  h.resources().set_server_base("http://127.0.0.1:5000");
  MyUtils::toFacebook();
  // Asserted rather than expected, because the next line indexes the first entry.
  ASSERT_EQ(h.browser().opened().size(), 1u);
  EXPECT_EQ(h.browser().opened()[0], "http://127.0.0.1:5000/social.html");
}

}  // namespace
}  // namespace velora
