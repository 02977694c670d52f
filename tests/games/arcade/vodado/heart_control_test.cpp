// Vodado played through the headless harness by bots that look at the
// sample photo's hearts and tap the play photo.
#include "games/arcade/vodado/heart_control.hpp"

#include <gtest/gtest.h>

#include "../arcade_run.hpp"
#include "games/arcade/vodado/heart_mem.hpp"
#include "games/arcade/vodado/vodado_layout.hpp"
#include "platform/engine/object.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora {
namespace {
using testing_arcade::ArcadeRun;

// Plays as game 1 on screen GM1. The one frame stepped here builds the screen but does not yet
// make a round, so tests call round_ready before they look for hearts.
struct Vodado : ArcadeRun {
  Vodado() : ArcadeRun(1, build_vodado) { h().step(); }
  HeartControl& control() { return find<HeartControl>("HeartControl"); }
  bool tap_heart(int i) { return h().tap("HeartClick" + std::to_string(i)); }
  // A heart shown on the sample (and not yet tapped on the play photo), else -1.
  int shown_heart() {
    // Both lists use one index per heart, and the same index names its HeartClick button. A heart
    // active in the sample and inactive in the play photo is still to be found.
    const auto& sample = control()._SampleHeart->myHearts;
    const auto& play = control()._PlayHeart->myHearts;
    for (size_t i = 0; i < sample.size(); ++i) {
      if (sample[i]->active_self() && !play[i]->active_self()) return static_cast<int>(i);
    }
    return -1;
  }
  // A heart absent from the sample is a wrong tap. The result is -1 if the sample shows them all.
  int hidden_heart() {
    const auto& sample = control()._SampleHeart->myHearts;
    for (size_t i = 0; i < sample.size(); ++i) {
      if (!sample[i]->active_self()) return static_cast<int>(i);
    }
    return -1;
  }
  // Taps every heart of the round, then waits for the next round.
  void complete_round() {
    // The round number is kept because a new round shows fresh hearts. Without the comparison the
    // loop would start tapping those too.
    const int round = control().roundCount;
    for (int guard = 0; guard < 6 && control().roundCount == round; ++guard) {
      const int i = shown_heart();
      if (i < 0) break;
      tap_heart(i);
      // After a tap that leaves hearts to find, this simply lets 0.3 s pass. After the last one it
      // ends early if the next round is made in time, and otherwise round_ready does the rest of
      // the waiting.
      step_until([&] { return control().roundCount != round; }, 0.3);
    }
  }
  bool round_ready() {
    return step_until([&] { return shown_heart() >= 0; }, 1);
  }
};

TEST(Vodado, PreGameRoundShowsOneUntiltedHeartAndItsTapStartsTheClock) {
  Vodado g;
  ASSERT_TRUE(g.round_ready()) << "the first round is made";
  EXPECT_EQ(g.control()._TotalShownHearts, 1) << "one heart before play";
  EXPECT_FLOAT_EQ(g.control()._SampleHeart->object().get<platform::RectTransform>()->rotation.z, 0) << "no tilt";
  EXPECT_FALSE(g.h().find("_CountdownTxt")->active_self()) << "the countdown is hidden before play";
  ASSERT_TRUE(g.tap_heart(g.shown_heart())) << "tap the heart";
  EXPECT_EQ(g.control().currentState, HeartState::Playing) << "the right tap starts play";
  EXPECT_EQ(g.control().theScore, 1) << "and completes the pre-game round";
  EXPECT_EQ(g.h().text("_ScoreTxt"), "1") << "score shown";
  g.h().step();
  EXPECT_EQ(g.h().text("_CountdownTxt"), "45") << "45 seconds on the clock";
  EXPECT_TRUE(g.h().find("_CountdownTxt")->active_self()) << "the countdown shows";
  ASSERT_TRUE(g.round_ready()) << "the next round";
  EXPECT_EQ(g.control()._TotalShownHearts, 2) << "two hearts in the second round";
}

TEST(Vodado, AHeartFoundOnceCannotScoreAgain) {
  Vodado g;
  ASSERT_TRUE(g.round_ready());
  ASSERT_TRUE(g.tap_heart(g.shown_heart())) << "the pre-game heart starts play";
  ASSERT_TRUE(g.round_ready()) << "a round of two hearts";
  ASSERT_EQ(g.control()._TotalShownHearts, 2);
  const int found = g.shown_heart();
  ASSERT_TRUE(g.tap_heart(found));
  EXPECT_EQ(g.control()._TotalClickedHeart, 1) << "one of two found";
  // The result of the tap is left unchecked, since only the count and the score matter here.
  g.tap_heart(found);
  EXPECT_EQ(g.control()._TotalClickedHeart, 1) << "the found heart counts once";
  EXPECT_EQ(g.control().theScore, 1) << "so the round is not over";
  const int second = g.shown_heart();
  ASSERT_GE(second, 0) << "the other heart is still to find";
  ASSERT_TRUE(g.tap_heart(second));
  EXPECT_EQ(g.control().theScore, 2) << "both found: the round scores";
}

TEST(Vodado, BothFramesShowTheFirstPhotoFromTheFirstFrame) {
  Vodado g;
  auto photo = [&](const char* frame) { return g.h().find(frame)->find_child("iMem")->get<platform::Image>()->sprite; };
  // Read after the single frame of the constructor, before any round exists.
  const platform::ImageAsset first = photo("_PlayHeart");
  EXPECT_TRUE(first) << "the lower frame is never empty";
  EXPECT_EQ(photo("_SampleHeart"), first) << "the upper frame shows the same member";
  ASSERT_TRUE(g.round_ready()) << "the first round";
  EXPECT_EQ(photo("_PlayHeart"), first) << "the round plays on the photo already shown";
}

TEST(Vodado, TapsBeforeTheFirstRoundAndWrongTapsBeforePlayCostNothing) {
  Vodado g;
  // The button is there and takes the tap although the round is not made, so the call returns true
  // while the game ignores it.
  EXPECT_TRUE(g.tap_heart(0)) << "a tap in the first 0.2 s";
  EXPECT_EQ(g.control().currentState, HeartState::ReadyToPlay) << "finds no heart: the clock does not start";
  ASSERT_TRUE(g.round_ready()) << "the first round";
  g.tap_heart(g.hidden_heart());
  EXPECT_EQ(g.control().currentState, HeartState::ReadyToPlay) << "a wrong tap before play";
  EXPECT_TRUE(g.h().find("_Pregame")->active_self()) << "the pre-game panel stays";
}

TEST(Vodado, WrongTapDuringPlayTakesASecond) {
  Vodado g;
  ASSERT_TRUE(g.round_ready()) << "the first round";
  g.tap_heart(g.shown_heart());
  ASSERT_TRUE(g.round_ready()) << "the second round";
  // Together with the wait for the second round, less than a second has passed since play began.
  g.h().step_seconds(0.5);
  EXPECT_EQ(g.h().text("_CountdownTxt"), "45") << "44.x seconds left show as 45";
  g.tap_heart(g.hidden_heart());
  g.h().step();
  // The countdown rounds up: with 44.3 s left it shows 45, and the penalty leaves 43.3 s, shown as
  // 44.
  EXPECT_EQ(g.h().text("_CountdownTxt"), "44") << "a second off";
  EXPECT_EQ(g.control().currentState, HeartState::Playing) << "play goes on";
}

TEST(Vodado, WrongTapInTheLastSecondEndsAtOnce) {
  Vodado g;
  ASSERT_TRUE(g.round_ready()) << "the first round";
  g.tap_heart(g.shown_heart());
  // 45 less 44.3 leaves 0.7 s, which is less than the one-second penalty.
  g.h().step_seconds(44.3);
  ASSERT_EQ(g.control().currentState, HeartState::Playing) << "still playing with 0.7 s left";
  g.tap_heart(g.hidden_heart());
  EXPECT_EQ(g.control().currentState, HeartState::Over) << "the penalty ends the game";
  // The state must not leave Over again, whichever heart is tapped.
  g.tap_heart(0);
  EXPECT_EQ(g.control().currentState, HeartState::Over) << "taps after the end are ignored";
}

TEST(Vodado, BotPlaysRoundsUntilTimeUpAndReachesTheResults) {
  Vodado g;
  ASSERT_TRUE(g.round_ready()) << "the first round";
  int rounds = 0;
  // The limit of 60 keeps the test from hanging if the game never ends.
  while (g.control().currentState != HeartState::Over && rounds < 60) {
    const int made = g.control().roundCount;
    if (made >= 8) {
      EXPECT_EQ(g.control()._TotalShownHearts, 2) << "from the eighth round on, exactly two hearts";
      const float tilt = g.control()._SampleHeart->object().get<platform::RectTransform>()->rotation.z;
      // The absolute value covers tilts to either side.
      EXPECT_LE(std::fabs(tilt), 85.f) << "tilted up to 85 degrees";
    }
    g.complete_round();
    ++rounds;
    // The first twelve rounds are played at full speed, which gives the score checked below. From
    // the thirteenth on, each round uses up three more seconds of the clock.
    if (rounds > 12) g.h().step_seconds(3);  // then let the clock run out
    g.round_ready();
  }
  // Fifty seconds is longer than the whole 45-second clock, so the results must appear even if the
  // loop stopped at its limit.
  ASSERT_TRUE(g.step_until([&] { return g.results_shown(); }, 50)) << "time up: the results panel";
  EXPECT_FALSE(g.h().find("_PlayUI")->active_self()) << "the play interface is hidden";
  EXPECT_GE(g.control().theScore, 12) << "the bot completed its rounds";
  EXPECT_EQ(g.h().text("_Over/Card/cScore"), "score: " + std::to_string(g.control().theScore))
      << "the completed rounds go to the results panel";
}

TEST(Vodado, SampleTurnsThroughZeroToTheMirroredTiltAndStops) {
  Vodado g;
  ASSERT_TRUE(g.round_ready()) << "the first round";
  HeartMem& sample = *g.control()._SampleHeart;
  sample.CallForAnge(10, 5);
  auto& rect = *sample.object().get<platform::RectTransform>();
  EXPECT_FLOAT_EQ(rect.rotation.z, 10) << "starts at the tilt";
  g.h().step_seconds(1);
  // One second of turning takes rtSpeed degrees off the tilt. The tolerance allows for time
  // passing in whole frames.
  EXPECT_NEAR(rect.rotation.z, 10 - sample.rtSpeed, 0.1f) << "turns at its speed";
  // The full turn from 10 to -10 is 20 degrees, and ten more seconds leave ample time to finish
  // it.
  g.h().step_seconds(10);
  // The exact match shows that the last step is cut off at the mirrored angle and does not
  // overshoot it.
  EXPECT_FLOAT_EQ(rect.rotation.z, -10) << "stops at the mirrored tilt";
  EXPECT_FALSE(sample._CalledRotate) << "and is done turning";
}

}  // namespace
}  // namespace velora
