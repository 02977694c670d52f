/*
 * Checks the daily missions through the keeper and the store together: the draw of three games for
 * a calendar day, the completion of a mission, and the reward address handed out from a rotating
 * list. Each test builds a MissionRun, makes a keeper with keeper_of_a_new_run and calls
 * NewMissionsForToday, which returns true for a draw and false when today's set was restored. A
 * later program run is imitated by replacing the keeper while the store and the wall clock stay,
 * so what carries over has gone through the store. Earlier states are set up by writing the
 * store's keys directly.
 */
#include "economy/daily_mission.hpp"

#include <gtest/gtest.h>

#include <set>

#include "mission_run.hpp"

namespace velora {
namespace {
using testing_missions::MissionRun;
using testing_missions::MissionRunDef;

constexpr double kDay = 24 * 3600;

// A keeper as the hub makes it at the start of a run: made, then CallInit.
DailyMission& keeper_of_a_new_run(MissionRun& run) {
  // Destroying the old keeper leaves references from an earlier call dangling, so a caller must go
  // on with the returned one.
  if (platform::Object* old = run.engine().find("DailyMission")) run.engine().destroy(old);
  run.h().step();
  DailyMission& dm = *make_daily_mission(run.engine()).get<DailyMission>();
  dm.CallInit();
  return dm;
}

// A line of the list as it is written, and kept: with {server}.
std::string link(MissionRun&, int line) { return "{server}/rewards/" + composed_key("r", line) + ".jpg"; }

TEST(DailyMission, AFreshInstallDrawsThreeDistinctGames) {
  MissionRun run;
  DailyMission& dm = keeper_of_a_new_run(run);
  EXPECT_FALSE(dm.AMissionCompleted(dm.myMissionGameID[0])) << "nothing counts before the missions are ready";
  ASSERT_TRUE(dm.NewMissionsForToday()) << "a fresh install draws";
  std::set<int> games;
  for (int i = 0; i < DailyMission::amountOfMission; ++i) {
    // The fallback of -1 makes an absent key fail the range check below instead of passing for
    // game 0.
    const int g = run.store().get_int(composed_key("MissionGameID_", i), -1);
    EXPECT_EQ(g, dm.myMissionGameID[i]) << "mission " << i << " is stored";
    EXPECT_GE(g, 0);
    EXPECT_LE(g, 9) << "games 10 and 11 are never missions";
    games.insert(g);
    // A draw must write an empty reward, not merely leave the key out; the fallback text tells the
    // two apart.
    EXPECT_EQ(run.store().get_string(composed_key("MissionReward", i)).value_or("(absent)"), "") << i;
    EXPECT_FALSE(dm.myCompletion[i]) << i;
    EXPECT_EQ(dm.myRewards[i], "") << i;
  }
  EXPECT_EQ(games.size(), 3u) << "three different games";
  EXPECT_EQ(run.store().get_string("LastDayMissionsCreated").value_or(""), "20240305");
  EXPECT_FALSE(run.store().has("LastDayICompleted0")) << "a draw leaves the completion days alone";
}

// The same install over several runs on changing days: same day restores,
// any other day (forward or back) redraws, and the rotation carries on.
TEST(DailyMission, MissionsAcrossDays) {
  MissionRun run;
  // A pointer, because the loop below replaces the keeper for each row and a reference could not
  // be moved to the new one.
  DailyMission* dm = &keeper_of_a_new_run(run);
  ASSERT_TRUE(dm->NewMissionsForToday());
  const auto first_games = dm->myMissionGameID;
  ASSERT_TRUE(dm->AMissionCompleted(first_games[1]));
  EXPECT_EQ(dm->IDOfAReward(1), link(run, 0)) << "the first reward ever is line 0";

  struct Day {
    const char* what;
    double shift_days;  // wall clock moved before the run
    bool draws;
  };
  // Each shift counts from the row before, so from 5 March the rows fall on the 5th, 6th, 6th, 5th
  // and 7th. Reordering them changes which rows must draw.
  const Day days[] = {
      {"the same day, a new run", 0, false},
      {"the next day", 1, true},
      {"the same day again", 0, false},
      {"a day back", -1, true},
      {"two days on", 2, true},
  };
  int rewards_handed = 1;
  for (const Day& d : days) {
    SCOPED_TRACE(d.what);
    const auto before_games = dm->myMissionGameID;
    const auto before_rewards = dm->myRewards;
    const auto before_done = dm->myCompletion;
    run.engine().wall().advance(d.shift_days * kDay);
    dm = &keeper_of_a_new_run(run);
    EXPECT_EQ(dm->NewMissionsForToday(), d.draws);
    if (!d.draws) {
      EXPECT_EQ(dm->myMissionGameID, before_games) << "restored, not drawn";
      EXPECT_EQ(dm->myRewards, before_rewards);
      EXPECT_EQ(dm->myCompletion, before_done);
      continue;
    }
    for (int i = 0; i < 3; ++i) {
      // The row that goes back a day lands on 5 March again, the day mission 1 was completed at
      // the top of this test, and still all three must read as open after the draw.
      EXPECT_FALSE(dm->myCompletion[i]) << "yesterday's completions read as open, mission " << i;
      EXPECT_EQ(dm->myRewards[i], "") << i;
      EXPECT_EQ(run.store().get_string(composed_key("MissionReward", i)).value_or("?"), "") << i;
    }
    ASSERT_TRUE(dm->AMissionCompleted(dm->myMissionGameID[2]));
    EXPECT_EQ(dm->IDOfAReward(2), link(run, rewards_handed)) << "the rotation goes on where it stopped";
    ++rewards_handed;
  }
}

TEST(DailyMission, CompletionCountsOnlyForTodaysMissions) {
  MissionRun run;
  DailyMission& dm = keeper_of_a_new_run(run);
  dm.NewMissionsForToday();
  const int mission_game = dm.myMissionGameID[1];
  // Every game from 0 to 11 plus two ids outside that range. Taking out today's three leaves
  // eleven ids to refuse, 10 and 11 among them.
  std::set<int> others{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1, 99};
  for (int g : dm.myMissionGameID) others.erase(g);
  for (int g : others) EXPECT_FALSE(dm.AMissionCompleted(g)) << "game " << g << " is not a mission today";
  // Checked before the real completion below, so a day stored by one of the refused calls would
  // show here.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(run.store().has(composed_key("LastDayICompleted", i))) << i;

  EXPECT_TRUE(dm.AMissionCompleted(mission_game));
  EXPECT_TRUE(dm.myCompletion[1]);
  EXPECT_EQ(run.store().get_string("LastDayICompleted1").value_or(""), "20240305");
  EXPECT_TRUE(dm.AMissionCompleted(mission_game)) << "completed earlier today still counts";
  EXPECT_FALSE(dm.myCompletion[0] || dm.myCompletion[2]) << "only that mission";
  EXPECT_FALSE(run.store().has("LastDayICompleted0"));
}

TEST(DailyMission, AStoredGameOutOfRangeIsNoDrawAndTodaysMissionsAreDrawnAgain) {
  // 10 is the first value past the drawable games 0 to 9; the others lie further above, below zero
  // and at the largest int.
  for (int bad : {10, 15, -1, 2147483647}) {
    SCOPED_TRACE(bad);
    MissionRun run;
    // With today's date stored and games 3 and 7 valid, the middle game is the one reason not to
    // restore. One bad entry therefore discards the whole set.
    run.store().set_string("LastDayMissionsCreated", "20240305");
    run.store().set_int("MissionGameID_0", 3);
    run.store().set_int("MissionGameID_1", bad);
    run.store().set_int("MissionGameID_2", 7);
    DailyMission& dm = keeper_of_a_new_run(run);
    EXPECT_TRUE(dm.NewMissionsForToday()) << "drawn anew";
    std::set<int> games;
    for (int i = 0; i < 3; ++i) {
      const int stored = run.store().get_int(composed_key("MissionGameID_", i), -99);
      EXPECT_EQ(stored, dm.myMissionGameID[i]);
      EXPECT_TRUE(stored >= 0 && stored <= 9) << stored;
      games.insert(stored);
    }
    EXPECT_EQ(games.size(), 3u);
    // A further keeper has to restore what was just drawn, which shows that the bad entry was
    // replaced in the store too. It also destroys the keeper behind dm.
    EXPECT_FALSE(keeper_of_a_new_run(run).NewMissionsForToday()) << "the new set is today's";
  }
}

TEST(DailyMission, RewardsAreKeptAsTheListWritesThem) {
  struct Case {
    const char* what;
    std::string stored;    // "MissionReward0" of today, from an earlier run
    std::string restored;  // what the keeper hands out for it
  };
  // The host and port give way to {server} when the host is loopback and the path is one the list
  // has. If either condition fails, the address comes back unchanged.
  const Case cases[] = {
      {"our server on another loopback port", "http://127.0.0.1:47813/rewards/r5.jpg", "{server}/rewards/r5.jpg"},
      {"by the name localhost", "http://localhost:40001/rewards/r6.jpg", "{server}/rewards/r6.jpg"},
      {"already as written", "{server}/rewards/r7.jpg", "{server}/rewards/r7.jpg"},
      {"another host", "http://example.org:80/rewards/r5.jpg", "http://example.org:80/rewards/r5.jpg"},
      {"a path the list does not have", "http://127.0.0.1:47813/rewards/other.jpg",
       "http://127.0.0.1:47813/rewards/other.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MissionRun run;
    // The first keeper draws so that the store holds a valid set for today. The reward is written
    // after that, since a draw empties the rewards, and a second keeper then restores it.
    keeper_of_a_new_run(run).NewMissionsForToday();
    run.store().set_string("MissionReward0", c.stored);
    DailyMission& dm = keeper_of_a_new_run(run);
    EXPECT_FALSE(dm.NewMissionsForToday());
    EXPECT_EQ(dm.IDOfAReward(0), c.restored);
  }
  MissionRun run;
  DailyMission& dm = keeper_of_a_new_run(run);
  dm.NewMissionsForToday();
  dm.IDOfAReward(1);
  EXPECT_EQ(run.store().get_string("MissionReward1").value_or(""), "{server}/rewards/r0.jpg")
      << "stored without this run's port";
}

TEST(DailyMission, TheRewardRotation) {
  struct Case {
    const char* what;
    std::optional<int> last_order;             // stored before
    std::optional<std::string> stored_reward;  // "MissionReward0" before the restore
    int lines;
    int expected_line;  // -1: no address
    int order_after;    // "TheLastRewardOrder" afterwards (-2: absent)
  };
  const Case cases[] = {
      {"fresh install", std::nullopt, std::nullopt, 88, 0, 0},
      {"after line 5", 5, std::nullopt, 88, 6, 6},
      {"wrap after 87", 87, std::nullopt, 88, 0, 0},
      {"a one-character reward is unassigned", 3, "x", 88, 4, 4},
      {"a short list wraps over what it has", 4, std::nullopt, 5, 0, 0},
      {"an entry past a short list", 87, std::nullopt, 5, 0, 0},
      {"an empty list hands out nothing", 7, std::nullopt, 0, -1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MissionRun run(MissionRunDef{.reward_lines = c.lines});
    if (c.last_order) run.store().set_int("TheLastRewardOrder", *c.last_order);
    DailyMission* keeper = &keeper_of_a_new_run(run);
    keeper->NewMissionsForToday();
    if (c.stored_reward) {
      run.store().set_string("MissionReward0", *c.stored_reward);
      keeper = &keeper_of_a_new_run(run);  // restores it on the same day
      keeper->NewMissionsForToday();
      EXPECT_EQ(keeper->myRewards[0], *c.stored_reward);
    }
    const std::string address = keeper->IDOfAReward(0);
    EXPECT_EQ(address, c.expected_line < 0 ? "" : link(run, c.expected_line));
    EXPECT_EQ(run.store().get_int("TheLastRewardOrder", -2), c.order_after);
    if (c.expected_line >= 0) {
      EXPECT_EQ(run.store().get_string("MissionReward0").value_or(""), address) << "kept for the day";
      // The second call must find the reward already assigned. Otherwise each opening of the same
      // mission would use up a line of the list.
      EXPECT_EQ(keeper->IDOfAReward(0), address) << "opening again gives the same address";
      EXPECT_EQ(run.store().get_int("TheLastRewardOrder", -2), c.order_after) << "and does not advance";
    }
  }
}

}  // namespace
}  // namespace velora
