// Zure Vuzuv played through the headless harness by bots that look at the
// photo and the name on screen and tap the answer buttons.
#include "games/quiz/zure_vuzuv/name_control.hpp"

#include <gtest/gtest.h>

#include <set>

#include "../common/combo_points.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "games/quiz/zure_vuzuv/name_layout.hpp"
#include "platform/ui/rect_transform.hpp"
#include "support/harness.hpp"

namespace velora {
namespace {
// An answer's turn away and back, and a frame or two to spare.
constexpr double kAnswerSeconds = 0.85;

// Opens the GM6 screen, which starts in play with no card to tap away. The bot finds the member
// from the photo, compares that member's name with the name shown, and taps UserAnswer1 for
// "right" or UserAnswer0 for "wrong". After an answer a test must step kAnswerSeconds before it
// reads the screen again.
struct Game {
  platform::Harness h{{.screens = [](platform::ScreenTable& t) { t.add("GM6", build_zure_vuzuv); },
                       .content = VELORA_TEST_BIN_DIR "/content"}};
  Game() {
    MyCommon::playingGame = 6;
    h.start("GM6");
    h.step();
  }
  // The member whose photo is shown; -1 when none is.
  int shown_member() {
    // Photos are told apart by their image handle: each member's image is fetched by name and
    // compared with the sprite on show.
    const platform::ImageAsset sprite = h.find("thePhoto")->get<platform::Image>()->sprite;
    for (int m = 0; m < static_cast<int>(std::size(MyCommon::_Members)); ++m) {
      if (h.resources().image(composed_key("Members/m", m)) == sprite) return m;
    }
    return -1;
  }
  // Needs a member photo on screen, because shown_member() indexes the names unchecked, even when
  // it is -1.
  bool name_is_right() { return h.text("theName") == std::string(MyCommon::_Members[shown_member()]); }
  bool answer(bool says_right) { return h.tap(says_right ? "UserAnswer1" : "UserAnswer0"); }
  // Answers truthfully whichever kind of name is shown, so a false return means the tap did not
  // land and not that the answer was wrong.
  bool answer_right() { return answer(name_is_right()); }
  bool playing() { return h.find("_PlayUI")->active_self(); }
  bool over_shown() { return h.find("_Over")->active_self(); }
};

// Nine answers take about 7.7 s, so the countdown has time left when the score is read. Seven
// points for the first seven answers and two each for the next two make 11.
TEST(ZureVuzuv, NineRightAnswersThenTheEndOfTheCountdownScoreEleven) {
  Game g;
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(g.answer_right()) << "answer " << i << " could not be tapped";
    g.h.step_seconds(kAnswerSeconds);
  }
  EXPECT_EQ(g.h.text("txtScore"), "score: 11") << "1+1+1+1+1+1+1+2+2";
  // Longer than what remains of the countdown, so the game ends by time and not by a wrong answer.
  g.h.step_seconds(30);
  ASSERT_TRUE(g.over_shown()) << "the countdown ended the game";
  EXPECT_FALSE(g.playing()) << "the play area is hidden";
  EXPECT_EQ(g.h.text("cScore"), "score: 11");
  EXPECT_EQ(g.h.store().get_int("Leaderboard6", 0), 11) << "a first best is kept";
  EXPECT_EQ(g.h.store().get_int("BestStarOfTheGame6", 0), 1) << "11 is worth one star (10, 25, 60)";
}

TEST(ZureVuzuv, ABotAlwaysRightScoresTheComboUntilTimeIsUp) {
  Game g;
  int right = 0;
  while (g.playing()) {
    if (g.answer_right()) ++right;
    g.h.step_seconds(kAnswerSeconds);
    // At 0.85 s an answer, 30 s hold about 35; 100 would mean that the game does not end.
    ASSERT_LT(right, 100) << "the countdown never ended";
  }
  g.h.step_seconds(0.5);
  ASSERT_TRUE(g.over_shown());
  EXPECT_GT(right, 30) << "about 30 s of answers at one every " << kAnswerSeconds << " s";
  EXPECT_EQ(g.h.text("cScore"), composed_key("score: ", testing::run_score(right))) << right << " right answers";
}

TEST(ZureVuzuv, AWrongAnswerEndsTheGameAtOnce) {
  // With 0 the game is lost on its first answer, before the countdown has started; with 3 it is
  // lost while the countdown runs.
  for (int rights : {0, 3}) {
    Game g;
    for (int i = 0; i < rights; ++i) {
      ASSERT_TRUE(g.answer_right());
      g.h.step_seconds(kAnswerSeconds);
    }
    // Negating the truth gives a wrong answer for both kinds of name.
    ASSERT_TRUE(g.answer(!g.name_is_right())) << "after " << rights;
    EXPECT_FALSE(g.playing()) << "after " << rights << ": the play area goes at once";
    EXPECT_FALSE(g.over_shown()) << "after " << rights << ": the panel waits 0.3 s";
    EXPECT_FALSE(g.answer_right()) << "after " << rights << ": no more answers";
    g.h.step_seconds(0.3);
    ASSERT_TRUE(g.over_shown()) << "after " << rights;
    EXPECT_EQ(g.h.text("cScore"), rights == 0 ? "NO SCORE" : "score: 3") << "after " << rights;
    // Compared with itself 3 s later, so the test need not know how many seconds were left.
    const auto seconds = g.h.text("txtCount");
    g.h.step_seconds(3);
    EXPECT_EQ(g.h.text("txtCount"), seconds) << "after " << rights << ": the countdown stopped";
  }
}

TEST(ZureVuzuv, TheCountdownWaitsForTheFirstRightAnswer) {
  Game g;
  EXPECT_EQ(g.h.text("txtCount"), "30") << "full at the start";
  EXPECT_EQ(g.h.text("txtScore"), "0") << "the bare score at the start";
  g.h.step_seconds(10);
  EXPECT_EQ(g.h.text("txtCount"), "30") << "looking costs no time";
  ASSERT_TRUE(g.answer_right());
  // 0.3 s falls within the first half of the turn, before the photo starts back at about 0.4 s.
  g.h.step_seconds(0.3);
  EXPECT_EQ(g.h.text("txtCount"), "30") << "still turning away";
  // 1.8 s after the answer the countdown has run for about 1.4 s, and the 28.6 s left are shown as
  // 29.
  g.h.step_seconds(1.5);
  EXPECT_EQ(g.h.text("txtCount"), "29") << "running since the turn back began";
}

TEST(ZureVuzuv, EveryMemberOncePerPassAndNeverTheirOwnNameAsAWrongOne) {
  Game g;
  std::vector<int> shown;
  int wrong_names = 0;
  // One question more than the 21 members, so the check on the first pass covers a full round of
  // them.
  for (int i = 0; i < 22; ++i) {
    const int m = g.shown_member();
    ASSERT_GE(m, 0) << "question " << i << " shows no member photo";
    shown.push_back(m);
    // Adds 1 for a wrong name. It is read before the answer, which brings the next photo and name.
    wrong_names += !g.name_is_right();
    ASSERT_TRUE(g.answer_right()) << "question " << i;
    g.h.step_seconds(kAnswerSeconds);
    ASSERT_TRUE(g.playing()) << "question " << i << " ended the game: the bot read the screen wrong";
  }
  const std::set<int> first_pass(shown.begin(), shown.begin() + 21);
  EXPECT_EQ(first_pass.size(), 21u) << "no photo repeats within 21 questions";
  // Wrong names are mixed in by chance, so the bounds are wide: between 4 and 18 of the 22 pass.
  EXPECT_GT(wrong_names, 3) << "about half the names are wrong";
  EXPECT_LT(wrong_names, 19) << "about half the names are right";
}

TEST(ZureVuzuv, TimeRunningOutDuringTheTurnStillEndsTheGame) {
  Game g;
  ASSERT_TRUE(g.answer_right());
  g.h.step_seconds(0.4);  // the countdown starts as the photo turns back
  // Leaves about a quarter of a second on the countdown.
  g.h.step_seconds(29.75);
  ASSERT_TRUE(g.playing());
  ASSERT_TRUE(g.answer_right()) << "an answer just before the end";
  // 0.35 s is more than the time left but less than half a turn, so the game ends with the photo
  // still turning.
  g.h.step_seconds(0.35);
  EXPECT_FALSE(g.playing()) << "time ran out while the photo turned";
  g.h.step_seconds(1.5);
  EXPECT_TRUE(g.over_shown());
  EXPECT_FALSE(g.playing()) << "the answer finished unseen";
  // Both answers count, including the one whose turn was cut off by the end.
  EXPECT_EQ(g.h.text("cScore"), "score: 2");
}

TEST(ZureVuzuv, ReplayStartsAFreshGame) {
  Game g;
  ASSERT_TRUE(g.answer_right());
  g.h.step_seconds(31);  // out of time
  ASSERT_TRUE(g.over_shown());
  // Reads the width afresh on each call, so the same lambda serves before and after the replay.
  auto bar_width = [&] { return g.h.find("theScale")->get<platform::RectTransform>()->size().x; };
  // The track behind the bar does not shrink, so its width is the measure of a full bar.
  const float full = g.h.find("TimerTrack")->get<platform::RectTransform>()->size().x;
  EXPECT_LT(bar_width(), 1) << "the bar ran out";
  ASSERT_TRUE(g.h.tap("ResetTheGame"));
  EXPECT_TRUE(g.playing());
  EXPECT_FALSE(g.over_shown());
  EXPECT_EQ(g.h.text("txtCount"), "30");
  EXPECT_EQ(g.h.text("txtScore"), "0");
  EXPECT_FLOAT_EQ(bar_width(), full) << "a full bar beside the full seconds";
  // A countdown already running would show 25 by now.
  g.h.step_seconds(5);
  EXPECT_EQ(g.h.text("txtCount"), "30") << "waiting again for the first right answer";
}

}  // namespace
}  // namespace velora
