/*
 * Feeds runs of right and wrong answers to a ScoreCombo and checks its score, bonus, texts and
 * sound. ComboScreen runs one frame so that the counter's start has reset it, sets the base, and
 * then calls onAnswer directly; the effects are read back with no further frame. Score and run
 * carry over from one answer to the next, so the order of the letters in an answer string matters
 * and each table row gets a screen of its own.
 */
#include "mechanics/score_combo.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.hpp"

namespace velora {
namespace {
using platform::AudioClip;
using platform::Harness;

struct ComboScreen {
  Harness h;
  platform::Text& score = h.engine().create("Score").add<platform::Text>();
  platform::Text& combo = h.engine().create("Combo").add<platform::Text>();
  ScoreCombo& counter = h.engine().create("Counter").add<ScoreCombo>();
  explicit ComboScreen(int32_t base, bool with_texts = true) {
    if (with_texts) {
      counter.txtScore = &score;
      counter.txtCombo = &combo;
    }
    // Has to come before the first answer, since start sets theScore to zero and would wipe points
    // scored earlier.
    h.step();  // start: resetStats
    counter.pointBase = base;
  }
  // 'R' a right answer, 'W' a wrong one; the score after each.
  std::vector<int32_t> answer(const std::string& answers) {
    // Empty on each call, while the counter keeps its run and score: a second call goes on where
    // the last one ended.
    std::vector<int32_t> scores;
    for (char a : answers) {
      counter.onAnswer(a == 'R');
      scores.push_back(counter.theScore);
    }
    return scores;
  }
};

TEST(ScoreCombo, ScoresFollowTheRunOfRightAnswers) {
  struct Case {
    int32_t base;
    std::string answers;
    std::vector<int32_t> scores;
    const char* combo_text;
    // pointBonus after the last answer, the part a right answer adds on top of the base. It grows
    // at the 3rd, 5th, 8th, 10th and 13th right answer in a row. With base 2000 it goes 0, 1000,
    // 2000, 4000, 7000, 11000, so the 13th answer adds 2000 + 11000 and takes 61000 to 74000.
    int32_t last_bonus;
  };
  // Bonus steps are whole points: with base 3 the third answer adds 3 + 1 (6 to 10) and the fifth
  // 3 + 2 (14 to 19). After the W in the fourth row the next right answer adds the bare 2000.
  const Case cases[] = {
      {1, "RRRRRRRRRRRRR", {1, 2, 3, 4, 5, 6, 7, 9, 11, 14, 17, 20, 25}, "combo 13", 4},
      {2000, "RRR", {2000, 4000, 7000}, "combo 3", 1000},
      {2000,
       "RRRRRRRRRRRRRR",
       {2000, 4000, 7000, 10000, 14000, 18000, 22000, 28000, 34000, 43000, 52000, 61000, 74000, 87000},
       "combo 14",
       11000},
      {2000, "RRRRRRRWR", {2000, 4000, 7000, 10000, 14000, 18000, 22000, 22000, 24000}, "", 0},
      {1, "WRRR", {0, 1, 2, 3}, "combo 3", 0},         // half of 1 is 0: no bonus before the 8th
      {3, "RRRRR", {3, 6, 10, 14, 19}, "combo 5", 2},  // half of 3 rounds down to 1
  };
  for (const Case& c : cases) {
    ComboScreen s(c.base);
    EXPECT_EQ(s.answer(c.answers), c.scores) << "base " << c.base << ", answers " << c.answers;
    EXPECT_EQ(s.combo.text, c.combo_text) << "base " << c.base << ", answers " << c.answers;
    EXPECT_EQ(s.score.text, "score: " + std::to_string(c.scores.back())) << "base " << c.base;
    EXPECT_EQ(s.counter.pointBonus, c.last_bonus) << "base " << c.base << ", answers " << c.answers;
  }
}

TEST(ScoreCombo, AWrongAnswerKeepsTheScoreAndRestartsTheRun) {
  ComboScreen s(2000);
  s.answer("RRRRRRR");
  const int32_t before = s.counter.theScore;
  // Seven right answers leave 22000 points and a bonus of 2000, so a bonus cleared by the wrong
  // answer would show.
  const int32_t bonus = s.counter.pointBonus;
  s.answer("W");
  EXPECT_EQ(s.counter.theScore, before) << "a wrong answer keeps the score";
  EXPECT_EQ(s.counter.pointBonus, bonus) << "a wrong answer leaves the bonus as it was";
  EXPECT_EQ(s.combo.text, "") << "a wrong answer clears the combo text";
  // The bonus falls back to 0 with the right answer that opens the new run: 22000 + 2000 + 2000 =
  // 26000. A bonus still at 2000 would give 30000.
  s.answer("RR");
  EXPECT_EQ(s.counter.theScore, before + 4000) << "the run starts again at the base";
  EXPECT_EQ(s.combo.text, "") << "the combo text stays empty for two right answers";
  s.answer("R");
  EXPECT_EQ(s.combo.text, "combo 3") << "the third right answer in a row shows the combo";
}

TEST(ScoreCombo, StartResetsAndShowsScoreZero) {
  Harness h;
  platform::Text& score = h.engine().create("Score").add<platform::Text>();
  platform::Text& combo = h.engine().create("Combo").add<platform::Text>();
  // Stale texts and a stale score go in before the first frame, so that a start which left them
  // alone would be caught.
  score.text = "old";
  combo.text = "old";
  ScoreCombo& counter = h.engine().create("Counter").add<ScoreCombo>();
  counter.txtScore = &score;
  counter.txtCombo = &combo;
  counter.theScore = 99;
  counter.pointBase = 7;
  h.step();
  EXPECT_EQ(counter.theScore, 0) << "start resets the score";
  EXPECT_EQ(score.text, "score: 0") << "and shows it";
  EXPECT_EQ(combo.text, "") << "and clears the combo text";
  EXPECT_EQ(counter.pointBase, 7) << "the base is the game's to set";
}

TEST(ScoreCombo, KeepsTheScoreWithoutTexts) {
  // Neither text is linked here, and the W at the end also takes the path that would clear the
  // combo text.
  ComboScreen s(2000, /*with_texts=*/false);
  EXPECT_EQ(s.answer("RRRW"), (std::vector<int32_t>{2000, 4000, 7000, 7000})) << "the score needs no text";
}

TEST(ScoreCombo, PlaysTheRightOrWrongSoundOnlyWhenAsked) {
  // Told apart by their numbers alone: the test looks at which clip is on the player, not at what
  // is heard.
  const AudioClip right{1}, wrong{2};
  struct Case {
    bool have_sound;
    // The order counts: the first clip is for a right answer, the second for a wrong one.
    std::vector<AudioClip> sounds;
    bool answer;
    AudioClip on_player;
  };
  const Case cases[] = {
      {true, {right, wrong}, true, right},
      {true, {right, wrong}, false, wrong},
      {false, {right, wrong}, true, AudioClip{}},
      {true, {right}, false, AudioClip{}},  // no wrong sound given: nothing to play
      {true, {}, true, AudioClip{}},
  };
  for (const Case& c : cases) {
    ComboScreen s(1);
    s.counter.andHaveSound = c.have_sound;
    s.counter.sounds = c.sounds;
    s.counter.onAnswer(c.answer);
    // The player is expected in every row, even with the sound off or no clips; then it just holds
    // the empty clip.
    const auto* player = s.counter.object().get<platform::AudioSource>();
    ASSERT_NE(player, nullptr) << "the counter plays on its own object";
    EXPECT_EQ(player->clip(), c.on_player)
        << "sound " << c.have_sound << ", " << c.sounds.size() << " clips, answer " << c.answer;
  }
}

}  // namespace
}  // namespace velora
