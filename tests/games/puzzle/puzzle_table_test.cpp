// The level table as the screen applies it: window placement of the fixed
// levels, the right answer's line, the answer options of every level, the
// widening help and the editing aid's entry. Offline: the window and the
// options are in place before the photo is asked for.
#include <gtest/gtest.h>

#include "platform/ui/button.hpp"

#include <set>
#include <string>
#include <vector>

#include "core/my_common.hpp"
#include "games/puzzle/enl_edit.hpp"
#include "puzzle_run.hpp"

namespace velora {
namespace {
using testing_puzzle::DataFolder;
using testing_puzzle::PuzzleRun;

// Levels count from 1 here, while puzzle::kListMap and the stored progress count from 0, so the
// tests subtract 1 before using either. The photo number serves twice: after "pz" it makes the
// photo's name, and it is the index of the photo's answer line.
struct FixedLevel {
  int level;  // as shown, from 1
  int photo;
  float x, y, w, h, r;
};
// The expected values are written out by hand, so a changed table entry fails the test. The first
// row says that kListMap[0] means photo 23 in a 130×60 window centred on (39, -7) and turned 354
// degrees.
constexpr FixedLevel kFixedLevels[] = {
    {1, 23, 39, -7, 130, 60, 354}, {2, 2, -132, -68, 45, 60, 15},   {8, 14, -162, -73, 130, 80, 345},
    {15, 27, 162, -34, 80, 60, 0}, {30, 49, -17, 17, 160, 70, 356}, {63, 41, 97, -74, 50, 50, 333},
};

TEST(ENL_Play, EntriesParseIntoTheirSixFields) {
  for (const FixedLevel& f : kFixedLevels) {
    const auto e = parse_level_entry(puzzle::kListMap[static_cast<size_t>(f.level - 1)]);
    // Stops the test here, because the lines below dereference the parsed entry.
    ASSERT_TRUE(e) << "level " << f.level << " parses";
    EXPECT_EQ(e->name, composed_key("pz", f.photo)) << "level " << f.level;
    EXPECT_EQ(e->number, f.photo) << "level " << f.level;
    // Exact float comparison works because these fields are all whole numbers.
    EXPECT_EQ((std::vector<float>{e->x, e->y, e->w, e->h, e->r}), (std::vector<float>{f.x, f.y, f.w, f.h, f.r}))
        << "level " << f.level;
  }
  // A good entry has six parts joined by underscores. These include one with five parts, one with
  // seven, one that starts with "px" and one with a letter where x belongs.
  for (const char* bad : {"pz23_39_-7_130_60", "pz23_39_-7_130_60_354_1", "px_1_2_3_4_5", "pz2_a_2_3_4_5", ""}) {
    EXPECT_FALSE(parse_level_entry(bad)) << "'" << bad << "' is not an entry";
  }
}

TEST(ENL_Play, FixedLevelsPlaceTheWindowAndNameTheirPhotoAndAnswer) {
  // Each level gets its own folder and run, so no progress carries over. The folder is declared
  // before the run and so is removed after it.
  for (const FixedLevel& f : kFixedLevels) {
    DataFolder data;
    PuzzleRun run({.data = &data, .server = false});
    // Progress has to be stored before the screen opens on it. It counts finished levels from 0,
    // so level 63 is stored as 62.
    run.store().set_int("EyesNoseLipsProgress", f.level - 1);
    run.open();
    run.h().step(2);
    const std::string what = "level " + std::to_string(f.level);
    const platform::RectTransform& w = run.window();
    EXPECT_EQ(w.anchored_position, (platform::Vec2{f.x, f.y})) << what << ": the window's centre";
    EXPECT_EQ(w.size(), (platform::Vec2{f.w, f.h})) << what << ": the window's size";
    EXPECT_EQ(w.rotation, (platform::Vec3{0, 0, f.r})) << what << ": turned about the screen axis only";
    EXPECT_EQ(run.play().photo_object_name(), composed_key("pz", f.photo) + ".jpg") << what << ": the photo object";
    // The size is asserted before the list is indexed by photo number, which goes up to 49 in
    // these rows.
    const auto& answers = run.play().answers();
    ASSERT_EQ(answers.size(), 63u) << "one answer line per photo";
    const int right = run.play().correct_choice();
    EXPECT_EQ(run.text(composed_key("_MNames", right)), answers[static_cast<size_t>(f.photo)])
        << what << ": the right option holds line " << f.photo << " of the answer list";
  }
}

TEST(ENL_Play, EveryLevelOffersDistinctMembersWithTheRightOneNeverFirst) {
  DataFolder data;
  PuzzleRun run({.data = &data, .server = false});
  run.open();
  run.h().step(2);
  // A copy taken before any further level is built. The last check compares it with the table, so
  // picking options must not reorder the shared table.
  const std::vector<std::string> members(MyCommon::_Members.begin(), MyCommon::_Members.end());
  // One run goes through the whole table, so whatever a level leaves behind meets the next one.
  // The index counts from 0, as CallNextLevel and kListMap do.
  for (int level = 0; level < run.play().TotalLevelOfENL(); ++level) {
    run.h().find("_Opts1")->set_active(false);  // hidden by a wrong tap in the level before
    run.play().CallNextLevel(level);
    run.h().step(2);
    const std::string what = "level " + std::to_string(level + 1);
    const auto e = parse_level_entry(puzzle::kListMap[static_cast<size_t>(level)]);
    const std::string& right = run.play().answers().at(static_cast<size_t>(e->number));
    // A set drops duplicates, so a name offered twice leaves fewer than four entries.
    std::set<std::string> names;
    for (int i = 0; i < 4; ++i) {
      const std::string name = run.text(composed_key("_MNames", i));
      names.insert(name);
      EXPECT_NE(std::find(members.begin(), members.end(), name), members.end())
          << what << ": " << name << " is a member";
      // Looks at the option's own flag, not its parents', so it shows that CallNextLevel turned
      // option 1 back on.
      EXPECT_TRUE(run.h().find(composed_key("_Opts", i))->active_self()) << what << ": option " << i << " is shown";
    }
    EXPECT_EQ(names.size(), 4u) << what << ": four distinct names";
    // The Remove test relies on this rule when it taps option 0 as a sure wrong answer.
    EXPECT_NE(run.play().correct_choice(), 0) << what << ": the right answer is never in option 0";
    EXPECT_EQ(run.text(composed_key("_MNames", run.play().correct_choice())), right) << what;
  }
  EXPECT_EQ(std::vector<std::string>(MyCommon::_Members.begin(), MyCommon::_Members.end()), members)
      << "the member table keeps its order";
}

TEST(ENL_Play, WideningTwiceGrowsByOneAndAHalfEachTime) {
  DataFolder data;
  PuzzleRun run({.data = &data, .server = false});
  run.open();
  run.h().step(2);
  platform::RectTransform& w = run.window();
  // Replaces the level's own size with round numbers: 100 grows to 150 and then 225, 50 to 75 and
  // then 112.5. Floats hold all of these exactly, so plain equality is enough.
  w.set_size({100, 50});
  const platform::Vec2 at = w.anchored_position;
  const platform::Vec3 turn = w.rotation;
  // Called on the play object, past the button handler that takes flowers, so this needs neither a
  // balance nor a loaded photo.
  run.play().HelpWider();
  run.play().HelpWider();
  EXPECT_EQ(w.size(), (platform::Vec2{225, 112.5f})) << "100×50 widened twice";
  EXPECT_EQ(w.anchored_position, at) << "the position is kept";
  EXPECT_EQ(w.rotation, turn) << "the rotation is kept";
}

TEST(ENL_Main, WideningCostsTwentyFlowers) {
  struct Case {
    int flowers;
    bool widened;
    int left;
    const char* alert;
  };
  // The two sides of the price: 19 flowers are refused and kept, 20 are just enough and leave 0.
  const Case cases[] = {{19, false, 19, "Oops!"}, {20, true, 0, ""}};
  for (const Case& c : cases) {
    DataFolder data;
    PuzzleRun run({.data = &data});
    run.store().set_int("CashSave", c.flowers);
    run.open();
    ASSERT_TRUE(run.wait_level_ready()) << "the level loads";
    const platform::Vec2 before = run.window().size();
    run.main().ClickHelpWider();
    EXPECT_EQ(run.window().size(), c.widened ? before * 1.5f : before) << c.flowers << " flowers";
    // The fallback of -1 tells a missing balance from a stored 0.
    EXPECT_EQ(run.store().get_int("CashSave", -1), c.left) << c.flowers << " flowers";
    EXPECT_EQ(run.alert(), c.alert) << c.flowers << " flowers";
  }
}

// The options still shown, and whether the right one is among them.
int shown_options(PuzzleRun& run, bool& right_shown) {
  int shown = 0;
  // Reset on each call, since the caller passes the same variable before and after the removals.
  right_shown = false;
  for (int i = 0; i < 4; ++i) {
    if (!run.shown(composed_key("_Opts", i))) continue;
    ++shown;
    if (i == run.play().correct_choice()) right_shown = true;
  }
  return shown;
}

TEST(ENL_Main, RemoveHidesOneWrongOptionForFifteenFlowersUntilTwoAreLeft) {
  struct Case {
    int flowers;
    bool wrong_tapped_first;  // one wrong option already gone when the helps start
    int removed;              // by tapping Remove until it greys out
    int left;
    const char* alert;
  };
  // With 100 flowers, four options go down to two for 2 × 15, leaving 70. With one already gone a
  // single removal leaves 85. With 15 the first removal empties the purse and the next tap raises
  // the alert.
  const Case cases[] = {
      {100, false, 2, 70, ""}, {100, true, 1, 85, ""}, {14, false, 0, 14, "Oops!"}, {15, false, 1, 0, "Oops!"}};
  for (const Case& c : cases) {
    DataFolder data;
    PuzzleRun run({.data = &data});
    run.store().set_int("CashSave", c.flowers);
    run.open();
    ASSERT_TRUE(run.wait_level_ready()) << "the level loads";
    // Done before the options and lives are counted, so the effects of this tap are not charged to
    // Remove.
    if (c.wrong_tapped_first) ASSERT_TRUE(run.h().tap("_Opts0")) << "option 0 is never the right one";
    bool right_shown = false;
    const int before = shown_options(run, right_shown);
    const int lives = run.store().get_int("KeyLivesLeft", 5);
    // Four calls are more than the two removals possible. They go straight to the handler, past
    // the greyed button, so the handler itself must stop at two options without charging or
    // alerting.
    for (int tap = 0; tap < 4; ++tap) run.main().ClickHelpRemove();
    const int after = shown_options(run, right_shown);
    EXPECT_EQ(before - after, c.removed) << c.flowers << " flowers: wrong options removed";
    EXPECT_TRUE(right_shown) << c.flowers << " flowers: the right option always stays";
    EXPECT_EQ(run.store().get_int("CashSave", -1), c.left) << c.flowers << " flowers: 15 a removal";
    EXPECT_EQ(run.alert(), c.alert) << c.flowers << " flowers";
    EXPECT_EQ(run.store().get_int("KeyLivesLeft", 5), lives) << "a removal costs no life";
    const auto* remove = run.h().find("_BTNHelpRemove")->get<platform::Button>();
    run.h().step();
    // Only the number of options greys the button: with 14 or 15 flowers at the start it stays
    // enabled although the purse is short.
    EXPECT_EQ(remove->interactable, after > 2) << c.flowers << " flowers: greyed once one wrong option is left";
  }
}

TEST(ENLEdit, NoteGivesTheEntryOfThePlacement) {
  struct Case {
    const char* picture;
    float x, y, w, h, r;
    const char* entry;
  };
  // The angle is brought into 0 up to but not including 360, so -6 becomes 354 and 360 becomes 0.
  // Whole numbers carry no decimal point, and a third is written with seven digits.
  const Case cases[] = {
      {"pz23", 39, -7, 130, 60, 354, "pz23_39_-7_130_60_354"},
      {"pz0", 12.5f, -3.25f, 100.125f, 50, -6, "pz0_12.5_-3.25_100.125_50_354"},
      {"pz7", 1.0f / 3, 0, 45, 40, 360, "pz7_0.3333333_0_45_40_0"},
  };
  DataFolder data;
  PuzzleRun run({.data = &data, .server = false});
  run.h().start("ENLEdit");
  run.h().step();
  ENLEdit& edit = *run.h().find("ENLEdit")->get<ENLEdit>();
  for (const Case& c : cases) {
    edit.pictureName = c.picture;
    edit.theWindow->anchored_position = {c.x, c.y};
    edit.theWindow->set_size({c.w, c.h});
    edit.theWindow->rotation = {0, 0, c.r};
    ASSERT_TRUE(run.h().tap("ClickNote")) << "the note button can be tapped";
    EXPECT_EQ(run.h().services().clipboard(), c.entry) << "the entry on the clipboard";
  }
}

}  // namespace
}  // namespace velora
