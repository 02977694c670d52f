/*
 * Runs the score boards inside a test harness against a database file in a temporary folder.
 * Scores are reported under a board name and read back through the same system, and two of the
 * tests end the harness and open the file again to see what was kept on disk. The boards take no
 * reports until they are opened, either directly with a path or through the services kit. The last
 * test drives the overlays by stepping frames and reading the texts they put on screen.
 */
#include "hub/leaderboards.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "platform/engine/object_path.hpp"
#include "platform/input/input.hpp"
#include "platform/services/services_kit.hpp"
#include "platform/ui/graphic.hpp"
#include "support/harness.hpp"

namespace velora::platform {
namespace {
namespace fs = std::filesystem;

// A data folder of its own for each test, removed afterwards.
struct Folder {
  fs::path path;
  Folder() {
    // mkdtemp rewrites the X's in the buffer it is given, so the pattern must be a writable string
    // and the path is taken from it after the call.
    std::string pattern = ::testing::TempDir() + "velora-boards-XXXXXX";
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder";
    path = pattern;
  }
  ~Folder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    // The tests declare the folder before the harness, so the harness is gone by the time the
    // files are removed.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path file() const { return path / "leaderboards.sqlite3"; }
};

// Keeps the order of the list, so comparing the result checks the sorting as well as the scores.
std::vector<int64_t> scores_of(const std::vector<LeaderboardScore>& list) {
  std::vector<int64_t> out;
  for (const auto& s : list) out.push_back(s.score);
  return out;
}

// A missing object and an object without a Text both give "(none)", so a wrong path fails the
// comparison with a readable value instead of dereferencing null.
std::string text_at(Harness& h, std::string_view path) {
  Object* o = find_by_object_path(h.engine(), path);
  return o && o->get<Text>() ? o->get<Text>()->text : "(none)";
}

TEST(Leaderboards, KeepTheBestAndTheNewestScoresAcrossRuns) {
  Folder folder;
  {
    // The inner scope ends this run before the second harness opens the same file, so what that
    // one finds was read from disk.
    Harness h({.data_dir = folder.path});
    auto& boards = h.engine().system<Leaderboards>();
    boards.open(folder.file());
    // The highest score is the middle one, so a best that merely followed the first or the last
    // report would show up as 5 or 3.
    for (int64_t s : {5, 9, 3}) EXPECT_TRUE(boards.report_score("Leaderboard2", s).ok()) << s;
    EXPECT_TRUE(boards.report_score("Leaderboard3", 40).ok());
    EXPECT_EQ(boards.best("Leaderboard2")->score, 9);
    EXPECT_EQ(scores_of(boards.recent("Leaderboard2", 10)), (std::vector<int64_t>{3, 9, 5})) << "newest first";
    EXPECT_EQ(scores_of(boards.recent("Leaderboard2", 2)), (std::vector<int64_t>{3, 9}));
    EXPECT_FALSE(boards.best("Leaderboard7")) << "a board never played has no best";
  }
  // The second run starts on 6 March, a day after the harness's default date, so day 5 below shows
  // that the stored moment comes back and not the current one.
  Harness h({.data_dir = folder.path, .now = "2024-03-06T08:30:00"});
  auto& boards = h.engine().system<Leaderboards>();
  boards.open(folder.file());
  EXPECT_EQ(boards.best("Leaderboard2")->score, 9) << "kept in the file";
  EXPECT_EQ(boards.best("Leaderboard3")->score, 40);
  const auto best = boards.best("Leaderboard2");
  EXPECT_EQ(WallClock::to_local(best->at).day, 5) << "with the moment it was reported";
}

TEST(Leaderboards, HistoryIsTrimmedButTheBestStays) {
  Folder folder;
  Harness h({.data_dir = folder.path});
  auto& boards = h.engine().system<Leaderboards>();
  boards.open(folder.file());
  ASSERT_TRUE(boards.report_score("Leaderboard0", 1000).ok());
  // With the 1000 reported first, kHistoryKept + 21 scores go in, so the oldest 21 must be trimmed
  // and the 1000 is the first of them. The last i is kHistoryKept + 19, which is the newest entry
  // expected below.
  for (int i = 0; i < LeaderboardsDb::kHistoryKept + 20; ++i) ASSERT_TRUE(boards.report_score("Leaderboard0", i).ok());
  const auto history = boards.recent("Leaderboard0", 1000);
  EXPECT_EQ(history.size(), static_cast<size_t>(LeaderboardsDb::kHistoryKept));
  EXPECT_EQ(history.front().score, LeaderboardsDb::kHistoryKept + 19);
  EXPECT_EQ(boards.best("Leaderboard0")->score, 1000) << "the best outlives its history entry";
}

TEST(Leaderboards, ReportsBeforeInitialisingAreDropped) {
  Folder folder;
  Harness h({.data_dir = folder.path});
  auto& boards = h.engine().system<Leaderboards>();
  EXPECT_FALSE(boards.report_score("Leaderboard1", 5).ok());
  EXPECT_FALSE(boards.best("Leaderboard1"));
  auto& kit = h.engine().system<ServicesKit>();
  kit.initialise();
  // The repeated call must leave the kit initialised and the boards working.
  kit.initialise();
  EXPECT_TRUE(kit.is_initialised());
  EXPECT_TRUE(fs::exists(folder.file())) << "the kit opens the boards in the data folder";
  EXPECT_TRUE(boards.report_score("Leaderboard1", 5).ok());
  EXPECT_FALSE(boards.recent("Leaderboard1", 10).size() != 1) << "the dropped report did not come back";
}

TEST(Leaderboards, BadFilesNeverStopTheBoards) {
  Folder folder;
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // boards open it. It does not begin with SQLite's header string, so it is no valid database.
  std::ofstream(folder.file()) << "this is not a database, it is a shopping list: eggs, milk, flour"
                               << std::string(4096, 'x');
  {
    Harness h({.data_dir = folder.path});
    auto& boards = h.engine().system<Leaderboards>();
    boards.open(folder.file());
    ASSERT_TRUE(boards.is_open());
    EXPECT_TRUE(boards.report_score("Leaderboard4", 42000).ok());
    EXPECT_EQ(boards.best("Leaderboard4")->score, 42000);
  }
  int moved_aside = 0;
  for (const auto& entry : fs::directory_iterator(folder.path)) {
    // Just the prefix is compared, so the test does not depend on what follows the dash.
    if (entry.path().filename().string().starts_with("leaderboards.sqlite3.corrupt-")) ++moved_aside;
  }
  EXPECT_EQ(moved_aside, 1) << "the bad file is kept aside, not deleted";

  // A folder that cannot exist (a file stands in its way): the boards last for the run.
  std::ofstream(folder.path / "blocked") << "a file";
  Harness h({.data_dir = folder.path});
  auto& boards = h.engine().system<Leaderboards>();
  boards.open(folder.path / "blocked" / "leaderboards.sqlite3");
  ASSERT_TRUE(boards.is_open());
  EXPECT_TRUE(boards.report_score("Leaderboard4", 3).ok());
  // The harness uses the folder where 42000 was stored a moment ago, so a best of 3 shows that the
  // fallback board starts empty.
  EXPECT_EQ(boards.best("Leaderboard4")->score, 3);
}

TEST(Leaderboards, NamesMapToTheConfiguredIdsAndStayPlainText) {
  Folder folder;
  Settings settings = Settings::defaults();
  // Leaderboard4 alone gets an id; the hostile name below has none and is stored as it is.
  settings.leaderboard_ids = {{"Leaderboard4", "lb-duduviruri"}};
  // Pasted into a statement, this would close the string and the value list, drop the table and
  // comment out the rest.
  const std::string hostile = "x'); DROP TABLE scores; --";
  {
    Harness h({.data_dir = folder.path, .settings = settings});
    auto& boards = h.engine().system<Leaderboards>();
    boards.open(folder.file());
    ASSERT_TRUE(boards.report_score("Leaderboard4", 35000).ok());
    ASSERT_TRUE(boards.report_score(hostile, 7).ok());
    EXPECT_EQ(boards.best(hostile)->score, 7) << "a name is a value, never SQL";
  }
  // Opening the database directly goes around the name mapping, so the ids seen here are the
  // stored ones.
  auto db = LeaderboardsDb::open(folder.file());
  ASSERT_TRUE(db.ok()) << db.error();
  ASSERT_TRUE((*db)->best("lb-duduviruri")) << "kept under the configured id";
  EXPECT_EQ((*db)->best("lb-duduviruri")->score, 35000);
  EXPECT_FALSE((*db)->best("Leaderboard4"));
  EXPECT_EQ((*db)->recent(hostile, 5).size(), 1u) << "the scores table is still there";
}

TEST(Leaderboards, OverlaysShowOneBoardOrAllAndClose) {
  Folder folder;
  Harness h({.data_dir = folder.path});
  auto& boards = h.engine().system<Leaderboards>();
  boards.open(folder.file());
  boards.set_title("Leaderboard0", "First game");
  boards.set_title("Leaderboard1", "Second game");
  boards.set_title("Leaderboard0", "Rure vazo zid edora");  // a new title replaces the old
  // Newest, best and oldest all differ (8, 30 and 12), so a mix-up between them shows in the texts
  // below.
  boards.report_score("Leaderboard0", 12);
  boards.report_score("Leaderboard0", 30);
  boards.report_score("Leaderboard0", 8);
  h.engine().store().set_string("LeaderboardName", "Tester");  // past the first-open name prompt

  boards.show("Leaderboard0");
  h.step();
  EXPECT_EQ(text_at(h, "Leaderboard/Title"), "Rure vazo zid edora");
  EXPECT_EQ(text_at(h, "Leaderboard/Best"), "30");
  EXPECT_EQ(text_at(h, "Leaderboard/Row0/Score"), "8") << "the newest score first";
  EXPECT_EQ(text_at(h, "Leaderboard/Row2/Score"), "12");
  EXPECT_EQ(text_at(h, "Leaderboard/Row0/When"), "2024-03-05  12:00");

  boards.show_all();  // replaces the one shown
  h.step();
  // A count of one shows that the single-board overlay was removed, not covered by the new one.
  EXPECT_EQ(h.engine().find_all_by_path("Leaderboard").size(), 1u);
  EXPECT_EQ(text_at(h, "Leaderboard/Title"), "Leaderboards");
  EXPECT_EQ(text_at(h, "Row0/Title"), "Rure vazo zid edora");
  EXPECT_EQ(text_at(h, "Row0/Best"), "30");
  EXPECT_EQ(text_at(h, "Row0/Recent"), "recent: 8, 30, 12");
  EXPECT_EQ(text_at(h, "Row1/Best"), "-");
  EXPECT_EQ(text_at(h, "Row1/Recent"), "not played yet");
  EXPECT_EQ(find_by_object_path(h.engine(), "Row2"), nullptr) << "only titled boards are listed";

  h.engine().system<Input>().push_key(Key::Escape);
  h.step(2);
  EXPECT_FALSE(boards.is_showing()) << "Esc closes the overlay";
  EXPECT_EQ(h.engine().find("Leaderboard"), nullptr);
  EXPECT_FALSE(h.engine().quit_requested()) << "and does not quit the program";

  // This board has a title but no score, which brings up the empty text instead of rows.
  boards.show("Leaderboard1");
  h.step();
  EXPECT_EQ(text_at(h, "Leaderboard/Empty"), "No scores yet. Play a game!");
  ASSERT_TRUE(h.tap("Leaderboard/Close"));
  h.step();
  EXPECT_FALSE(boards.is_showing());
}

}  // namespace
}  // namespace velora::platform
