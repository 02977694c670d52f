// The two-player duel through the headless harness: readiness, the
// countdown, who scores for a right, a wrong and a simultaneous answer,
// keys and taps, and the win at five.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/screen_table.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "games/quiz/duel/mt_control.hpp"
#include "games/quiz/duel/mt_question.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/engine/object_path.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/ui_walk.hpp"
#include "support/harness.hpp"

namespace velora {
namespace {

// Plays the two-player duel without a window. The Duel helper opens the screen; a test marks both
// players ready, steps through the countdown until control().answering() holds, then answers by
// tap, key or controller. One answer closes the question for both players, scores a point and,
// about a second later, leads to the next countdown or the end panel. Time moves only when frames
// are stepped, so queued input takes effect on the next step and timed checks sit just before or
// after the moment they test.
TEST(Duel, ScoreStepSharesOutTheWidthTheCircleLeavesFree) {
  EXPECT_FLOAT_EQ(MT_Control::score_step(1920, 1080, 1920, 200, 5), 88.f) << "(1080 − 200) × 0.5 ÷ 5";
  // The first argument is scaled by the second over the third: 1920 × 540 ÷ 960 is 1080, the same
  // as 1920 × 1080 ÷ 1920 above, so the step stays 88.
  EXPECT_FLOAT_EQ(MT_Control::score_step(1920, 540, 960, 200, 5), 88.f) << "pixels only set the proportions";
  // The third argument is the divisor of that proportion, so zero needs an answer of its own.
  EXPECT_FLOAT_EQ(MT_Control::score_step(1920, 1080, 0, 200, 5), 0.f) << "no screen, no growth";
}

// Both panels use the same names inside, so the path has to start at the player's panel. Player 1
// and option 2 give "_UIManagers1/_SongQuestion/_SAns2".
std::string option_path(int player, int option) {
  return composed_key("_UIManagers", player) + "/_SongQuestion/" + composed_key("_SAns", option);
}

struct Duel {
  // The content folder can be replaced, which lets a test run the duel with no song files.
  explicit Duel(std::filesystem::path content = VELORA_TEST_BIN_DIR "/content")
      : h({.screens = app::register_screens, .content = std::move(content)}) {
    h.start("Multi");
    h.step();
  }
  MT_Control& control() { return *h.find("Multi")->get<MT_Control>(); }
  platform::AudioSource& player() { return *h.find("Multi")->get<platform::AudioSource>(); }
  bool active(std::string_view path) {
    // A path that finds nothing counts as inactive, the same as a hidden object.
    platform::Object* o = platform::find_by_object_path(h.engine(), path);
    return o && o->active_in_hierarchy();
  }
  std::string text(std::string_view path) { return h.text(path).value_or("(none)"); }
  // A failed ASSERT leaves only this helper, not the test that called it, and it compiles only in
  // a function returning void. The same holds for wait_for_question().
  void both_ready() {
    ASSERT_TRUE(h.tap("ClickPreReady0"));
    ASSERT_TRUE(h.tap("ClickPreReady1"));
  }
  // Steps through the countdown until the question is open.
  void wait_for_question() {
    // Stops after 600 frames so that a question that never opens fails the assertion below instead
    // of hanging. If one is already open, no frame is stepped.
    for (int frame = 0; frame < 5 * 120 && !control().answering(); ++frame) h.step();
    ASSERT_TRUE(control().answering()) << "a question opens";
  }
  // The remainder keeps the result within 0 to 3 and different from the right one: 1 gives 2, and
  // 3 wraps to 0.
  int wrong_option() { return (control().correct_choice() + 1) % 4; }
  void press_key(int player, int option) {
    h.engine().system<platform::Input>().push_key(MT_Control::kAnswerKeys[player][option]);
    h.step();
  }
  // The player's own controller (controllers are seated in plug-in order).
  void press_pad(int player, int option) {
    // The button table has no row per player as the key table does; the controller's number alone
    // tells who pressed.
    h.engine().system<platform::Input>().push_pad({player, MT_Control::kAnswerButtons[option], 0});
    h.step();
  }
  platform::Harness h;
};

TEST(Duel, BothPlayersMustBeReady) {
  Duel d;
  EXPECT_TRUE(d.active("_Pregame")) << "the duel opens on the ready panel";
  EXPECT_TRUE(d.active("_PNot0")) << "nobody ready yet";
  ASSERT_TRUE(d.h.tap("ClickPreReady0"));
  EXPECT_TRUE(d.active("_PReady0")) << "player 0 marked ready";
  EXPECT_FALSE(d.active("_PNot0"));
  d.h.step_seconds(4);
  EXPECT_FALSE(d.active("_PlayUI")) << "one ready player does not start the duel";
  ASSERT_TRUE(d.h.tap("ClickPreReady0"));
  EXPECT_TRUE(d.active("_PNot0")) << "a second tap takes readiness back";
  // Player 0 has just withdrawn, so player 1 is ready alone. Three taps have been made by now, and
  // a duel that counted taps instead of both players' states would start here.
  ASSERT_TRUE(d.h.tap("ClickPreReady1"));
  d.h.step_seconds(1);
  EXPECT_FALSE(d.active("_PlayUI")) << "still only one ready";
  ASSERT_TRUE(d.h.tap("ClickPreReady0"));
  d.h.step();
  EXPECT_TRUE(d.active("_PlayUI")) << "both ready: the duel starts";
  EXPECT_FALSE(d.active("_Pregame"));
}

TEST(Duel, CountdownReadsThreeTwoOneOnBothPanelsThenTheOptionsAppear) {
  Duel d;
  d.both_ready();
  d.h.step();
  for (const char* shown : {"3", "2", "1"}) {
    for (int p = 0; p < 2; ++p) {
      EXPECT_EQ(d.text(composed_key("_UIManagers", p) + "/_NextAlertGroup/Disc/nextCountdown"), shown)
          << "player " << p;
      EXPECT_FALSE(d.active(composed_key("_UIManagers", p) + "/_SongQuestion")) << "no options during the countdown";
    }
    // The texts are read at 0, 1 and 2 s, and the last of these steps ends at 3 s, when the
    // countdown runs out.
    d.h.step_seconds(1.0);
  }
  // A little extra time carries the clock past the 3 s mark even if the frame times do not add up
  // to it exactly.
  d.h.step_seconds(0.05);
  EXPECT_TRUE(d.control().answering()) << "the question opens after 3 s";
  EXPECT_TRUE(d.player().is_playing()) << "the song plays";
  EXPECT_NE(d.control().correct_choice(), 0) << "the right title is never the first option";
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(d.text(option_path(0, i) + "/" + composed_key("_SAnswer", i)),
              d.text(option_path(1, i) + "/" + composed_key("_SAnswer", i)))
        << "both panels show the same options in the same order";
  }
  // The song's index comes from the question component and its title from the shared song list, so
  // the option's text is checked against what was really drawn.
  const int song = d.h.find("Multi")->get<MT_Question>()->last_song();
  const int right = d.control().correct_choice();
  EXPECT_EQ(d.text(option_path(0, right) + "/" + composed_key("_SAnswer", right)),
            std::string(MyCommon::SongList[static_cast<size_t>(song)]))
      << "the right option names the song that plays";
}

TEST(Duel, WhoScoresForRightAndWrongAnswersByTapByKeyAndByController) {
  enum How { kTap, kKey, kPad };
  struct Case {
    int answerer;
    bool right;
    How how;
    int scorer;
  };
  // A right answer scores for the one who gave it, a wrong one for the opponent. The table covers
  // both players, both outcomes and all three kinds of input, 12 cases in all.
  const Case cases[] = {{0, true, kTap, 0}, {0, false, kTap, 1}, {1, true, kTap, 1}, {1, false, kTap, 0},
                        {0, true, kKey, 0}, {0, false, kKey, 1}, {1, true, kKey, 1}, {1, false, kKey, 0},
                        {0, true, kPad, 0}, {0, false, kPad, 1}, {1, true, kPad, 1}, {1, false, kPad, 0}};
  for (const Case& c : cases) {
    Duel d;
    d.both_ready();
    d.wait_for_question();
    const int option = c.right ? d.control().correct_choice() : d.wrong_option();
    if (c.how == kKey) {
      d.press_key(c.answerer, option);
    } else if (c.how == kPad) {
      d.press_pad(c.answerer, option);
    } else {
      ASSERT_TRUE(d.h.tap(option_path(c.answerer, option)));
    }
    // Indexed by How, so the order must match the enum.
    const char* how_names[] = {" by tap", " by key", " by controller"};
    const std::string what = composed_key("player ", c.answerer) + (c.right ? " right" : " wrong") + how_names[c.how];
    EXPECT_FALSE(d.control().answering()) << what << ": the question closes for both";
    // Song and answer sound share one audio source, so setting the new clip is what ends the song.
    EXPECT_EQ(d.player().clip(), d.h.resources().audio(c.right ? "Sfx/right" : "Sfx/wrong"))
        << what << ": the song gives way to the answer's sound";
    EXPECT_EQ(d.control().score_of(c.scorer), 1) << what;
    EXPECT_EQ(d.control().score_of(1 - c.scorer), 0) << what;
    EXPECT_EQ(d.text(composed_key("_UIManagers", c.scorer) + "/sTxt"), "1") << what;
    // The notice depends on who answered, not on who scored. When player 0 answers wrong, player 1
    // gets both the point and the notice.
    EXPECT_TRUE(d.active(composed_key("_UIManagers", 1 - c.answerer) + "/_LossTurn"))
        << what << ": the other panel is told it was too slow";
    EXPECT_FALSE(d.active(composed_key("_UIManagers", c.answerer) + "/_LossTurn")) << what;
    // One second covers the growth of the bar and the pause before the next countdown; the 0.05 s
    // allows for frame rounding.
    d.h.step_seconds(1.05);
    const auto* bar = platform::find_by_object_path(d.h.engine(),
                                                    composed_key("_UIManagers", c.scorer) + "/_ScoreScale")
                          ->get<platform::RectTransform>();
    EXPECT_NEAR(bar->size().x, d.control().score_step(), 0.01) << what << ": the bar grew one step";
    EXPECT_TRUE(d.active(composed_key("_UIManagers", 0) + "/_NextAlertGroup")) << what << ": the next countdown";
  }
}

TEST(Duel, TwoFingersInTheSameFrameScoreOnceForTheEarlierEvent) {
  // Both orders are played, so a win that came from the order of the panels and not from the
  // touches would fail one of them.
  for (const int first : {0, 1}) {
    Duel d;
    d.both_ready();
    d.wait_for_question();
    const int right = d.control().correct_choice();
    auto& input = d.h.engine().system<platform::Input>();
    const double t = d.h.engine().clock().unscaled_time();
    for (const int player : {first, 1 - first}) {
      platform::Object* button = platform::find_by_object_path(d.h.engine(), option_path(player, right));
      const auto centre = platform::visible_center(d.h.engine(), *button);
      ASSERT_TRUE(centre.has_value());
      // Fingers 1 and 2 go down 1 ms apart, yet both are queued before the single step, so they
      // reach the same frame. Both touch the right option: if both counted, the score would be 1 :
      // 1.
      input.push_down(player + 1, *centre, t + 0.001 * (player == first ? 0 : 1));
    }
    d.h.step();
    EXPECT_EQ(d.control().score_of(first), 1) << "the earlier touch, player " << first << ", wins the point";
    EXPECT_EQ(d.control().score_of(1 - first), 0) << "the later touch counts for nothing";
    // Three more seconds give a touch that was held back the time to score before the sum is
    // checked.
    d.h.step_seconds(3);
    EXPECT_EQ(d.control().score_of(0) + d.control().score_of(1), 1) << "exactly one answer counted";
  }
}

TEST(Duel, FirstToFiveWinsAndRetryStartsAgainFromTheCountdown) {
  Duel d;
  d.both_ready();
  for (int point = 1; point <= 5; ++point) {
    d.wait_for_question();
    d.press_key(1, d.control().correct_choice());
    EXPECT_EQ(d.control().score_of(1), point);
    // After the fifth point no time is stepped here, so the delay before the end panel can be
    // measured from that answer: 0.95 s is too early, 0.1 s more is enough.
    if (point < 5) d.h.step_seconds(1.05);
  }
  d.h.step_seconds(0.95);
  EXPECT_FALSE(d.active("_Over")) << "the end comes 1 s after the fifth point";
  d.h.step_seconds(0.1);
  ASSERT_TRUE(d.active("_Over")) << "the end panel";
  EXPECT_TRUE(d.active("_Winner1")) << "player 1 won 5 : 0";
  EXPECT_FALSE(d.active("_Winner0"));
  EXPECT_FALSE(d.active("_PlayUI"));
  EXPECT_TRUE(d.player().is_playing()) << "the end sound plays";

  ASSERT_TRUE(d.h.tap("ClickRetry"));
  EXPECT_FALSE(d.active("_Over"));
  EXPECT_TRUE(d.active("_PlayUI")) << "retry goes straight to the countdown";
  EXPECT_FALSE(d.active("_Pregame")) << "no ready panel";
  // Scores are read before another step, so the tap on retry itself must have reset them. The
  // countdown text is read only after the next frame.
  EXPECT_EQ(d.control().score_of(1), 0) << "scores reset";
  EXPECT_EQ(d.text("_UIManagers1/sTxt"), "0");
  d.h.step();
  EXPECT_EQ(d.text("_UIManagers1/_NextAlertGroup/Disc/nextCountdown"), "3");
}

TEST(Duel, SongsComeAgainInTheSameOrderAfterFortyFour) {
  Duel d;
  d.both_ready();
  std::vector<int> songs;
  auto* questions = d.h.find("Multi")->get<MT_Question>();
  // One question more than the 44 songs, so the last one shows how the second round begins.
  for (int q = 0; q < 45; ++q) {
    d.wait_for_question();
    songs.push_back(questions->last_song());
    EXPECT_NE(d.control().correct_choice(), 0) << "question " << q;
    // The player behind answers right; a won duel is retried.
    const int player = d.control().score_of(0) <= d.control().score_of(1) ? 0 : 1;
    d.press_key(player, d.control().correct_choice());
    // Long enough for the end panel to appear after a winning point, so the check below does not
    // miss it.
    d.h.step_seconds(1.05);
    if (d.active("_Over")) {
      ASSERT_TRUE(d.h.tap("ClickRetry"));
    }
  }
  std::vector<int> first(songs.begin(), songs.begin() + 44);
  // std::unique drops only neighbouring duplicates, so the songs are sorted first. The work is
  // done on a copy because the final check needs the order in which they were played.
  std::sort(first.begin(), first.end());
  EXPECT_EQ(std::unique(first.begin(), first.end()), first.end()) << "44 different songs first";
  EXPECT_EQ(songs[44], songs[0]) << "then the same order again";
}

TEST(Duel, WithoutAClipTheQuestionStillShowsAndPlaysOnSilent) {
  // The test puts nothing in this folder, so no clip can be loaded from it. The countdown and the
  // options must not depend on one.
  Duel d(std::filesystem::path(::testing::TempDir()) / "duel_no_content");
  d.both_ready();
  d.wait_for_question();
  EXPECT_FALSE(d.player().is_playing()) << "no clip, no sound";
  EXPECT_TRUE(d.active("_UIManagers0/_SongQuestion")) << "the options still show";
  ASSERT_TRUE(d.h.tap(option_path(0, d.control().correct_choice())));
  EXPECT_EQ(d.control().score_of(0), 1) << "and the point counts";
}

}  // namespace
}  // namespace velora
