// The lives against the injectable wall clock: losing from a full pool
// starts the 90-second period, regeneration counts the time the program was
// closed, the no-life dialog and its three ways out, and the bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "flowers_lives_run.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora {
namespace {
using testing_economy::EconomyRun;

// The name must exist on the open screen: find() can return null, and the result is used here
// without a check.
platform::Vec2 anchored(EconomyRun& run, std::string_view name) {
  return run.h().find(name)->get<platform::RectTransform>()->anchored_position;
}

TEST(LifeManager, CountdownText) {
  struct Case {
    double seconds;
    const char* text;
  };
  // Fractions are dropped, not rounded, so 89.7 gives 01:29. Time already past, such as -3, is
  // held at 00:00 instead of showing a negative countdown.
  const Case cases[] = {{89.7, "01:29"}, {90, "01:30"}, {70, "01:10"}, {5.2, "00:05"}, {0, "00:00"}, {-3, "00:00"}};
  for (const Case& c : cases) {
    EXPECT_EQ(LifeManager::format_left(c.seconds), c.text) << c.seconds << " s left";
  }
}

TEST(LifeManager, FreshInstallHasFiveLivesAndNoCountdown) {
  EconomyRun run;
  run.open();
  // A whole second passes first, so that a countdown or a stored period that began on a later
  // frame would be noticed.
  run.h().step_seconds(1);
  EXPECT_EQ(run.lives().lives(), 5) << "a fresh install has 5 lives";
  EXPECT_EQ(run.text("_LifeRestore"), "") << "no countdown with a full pool";
  EXPECT_FALSE(run.store().has("KeyLastTimeLostLife")) << "no regeneration running";
}

TEST(LifeManager, LosingFromFullStartsThePeriodAndLaterLossesDoNotRestartIt) {
  EconomyRun run;
  run.open();
  run.lives().LivesToChange(-1);
  run.h().step();
  EXPECT_EQ(run.store().get_int("KeyLivesLeft", -1), 4) << "the loss is saved";
  EXPECT_NEAR(run.seconds_since("KeyLastTimeLostLife"), 0, 0.05) << "the period starts at the loss";
  EXPECT_EQ(run.text("_LifeRestore"), "01:29") << "the countdown within the first second";
  // Hearts are numbered from 0, so with four lives left the first empty one is number 4. After the
  // second loss it is number 3.
  EXPECT_EQ(anchored(run, "_LifeRestore"), anchored(run, "_HeartHeader4")) << "over the fifth heart";

  run.h().step_seconds(30);
  run.lives().LivesToChange(-1);
  EXPECT_NEAR(run.seconds_since("KeyLastTimeLostLife"), 30, 0.05) << "a second loss keeps the period";
  EXPECT_EQ(anchored(run, "_LifeRestore"), anchored(run, "_HeartHeader3"))
      << "the countdown moves to the first empty heart";

  // Counted from the first loss, this reaches about 90.1 s and brings 3 lives to 4. The next steps
  // reach 179.9 s, still short of the second 90 s period, and then 180.2 s. Had the loss at 30 s
  // restarted the period, the first life would not be back until 120 s.
  run.h().step_seconds(60.1);
  EXPECT_EQ(run.lives().lives(), 4) << "the first life is back 90 s after the first loss";
  run.h().step_seconds(89.8);
  EXPECT_EQ(run.lives().lives(), 4) << "the second is not back before another 90 s";
  run.h().step_seconds(0.3);
  EXPECT_EQ(run.lives().lives(), 5) << "the second is back 90 s after that";
  EXPECT_EQ(run.text("_LifeRestore"), "") << "a full pool shows no countdown";
}

TEST(LifeManager, RegenerationCountsTheTimeTheProgramWasClosed) {
  struct Case {
    const char* what;
    int stored_lives;
    std::optional<double> seconds_ago;  // nullopt: an unreadable moment
    int lives_after;
    double moment_advance;  // seconds the stored period start moved on
  };
  // The stored start moves by 90 s for each life given back, so the rest of a period is not lost:
  // 200 s holds two periods, 180 s, and leaves 20 s towards the third life. After an hour, going
  // from 1 life to 5 uses four periods, hence 360 s and not 3600. A start 500 s ahead is set to
  // now, which the table writes as an advance of -500.
  const Case cases[] = {
      {"all lost 200 s ago: two lives back, the period moved by 180 s", 0, 200, 2, 180},
      {"3 lives, 100 s ago: one back", 3, 100, 4, 90},
      {"1 life, an hour ago: all back", 1, 3600, 5, 360},
      {"2 lives, 60 s ago: none back yet", 2, 60, 2, 0},
      {"a stored moment ahead (clock set back): none back, restarted from now", 2, -500, 2, -500},
      {"an unreadable moment: a fresh period from now", 2, std::nullopt, 2, 0},
  };
  for (const Case& c : cases) {
    EconomyRun run;
    run.store().set_int("KeyLivesLeft", c.stored_lives);
    run.store().set_string("KeyLastTimeLostLife", c.seconds_ago ? run.moment_ago(*c.seconds_ago) : "12345");
    run.open();
    // Lives come back one per frame, and the hour-long row needs four of them, so six frames leave
    // room to spare.
    run.h().step(6);
    EXPECT_EQ(run.lives().lives(), c.lives_after) << c.what;
    EXPECT_EQ(run.store().get_int("KeyLivesLeft", -1), c.lives_after) << c.what << ": saved";
    // An unreadable moment has no age to subtract from, so 0 stands in and the period must have
    // started about now.
    EXPECT_NEAR(run.seconds_since("KeyLastTimeLostLife"), c.seconds_ago.value_or(0) - c.moment_advance, 0.1) << c.what;
  }
}

TEST(LifeManager, AfterTwoLivesBackTheCountdownShowsTheRest) {
  EconomyRun run;
  run.store().set_int("KeyLivesLeft", 0);
  run.store().set_string("KeyLastTimeLostLife", run.moment_ago(200));
  run.open();
  // One frame ran in open() and two run here, which is enough for both lives to arrive. Of the 200
  // s, 20 s are left over, so the third life is 90 - 20 = 70 s away.
  run.h().step(2);
  EXPECT_EQ(run.lives().lives(), 2) << "two lives on two successive frames";
  // 70 s to the third life, less the three frames since the screen opened.
  EXPECT_EQ(run.text("_LifeRestore"), "01:09") << "the countdown to the third life";
  EXPECT_EQ(run.text("_StatusDialog"), "01:09") << "the dialog's countdown says the same";
}

TEST(LifeManager, CountStaysWithinZeroAndFive) {
  struct Case {
    int from, change, to;
    bool dialog;
  };
  // Sums outside the range are cut to it: 4 + 3 gives 5, and 1 - 3 gives 0. Reaching 0 exactly, as
  // 2 - 2 does, opens the dialog just as overshooting does.
  const Case cases[] = {{4, 3, 5, false}, {5, -1, 4, false}, {1, -3, 0, true}, {2, -2, 0, true}, {0, 9, 5, false}};
  for (const Case& c : cases) {
    EconomyRun run;
    run.store().set_int("KeyLivesLeft", c.from);
    run.open();
    run.lives().LivesToChange(c.change);
    const std::string what = std::to_string(c.from) + " + " + std::to_string(c.change);
    // No frame runs between the change and these checks, so the count, the saved value and the
    // dialog must all be up to date when LivesToChange returns.
    EXPECT_EQ(run.lives().lives(), c.to) << what;
    EXPECT_EQ(run.store().get_int("KeyLivesLeft", -1), c.to) << what << ": saved";
    EXPECT_EQ(run.shown("myDialog"), c.dialog) << what << ": the dialog opens only when none are left";
  }
}

TEST(LifeManager, HeartsShowTheCount) {
  EconomyRun run;
  run.store().set_int("KeyLivesLeft", 2);
  run.open();
  const LifeManager& lives = run.lives();
  for (int k = 0; k < 5; ++k) {
    // Lives fill the hearts from index 0. With two lives, hearts 0 and 1 have the first colour of
    // clForHeart and hearts 2 to 4 the second.
    const platform::Color c = lives._HeartHeader[static_cast<size_t>(k)]->color;
    EXPECT_EQ(c, lives.clForHeart[k < 2 ? 0 : 1]) << "heart " << k << " with two lives";
  }
}

TEST(LifeManager, LosingTheLastLifeOpensTheDialogAndClosingGoesHome) {
  EconomyRun run;
  run.store().set_int("KeyLivesLeft", 1);
  // With 10 s of the period gone, the next life is about 80 s away. None can return during the
  // test and change what the close button does.
  run.store().set_string("KeyLastTimeLostLife", run.moment_ago(10));
  run.open();
  run.lives().LivesToChange(-1);
  run.h().step();
  EXPECT_TRUE(run.shown("myDialog")) << "no lives: the dialog opens";
  EXPECT_NE(run.text("_StatusDialog"), "") << "with the countdown to the next life";
  ASSERT_TRUE(run.h().tap("CLickCLose")) << "the dialog's close button can be tapped";
  run.h().step();
  EXPECT_EQ(run.h().engine().screen_name(), "Home") << "closing with no lives leaves for the hub";
}

TEST(LifeManager, ClosingWithLivesLeftOnlyHidesTheDialog) {
  EconomyRun run;
  run.store().set_int("KeyLivesLeft", 3);
  run.open();
  // The dialog is opened by hand with three lives left. The close button goes by the count of
  // lives, so the same tap that left the screen in the test above stays here.
  run.lives().ClickShowDialog();
  run.h().step();
  ASSERT_TRUE(run.h().tap("CLickCLose")) << "the close button can be tapped";
  EXPECT_FALSE(run.shown("myDialog")) << "the dialog hides";
  EXPECT_EQ(run.h().engine().screen_name(), "Economy") << "and the game stays";
}

TEST(LifeManager, RefillingForFlowers) {
  struct Case {
    int flowers;
    int lives_after, flowers_after, resumes;
    const char* alert;
  };
  // A refill costs 30 flowers. With 29 the purse keeps its flowers and the dialog stays open under
  // the alert; with 30 the count falls to 0, all five lives return and one resume message is sent.
  const Case cases[] = {{29, 0, 29, 0, "Oops!"}, {30, 5, 0, 1, ""}};
  for (const Case& c : cases) {
    EconomyRun run;
    run.store().set_int("CashSave", c.flowers);
    run.store().set_int("KeyLivesLeft", 0);
    // Recent enough that no life is due by time, so a change in the count can come only from the
    // purchase.
    run.store().set_string("KeyLastTimeLostLife", run.moment_ago(10));
    run.open();
    run.lives().ClickShowDialog();
    run.h().step();
    ASSERT_TRUE(run.h().tap("ClickSpendToRestore")) << c.flowers << " flowers: the refill button can be tapped";
    EXPECT_EQ(run.lives().lives(), c.lives_after) << c.flowers << " flowers";
    EXPECT_EQ(run.flowers().cash(), c.flowers_after) << c.flowers << " flowers";
    EXPECT_EQ(run.resumes(), c.resumes) << c.flowers << " flowers: the game resumes only after a refill";
    EXPECT_EQ(run.shown("myDialog"), c.resumes == 0) << c.flowers << " flowers";
    EXPECT_EQ(run.alert(), c.alert) << c.flowers << " flowers";
  }
}

TEST(LifeManager, ALifeRegeneratedWhileTheDialogIsOpenResumesOnce) {
  EconomyRun run;
  run.store().set_int("KeyLivesLeft", 0);
  // The first life is due one second after opening: the dialog is still up after 0.5 s, and the
  // further second below passes the 90 s mark.
  run.store().set_string("KeyLastTimeLostLife", run.moment_ago(89));
  run.open();
  run.lives().ClickShowDialog();
  run.h().step_seconds(0.5);
  EXPECT_TRUE(run.shown("myDialog")) << "still waiting";
  run.h().step_seconds(1);
  EXPECT_EQ(run.lives().lives(), 1) << "a life came back by time";
  EXPECT_FALSE(run.shown("myDialog")) << "the dialog closed";
  // Long enough for the second life to arrive as well. By then the dialog is closed, so that life
  // must not send another resume message.
  run.h().step_seconds(91);
  EXPECT_EQ(run.resumes(), 1) << "the game is told once";
}

TEST(LifeManager, RefillingByVideoThroughTheRewardNotice) {
  EconomyRun run;
  AdsNetwork& ads = run.add_ads();
  run.store().set_int("KeyLivesLeft", 0);
  run.open();
  run.lives().ClickShowDialog();
  run.h().step();
  ASSERT_TRUE(run.h().tap("ClickWatchAds")) << "the video button can be tapped";
  EXPECT_EQ(ads._GetRewardOBJ.get(), run.h().find("lManager")) << "the lives keeper registered for the reward";
  EXPECT_EQ(run.lives().lives(), 0) << "nothing before the notice";
  // This is the same message that pays out flowers. The registered object decides which keeper
  // acts on it, so here lives are refilled and the flowers stay at 100.
  run.h().engine().send_optional(ads._GetRewardOBJ, std::string(AdsNetwork::_MSGOnSuccesReward));
  run.h().step();
  EXPECT_EQ(run.lives().lives(), 5) << "the notice refills all lives";
  EXPECT_EQ(run.flowers().cash(), 100) << "the flower keeper, on its own object, gives nothing";
  EXPECT_EQ(run.resumes(), 1) << "the game resumes";
  EXPECT_FALSE(run.shown("myDialog")) << "the dialog closed";
}

}  // namespace
}  // namespace velora
