/*
 * Plays the ten-question quiz that unlocks the games, by taps on the hub, and checks what it
 * shows, when it takes a pick and what it stores. UnlockGameProgress counts the right answers and
 * so is also the index of the next question; AllGameUnlocked records that the quiz is done. The
 * usual order is start_hub, open_quiz, answer, then a wait for the pause and the next question's
 * delay, since a pick made too early is ignored.
 */
#include "hub/unlock_game.hpp"

#include <gtest/gtest.h>

#include <set>

#include "hub/home_control.hpp"
#include "hub_run.hpp"
#include "platform/store/store.hpp"

namespace velora {
namespace {
using testing_hub::HubRun;

// Past the 1.2 s after which a question takes picks (after its delay); the
// last answer is still being typed then, for another 0.3 s.
constexpr double kQuestionShown = 1.25;
// Needed where the answer texts are compared; a pick counts without this wait.
constexpr double kLastAnswerTyped = 0.3;
// The pause before the next question starts. With kQuestionShown it makes 1.75 s, just past the
// 0.5 s + 1.2 s at which that question takes picks.
constexpr double kAfterRightAnswer = 0.5;

// Takes the question counted from one, while the stored progress and kEntranceQuestions count from
// zero: a progress of 6 shows as question 7.
std::string count_line(int question) { return composed_key("question ", question) + " / 10"; }

// Dereferences the lookup without a check, so the hub must have been started first.
UnlockGame& quiz_of(HubRun& run) { return *run.get<UnlockGame>("UnlockGame"); }

// Opens the quiz from the invitation and waits until its question is shown.
void open_quiz(HubRun& run) {
  // A failed ASSERT in a helper returns from the helper alone; the calling test carries on.
  ASSERT_TRUE(run.h().tap("ClickPlayUnlockGame"));
  run.h().step_seconds(kQuestionShown);
}

// Requires that the tap lands, not that the quiz accepts it: the timing test uses this for picks
// that are to be ignored.
void answer(HubRun& run, int slot) { ASSERT_TRUE(run.h().tap(composed_key("_ImgAnswer", slot))); }

// The slot after the right one, wrapping round: a right slot of 3 gives 0.
int wrong_slot(HubRun& run, int question) { return (quiz_of(run).right_slots()[question] + 1) % 4; }

TEST(UnlockGame, QuestionsHaveTheFixedRightSlotsAndFourDistinctAnswers) {
  const std::array<int, 10> expected = {3, 3, 2, 0, 1, 0, 1, 2, 3, 2};
  std::array<int, 10> slots{};
  for (int q = 0; q < 10; ++q) slots[q] = kEntranceQuestions[q].right;
  EXPECT_EQ(slots, expected);
  for (const EntranceQuestion& q : kEntranceQuestions) {
    EXPECT_FALSE(q.question.empty());
    const std::set<std::string_view> distinct(q.answers.begin(), q.answers.end());
    // A set drops duplicates, so a size of four means that no answer text is offered twice.
    EXPECT_EQ(distinct.size(), 4u) << q.question;
    EXPECT_EQ(distinct.count(""), 0u) << q.question;
  }
}

TEST(UnlockGame, RightAnswersToAllTenUnlockEveryTile) {
  HubRun run;
  run.start_hub(true);
  open_quiz(run);
  UnlockGame& quiz = quiz_of(run);
  // Each pass begins with question q taking picks. It waits for the typing to end, answers, and
  // waits 1.75 s for the next question; after the tenth, the same wait ends on the main screen.
  for (int q = 0; q < 10; ++q) {
    ASSERT_TRUE(run.shown("myDisplay")) << "question " << q + 1;
    run.h().step_seconds(kLastAnswerTyped);
    EXPECT_EQ(run.text("_TxtCount"), count_line(q + 1));
    EXPECT_EQ(run.text("_TxtQuestion"), kEntranceQuestions[q].question);
    for (int slot = 0; slot < 4; ++slot) {
      EXPECT_EQ(run.text(composed_key("_TxtAnswer", slot)), kEntranceQuestions[q].answers[slot]);
    }
    const int right = quiz.right_slots()[q];
    answer(run, right);
    EXPECT_EQ(run.get<platform::Image>(composed_key("_ImgAnswer", right))->color, quiz._Clr[1]) << "question " << q + 1;
    EXPECT_EQ(run.store().get_int("UnlockGameProgress", 0), q + 1);
    run.h().step_seconds(kAfterRightAnswer + kQuestionShown);
  }
  EXPECT_FALSE(run.shown("myDisplay"));
  EXPECT_TRUE(run.shown("_CTNMain")) << "back on the main screen";
  EXPECT_FALSE(run.shown("_UnlockGame"));
  EXPECT_TRUE(run.shown("_Footer"));
  EXPECT_EQ(run.store().get_int("AllGameUnlocked", 0), 1);
  // The flag is set but not yet written. A store with a progress of ten and no flag is the case of
  // AStoredProgressOfTenWhileLockedUnlocksAtOnce.
  EXPECT_TRUE(run.store().has_pending()) << "the unlock flag waits for the save on exit";
  EXPECT_TRUE(run.get<HomeControl>("Home")->games_unlocked());
  for (int game = 0; game < 12; ++game) {
    // Looks at the tile's own flag, not at shown(), which would also need its parents to be
    // active.
    EXPECT_TRUE(run.object(composed_key("gNames", game))->active_self()) << "tile " << game << " unlocked";
  }
  ASSERT_TRUE(run.h().tap("pickAGroup0"));
  EXPECT_TRUE(run.shown("_CTNCasual")) << "groups open now";
}

TEST(UnlockGame, AWrongAnswerClosesTheQuizAndKeepsTheProgress) {
  HubRun run;
  run.store().set_int("UnlockGameProgress", 6);
  run.start_hub(true);
  open_quiz(run);
  UnlockGame& quiz = quiz_of(run);
  EXPECT_EQ(run.text("_TxtCount"), count_line(7));
  const int wrong = wrong_slot(run, 6);
  answer(run, wrong);
  EXPECT_FALSE(run.shown("myDisplay"));
  EXPECT_TRUE(run.shown("_CTNMain"));
  EXPECT_EQ(run.store().get_int("UnlockGameProgress", 0), 6);
  EXPECT_EQ(run.get<platform::Image>(composed_key("_ImgAnswer", wrong))->color, quiz._Clr[0])
      << "a wrong pick is not coloured";
  for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(run.text(composed_key("_TxtAnswer", slot)), "") << slot;
  EXPECT_TRUE(run.shown("_UnlockGame")) << "still locked";

  open_quiz(run);
  EXPECT_EQ(run.text("_TxtCount"), count_line(7)) << "the next try starts at the missed question";
  EXPECT_EQ(run.text("_TxtQuestion"), kEntranceQuestions[6].question);
}

// The early picks use the right slot, so nothing but the timing can hold the progress back. The
// first question refuses at 1.1 s and accepts at 1.25 s; the second, counted from the first right
// answer, refuses at 0.5 + 1.1 = 1.6 s and accepts at 1.75 s.
TEST(UnlockGame, PicksBeforeTheAnswersAreShownAreIgnored) {
  HubRun run;
  run.start_hub(true);
  ASSERT_TRUE(run.h().tap("ClickPlayUnlockGame"));
  const int right = quiz_of(run).right_slots()[0];
  run.h().step_seconds(1.1);
  answer(run, right);
  EXPECT_EQ(run.store().get_int("UnlockGameProgress", 0), 0) << "1.1 s in, picks are not yet accepted";
  run.h().step_seconds(0.15);
  answer(run, right);
  EXPECT_EQ(run.store().get_int("UnlockGameProgress", 0), 1) << "1.25 s in, they are";
  answer(run, quiz_of(run).right_slots()[1]);
  EXPECT_EQ(run.store().get_int("UnlockGameProgress", 0), 1) << "the next question is not shown yet";
  run.h().step_seconds(kAfterRightAnswer + 1.1);
  answer(run, quiz_of(run).right_slots()[1]);
  EXPECT_EQ(run.store().get_int("UnlockGameProgress", 0), 1) << "its answers take 0.5 s + 1.2 s";
  run.h().step_seconds(0.15);
  answer(run, quiz_of(run).right_slots()[1]);
  EXPECT_EQ(run.store().get_int("UnlockGameProgress", 0), 2);
}

TEST(UnlockGame, TheQuestionIsTypedOutOverTime) {
  HubRun run;
  run.store().set_int("UnlockGameProgress", 4);
  run.start_hub(true);
  ASSERT_TRUE(run.h().tap("ClickPlayUnlockGame"));
  run.h().step_seconds(0.3);
  // Checked as a shorter prefix, not against an exact length, so the typing speed may change a
  // little without breaking the test.
  const std::string partial = run.text("_TxtQuestion");
  const std::string_view full = kEntranceQuestions[4].question;
  EXPECT_FALSE(partial.empty()) << "typing has begun";
  EXPECT_LT(partial.size(), full.size()) << "and is not done";
  EXPECT_TRUE(full.starts_with(partial)) << partial;
  run.h().step_seconds(0.4);
  EXPECT_EQ(run.text("_TxtQuestion"), full) << "done after 0.6 s";
}

TEST(UnlockGame, ProgressSurvivesARestart) {
  std::string folder = ::testing::TempDir() + "velora-quiz-XXXXXX";
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  // The store lies outside the run's data folder, which ~HubRun deletes; the second run could not
  // find it there.
  const std::filesystem::path file = std::filesystem::path(folder) / "store.sqlite3";
  {
    HubRun run({.store = platform::Store::open(file)});
    run.start_hub(false);
    ASSERT_TRUE(run.h().tap("ClickAcceptGDPR"));
    open_quiz(run);
    for (int q = 0; q < 4; ++q) {
      answer(run, quiz_of(run).right_slots()[q]);
      run.h().step_seconds(kAfterRightAnswer + kQuestionShown);
    }
    EXPECT_EQ(run.text("_TxtCount"), count_line(5));
  }
  {
    HubRun run({.store = platform::Store::open(file)});
    EXPECT_EQ(run.store().get_int("UnlockGameProgress", 0), 4) << "saved at once";
    run.start_hub(false);
    EXPECT_FALSE(run.shown("_GDPRDialog")) << "consent was saved too";
    open_quiz(run);
    EXPECT_EQ(run.text("_TxtCount"), count_line(5));
  }
  std::filesystem::remove_all(folder);
}

TEST(UnlockGame, ClosingMidQuestionStopsIt) {
  HubRun run;
  run.start_hub(true);
  ASSERT_TRUE(run.h().tap("ClickPlayUnlockGame"));
  // At 0.7 s the question is typed but picks are not yet taken. The two seconds after the close go
  // well past the 1.55 s by which the answers would have been typed, so a leftover timer would
  // show.
  run.h().step_seconds(0.7);
  ASSERT_TRUE(run.h().tap("QuitToMenu"));
  run.h().step_seconds(2);
  EXPECT_FALSE(run.shown("myDisplay"));
  for (int slot = 0; slot < 4; ++slot) {
    EXPECT_EQ(run.text(composed_key("_TxtAnswer", slot)), "") << "no answer keeps typing after the close";
  }
  open_quiz(run);
  answer(run, quiz_of(run).right_slots()[0]);
  EXPECT_EQ(run.store().get_int("UnlockGameProgress", 0), 1) << "a fresh try works as before";
}

TEST(UnlockGame, AStoredProgressOfTenWhileLockedUnlocksAtOnce) {
  // Ten is one past the last question's index and twelve lies further out; neither may be used to
  // look up a question.
  for (int stored : {10, 12}) {
    HubRun run;
    run.store().set_int("UnlockGameProgress", stored);
    run.start_hub(true);
    ASSERT_TRUE(run.shown("_UnlockGame")) << "the hub is still locked";
    ASSERT_TRUE(run.h().tap("ClickPlayUnlockGame"));
    EXPECT_FALSE(run.shown("myDisplay")) << "there is no question left to show";
    EXPECT_TRUE(run.shown("_CTNMain"));
    EXPECT_TRUE(run.shown("_Footer")) << "unlocked at once, progress " << stored;
    EXPECT_EQ(run.store().get_int("AllGameUnlocked", 0), 1);
  }
}

}  // namespace
}  // namespace velora
