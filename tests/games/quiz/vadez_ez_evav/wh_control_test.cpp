// Vadez Ez Evav through the headless harness: the listening countdown and
// clip times, the five options and the end on the results panel.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/screen_table.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "games/quiz/vadez_ez_evav/prize_wheel.hpp"
#include "games/quiz/vadez_ez_evav/wh_control.hpp"
#include "games/quiz/vadez_ez_evav/wh_lib.hpp"
#include "platform/audio/audio_source.hpp"
#include "support/harness.hpp"

namespace velora {
namespace {

// The first list checks rounding to three decimals at the edges: 0.7 is padded to 0.700, and
// 0.0004 s, under half a millisecond, becomes 0.000.
TEST(VadezEzEvav, CountdownAndInstructionTexts) {
  struct Case {
    double left;
    const char* shown;
  };
  for (const Case c :
       {Case{4.053, "4.053"}, Case{0.7, "0.700"}, Case{5, "5.000"}, Case{0.0004, "0.000"}, Case{10.25, "10.250"}}) {
    EXPECT_EQ(countdown_text(c.left), c.shown) << c.left << " s left";
  }
  // The game clock sums frames of 1/120 s: after exactly one second of a
  // five-second listen the sum is a hair short of it, and the text still says 4.000.
  for (const double started : {0.0, 2.4, 1234.5}) {
    double clock = started;
    // The clock is built by repeated addition, not by adding 1.0, so that the rounding error of
    // 120 sums is in it. The three starts matter because doubles are coarser near 1234.5 than near
    // 0.
    for (int frame = 0; frame < 120; ++frame) clock += 1.0 / 120;
    EXPECT_EQ(countdown_text(started + 5 - clock), "4.000") << "one second after a start at " << started;
  }
  EXPECT_EQ(seconds_text(5), "5") << "whole seconds without decimals";
  EXPECT_EQ(seconds_text(2.5f), "2.5");
}

// Owns one running GM8 screen. Components are looked up again on each call, and the lookups are
// dereferenced unchecked, so GM8 must be loaded when lib() or player() is called.
struct Screen {
  explicit Screen(std::filesystem::path content = VELORA_TEST_BIN_DIR "/content")
      : h({.screens = app::register_screens, .content = std::move(content)}) {
    // playingGame is shared by the whole test program, so it is set here, before the screen loads,
    // whatever an earlier test left in it.
    MyCommon::playingGame = 8;
    h.start("GM8");
    h.step();
  }
  WHLib& lib() { return *h.find("GM8")->get<WHLib>(); }
  platform::AudioSource& player() { return *h.find("GM8")->get<platform::AudioSource>(); }
  // A name that is not found counts as inactive, so a false result does not prove that the object
  // exists.
  bool active(std::string_view name) {
    platform::Object* o = h.find(name);
    return o && o->active_in_hierarchy();
  }
  // The limit is in seconds at 120 frames each, so 2 means at most 240 steps. Running out is not
  // reported here; the caller has to check what it waited for.
  void step_until_active(std::string_view name, double limit) {
    for (int frame = 0; frame < limit * 120 && !active(name); ++frame) h.step();
  }
  // Spins, waits for the listening panel, listens to the end and waits for the options.
  void play_to_options() {
    // A failed ASSERT leaves only this helper, not the test that called it, which then runs on and
    // reports its own failures.
    ASSERT_TRUE(h.tap("PrizeWheel"));
    step_until_active("_Listenning", 60);
    ASSERT_TRUE(h.tap("_PLButton"));
    step_until_active("_Answers", 20);
    ASSERT_TRUE(active("_Answers"));
  }
  void answer(bool right) {
    // A wrong pick is the option after the right one, wrapping round: right 2 gives 3, right 4
    // gives 0.
    const int correct = lib().correctChoice;
    ASSERT_TRUE(h.tap(composed_key("userPick", right ? correct : (correct + 1) % 5)));
  }
  platform::Harness h;
};

TEST(VadezEzEvav, ClipPlaysTheSliceSecondsAndFourTenthsMoreThenTheOptionsCome) {
  for (const int seconds : {0, 1, 5}) {
    Screen s;
    // Calls the listening step directly, past the wheel, so that the test picks the seconds, zero
    // included.
    s.lib().callShowListen(static_cast<float>(seconds));
    ASSERT_TRUE(s.active("_Listenning"));
    EXPECT_EQ(s.h.text("countdown"), composed_key("", seconds) + ".000") << "the countdown waits, hidden";
    EXPECT_FALSE(s.active("countdown"));
    ASSERT_TRUE(s.h.tap("_PLButton"));
    EXPECT_FALSE(s.active("_PLButton")) << "the listen button goes";
    EXPECT_TRUE(s.active("countdown")) << "the countdown shows";
    EXPECT_TRUE(s.player().is_playing()) << "the clip plays";
    EXPECT_LT(s.player().position(), 0.02) << "from its beginning";

    int frames_to_zero = 0;
    // The end is the bare text "0", unlike the "0.000" that a zero-second countdown holds before
    // the tap. The 2400-frame cap turns a stuck countdown into a failed check below.
    while (s.h.text("countdown") != "0" && frames_to_zero < 20 * 120) {
      s.h.step();
      ++frames_to_zero;
    }
    // A tolerance of 1.5 frames lets the count be one frame off but not two: 5 s passes with 599
    // to 601 frames.
    EXPECT_NEAR(frames_to_zero / 120.0, seconds, 1.5 / 120) << seconds << " s of countdown before it shows 0";
    int frames_playing = 0;
    while (s.player().is_playing() && frames_playing < 20 * 120) {
      s.h.step();
      ++frames_playing;
    }
    EXPECT_NEAR(frames_playing / 120.0, WHLib::kPlayAfterZero, 1.5 / 120) << "the clip stops 0.4 s after 0";
    EXPECT_FALSE(s.active("_Answers")) << "options not yet";
    // The extra 0.01 s is a little over one frame, enough for the options to appear on the frame
    // after the delay.
    s.h.step_seconds(WHLib::kOptionsAfterStop + 0.01);
    EXPECT_TRUE(s.active("_Answers")) << "five options 0.3 s after the stop";
    EXPECT_FALSE(s.active("_Listenning"));
  }
}

TEST(VadezEzEvav, FiveOptionsWithTheRightOneNeverFirst) {
  Screen s;
  for (int round = 1; round <= 6; ++round) {
    s.play_to_options();
    // The song is rdArray at qCount, read while the options are still up and before the answer
    // moves the game on.
    const platform::AudioClip clip = MyUtils::ASongFromResource(s.lib().rdArray[static_cast<size_t>(s.lib().qCount)]);
    EXPECT_EQ(s.player().clip(), clip) << "the clip of the question's song";
    const int correct = s.lib().correctChoice;
    EXPECT_NE(correct, 0) << "round " << round << ": the right option is never the first";
    // value_or turns a missing label into an empty one, so both fail the same check.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(s.h.text(composed_key("answerTXT", i)).value_or("").empty()) << i;
    s.answer(true);
    s.step_until_active("_Wheel", 2);
    EXPECT_EQ(s.h.text("txtRound"), composed_key("round ", round + 1)) << "a right answer spins again";
  }
}

TEST(VadezEzEvav, TheVerdictFillsTheScreenBetweenAPickAndTheNextStep) {
  for (const bool right : {true, false}) {
    // Each verdict gets its own screen, as a wrong answer ends the game.
    Screen s;
    s.play_to_options();
    // The title is read before the pick, because the verdict then takes the place of the options.
    const std::string title = s.h.text(composed_key("answerTXT", s.lib().correctChoice)).value_or("?");
    s.answer(right);
    ASSERT_TRUE(s.active("_Verdict")) << "a verdict where the options were";
    EXPECT_EQ(s.h.text("_Verdict/Label"), right ? "Right!" : "It was\n" + title) << "right: " << right;
    if (right) {
      s.step_until_active("_Wheel", 2);
      EXPECT_FALSE(s.active("_Verdict")) << "gone when the wheel comes back";
    }
  }
}

TEST(VadezEzEvav, FirstWrongAnswerEndsOnTheResultsPanel) {
  struct Case {
    int rights;
    const char* shown;
  };
  for (const Case c : {Case{0, "NO SCORE"}, Case{4, "score: 4"}}) {
    Screen s;
    // Right answers come first to build the score, since the one wrong answer after them ends the
    // run.
    for (int round = 0; round < c.rights; ++round) {
      s.play_to_options();
      s.answer(true);
      s.step_until_active("_Wheel", 2);
    }
    s.play_to_options();
    s.answer(false);
    EXPECT_FALSE(s.active("_Answers")) << "the options go with the pick";
    s.h.step_seconds(WHControl::kAfterAnswer + 0.02);
    ASSERT_TRUE(s.active("_Over")) << "the results panel 0.3 s after a wrong answer";
    EXPECT_FALSE(s.active("_PlayUI"));
    EXPECT_EQ(s.h.text("cScore"), c.shown) << c.rights << " right answers";
  }
}

TEST(VadezEzEvav, WithoutContentTheRoundGoesOnSilent) {
  // The directory is only named, not created. Reaching the options from here shows that the
  // countdown does not wait for a clip to finish.
  Screen s(std::filesystem::path(::testing::TempDir()) / "wh_no_content");
  s.play_to_options();
  EXPECT_FALSE(s.player().is_playing()) << "no clip, no sound";
  s.answer(true);
  s.step_until_active("_Wheel", 2);
  EXPECT_EQ(s.h.text("txtRound"), "round 2") << "the game goes on";
}

}  // namespace
}  // namespace velora
