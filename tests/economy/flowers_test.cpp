// The flower currency against the injectable wall clock: the start count,
// the free collect and its minute, the video reward and its wait, coming
// back to the screen later (or with the clock set back), and spending.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "flowers_lives_run.hpp"

namespace velora {
namespace {
using testing_economy::EconomyRun;

TEST(FlowerManager, FreshInstallShowsHundredAndBothCollectsAvailable) {
  // The store is empty here, which is what makes this a fresh install. Other tests write CashSave
  // before open() to begin from another count.
  EconomyRun run;
  run.open();
  EXPECT_EQ(run.text("displayCash0"), "100") << "a fresh install starts with 100 flowers";
  EXPECT_EQ(run.text("_WaitingFree"), "COLLECT") << "the free collect is available";
  EXPECT_TRUE(run.shown("_SignCollect")) << "the collect sign shows while the free collect is available";
  EXPECT_EQ(run.text("_WaitingReward"), "Watch video for reward") << "the video collect is available";
  EXPECT_EQ(run.text("_ValOfFree"), "10") << "the free bonus";
  EXPECT_EQ(run.text("_ValOfRew"), "30") << "the video bonus";
  EXPECT_FALSE(run.store().has("CashSave")) << "nothing is written before the count changes";
}

TEST(FlowerManager, FreeCollectGivesTenThenWaitsAMinute) {
  EconomyRun run;
  run.open();
  ASSERT_TRUE(run.h().tap("ClickCollectFree")) << "the free collect button can be tapped";
  EXPECT_EQ(run.text("displayCash0"), "110") << "10 flowers collected";
  EXPECT_EQ(run.store().get_int("CashSave", -1), 110) << "the count is saved at once";
  EXPECT_NEAR(run.seconds_since("LastTimeIGetFree"), 0, 0.05) << "the moment of the collect is stored";
  EXPECT_FALSE(run.shown("_SignCollect")) << "the sign hides while the countdown runs";
  // The text drops fractions of a second, so as soon as a little of the 60 s has passed it reads
  // 59.
  EXPECT_EQ(run.text("_WaitingFree"), "0:59") << "a countdown of 60 s starts";

  run.h().step_seconds(30);
  // A successful tap says only that the button could be reached. Whether it collected anything is
  // told by the count, which must stay at 110.
  ASSERT_TRUE(run.h().tap("ClickCollectFree")) << "the button is still on screen";
  EXPECT_EQ(run.flowers().cash(), 110) << "while the countdown runs the button does nothing";
  EXPECT_EQ(run.text("_WaitingFree"), "0:29") << "minutes and seconds without leading zeros";

  // Together with the 30 s above this makes 60.1 s, just past the end of the countdown.
  run.h().step_seconds(30.1);
  EXPECT_EQ(run.text("_WaitingFree"), "COLLECT") << "the countdown ended";
  EXPECT_TRUE(run.shown("_SignCollect")) << "the sign shows again";
  ASSERT_TRUE(run.h().tap("ClickCollectFree")) << "the free collect button can be tapped again";
  EXPECT_EQ(run.flowers().cash(), 120) << "collected again after the minute";
}

TEST(FlowerManager, ComingBackCountsTheTimeAway) {
  struct Case {
    const char* what;
    const char* key;
    std::optional<double> seconds_ago;  // nullopt: an unreadable moment
    const char* waiting_text;           // the countdown's text after the first frame
  };
  // The wait left is the full wait less the time away: 60 - 30 = 30 s, which reads 0:29 after the
  // first frame, and 8 - 5 = 3 s, which reads 0:2. A moment 500 s ahead would give 560 s by the
  // same sum, so the wait is capped at its full length, 60 s or 8 s.
  const Case cases[] = {
      {"30 s after a free collect the countdown starts at 30 s", "LastTimeIGetFree", 30, "0:29"},
      {"61 s after a free collect it is available at once", "LastTimeIGetFree", 61, "COLLECT"},
      {"a free collect stored ahead (clock set back) waits one minute, no more", "LastTimeIGetFree", -500, "0:59"},
      {"an unreadable free moment counts as absent", "LastTimeIGetFree", std::nullopt, "COLLECT"},
      {"5 s after a video the wait shows 3 s", "LastTimeIWatchVideo", 5, "0:2"},
      {"9 s after a video it is available", "LastTimeIWatchVideo", 9, "Watch video for reward"},
      {"a video stored ahead waits 8 s, no more", "LastTimeIWatchVideo", -500, "0:7"},
      {"an unreadable video moment counts as absent", "LastTimeIWatchVideo", std::nullopt, "Watch video for reward"},
  };
  for (const Case& c : cases) {
    EconomyRun run;
    // The moment has to be in the store before open(), as a closed program would have left it. The
    // fallback text stands for a key that is present but cannot be decoded.
    run.store().set_string(c.key, c.seconds_ago ? run.moment_ago(*c.seconds_ago) : "-not a moment");
    run.open();
    // Made a std::string so that the characters are compared; == on two const char* would compare
    // addresses. The result picks the countdown that this row's key belongs to.
    const bool free = std::string(c.key) == "LastTimeIGetFree";
    EXPECT_EQ(run.text(free ? "_WaitingFree" : "_WaitingReward"), c.waiting_text) << c.what;
  }
}

TEST(FlowerManager, VideoRewardArrivesOnlyWithTheNoticeAndBlocksEightSeconds) {
  EconomyRun run;
  AdsNetwork& ads = run.add_ads();
  run.open();
  ASSERT_TRUE(run.h().tap("ClickRewardWatch")) << "the video button can be tapped";
  // The tap leaves the flower keeper's object with the ads object as the receiver of the reward.
  // Flowers come later, with the message sent to that object.
  EXPECT_EQ(ads._GetRewardOBJ.get(), run.h().find("fManager")) << "the flower keeper registered for the reward";
  EXPECT_EQ(run.flowers().cash(), 100) << "asking for a video gives nothing by itself";

  // The test plays the part of the ads object here and sends the success message to whichever
  // object registered.
  run.h().engine().send_optional(ads._GetRewardOBJ, std::string(AdsNetwork::_MSGOnSuccesReward));
  run.h().step();
  EXPECT_EQ(run.flowers().cash(), 130) << "the reward notice adds 30";
  EXPECT_EQ(run.lives().lives(), 5) << "the lives keeper, on its own object, takes no part";
  EXPECT_EQ(run.store().get_int("CashSave", -1), 130) << "the count is saved";
  EXPECT_NEAR(run.seconds_since("LastTimeIWatchVideo"), 0, 0.05) << "the moment of the video is stored";
  EXPECT_EQ(run.text("_WaitingReward"), "0:7") << "the video collect waits 8 s";

  // Clearing the receiver makes the next tap tell something: if the button asked for a video
  // during the wait, the flower keeper would be registered again.
  ads._GetRewardOBJ.reset();
  ASSERT_TRUE(run.h().tap("ClickRewardWatch")) << "the button is on screen";
  EXPECT_FALSE(ads._GetRewardOBJ) << "during the wait no video is asked for";
  run.h().step_seconds(8);
  EXPECT_EQ(run.text("_WaitingReward"), "Watch video for reward") << "after 8 s a video may be watched again";
}

TEST(FlowerManager, WithoutAdsObjectTheVideoButtonDoesNothing) {
  // No add_ads() here, so the tap finds no ads object. It must neither pay out nor start the 8 s
  // wait.
  EconomyRun run;
  run.open();
  ASSERT_TRUE(run.h().tap("ClickRewardWatch")) << "the video button can be tapped";
  run.h().step();
  EXPECT_EQ(run.flowers().cash(), 100) << "no ads object, no flowers";
  EXPECT_EQ(run.text("_WaitingReward"), "Watch video for reward") << "and no state change";
}

TEST(FlowerManager, SpendingBelowZeroIsRefusedWithTheAlert) {
  struct Case {
    int cash, spend;
    bool ok;
    int left;
  };
  // The limits are the point: 20 from 20 is allowed and leaves exactly 0, while 19 is one short
  // and is refused whole, with nothing taken.
  const Case cases[] = {{19, 20, false, 19}, {20, 20, true, 0}, {100, 30, true, 70}, {0, 1, false, 0}};
  for (const Case& c : cases) {
    EconomyRun run;
    run.store().set_int("CashSave", c.cash);
    run.open();
    const std::string what = std::to_string(c.spend) + " from " + std::to_string(c.cash);
    EXPECT_EQ(run.flowers().SpendCash(c.spend), c.ok) << what;
    run.h().step();
    // For a refused spend this is the value written above, so the refusal must not have changed
    // the store.
    EXPECT_EQ(run.store().get_int("CashSave", -1), c.left) << what << ": the count left, saved";
    for (const char* display : {"displayCash0", "displayCash1"}) {
      EXPECT_EQ(run.text(display), std::to_string(c.left)) << what << ": every display follows, " << display;
    }
    EXPECT_EQ(run.alert(), c.ok ? "" : "Oops!") << what << ": the alert only when refused";
    // The message is read only after a refusal, since no alert is open when the spend went
    // through.
    if (!c.ok) {
      EXPECT_EQ(run.text("Alert/Message"), "You don't have enough flowers") << what;
    }
  }
}

}  // namespace
}  // namespace velora
