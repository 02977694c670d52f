// Vora Zazer played through the headless harness: bots that know the song
// from the clip on the quiz's player and tap the answer buttons.
#include "games/quiz/vora_zazer/song_game.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <set>

#include "../common/combo_points.hpp"
#include "core/answer_face.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "games/quiz/vora_zazer/song_layout.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/theme.hpp"
#include "support/harness.hpp"

namespace velora {
namespace {
// Buttons and their labels are numbered 0 to 3 in the names the helpers compose.
constexpr int kButtons = 4;

// Runs GM5 as the only registered screen. The helpers stand in for a player with a perfect ear:
// the clip's name gives the song, and the song's title gives the button.
struct Game {
  platform::Harness h;
  explicit Game(bool with_content = true)
      : h({.screens = [](platform::ScreenTable& t) { t.add("GM5", build_vora_zazer); },
           .content = with_content ? VELORA_TEST_BIN_DIR "/content" : ""}) {
    MyCommon::playingGame = 5;
    h.start("GM5");
    h.step();
  }
  platform::AudioSource& player() { return *h.find("SongQuiz")->get<platform::AudioSource>(); }
  // The song on the player, by its clip "Song/sN".
  int playing_song() {
    const std::string_view clip = h.resources().name_of(player().clip());
    // Tries each song's composed clip name in turn. A clip that matches none gives -1.
    for (int s = 0; s < static_cast<int>(std::size(MyCommon::SongList)); ++s) {
      if (clip == composed_key("Song/s", s)) return s;
    }
    return -1;
  }
  std::vector<std::string> options() {
    std::vector<std::string> shown;
    for (int i = 0; i < kButtons; ++i) shown.push_back(h.text(composed_key("_AnsText", i)).value_or(""));
    return shown;
  }
  int right_button() {
    // Needs a listed song's clip on the player, because the result of playing_song() is used as an
    // index unchecked. The -1 below means only that no button shows the title.
    const std::string title(MyCommon::SongList[playing_song()]);
    const auto shown = options();
    for (int i = 0; i < kButtons; ++i) {
      if (shown[i] == title) return i;
    }
    return -1;
  }
  platform::Color face(int button) { return h.find(composed_key("UserAnswer", button))->get<platform::Image>()->color; }
  // True says that the tap reached the button, not that the game counted it; a tap during the
  // pause after a pick also returns true.
  bool pick(int button) { return h.tap(composed_key("UserAnswer", button)); }
  // Reads the object's own flag, whatever the state of its parents.
  bool playing() { return h.find("_PlayUI")->active_self(); }
  bool over_shown() { return h.find("_Over")->active_self(); }
  void play() { ASSERT_TRUE(h.tap("ClickPlay")) << "the pre-game card's Play button"; }
};

TEST(VoraZazer, StartsOnThePregameCard) {
  Game g;
  EXPECT_TRUE(g.h.find("_Pregame")->active_self());
  EXPECT_FALSE(g.playing());
  EXPECT_FALSE(g.over_shown());
  EXPECT_FALSE(g.player().is_playing()) << "no song before Play";
}

TEST(VoraZazer, TheRecordTurnsWhileItsSongPlays) {
  Game g;
  g.play();
  g.h.step_seconds(0.2);
  ASSERT_TRUE(g.player().is_playing()) << "a song plays";
  auto turn = [&] { return g.h.find("Record")->get<platform::RectTransform>()->rotation.z; };
  const float before = turn();
  g.h.step_seconds(0.5);
  // fabs accepts either direction of turning; only the amount in half a second counts.
  EXPECT_GT(std::fabs(turn() - before), 30.f) << "the record turns with the song";
  // The test stops the player itself, so the record has to follow the sound and not the state of
  // the game.
  g.player().stop();
  // One frame passes before the angle is read, so the exact comparison below starts from a record
  // that has already noticed the stop.
  g.h.step();
  const float stopped = turn();
  g.h.step_seconds(0.5);
  EXPECT_EQ(turn(), stopped) << "and stands still without it";
}

TEST(VoraZazer, EveryQuestionShowsTheRightTitleOnceAndNeverFirst) {
  Game g;
  g.play();
  std::vector<int> songs;
  // There are 44 songs, so the 45th question is the first that can show the order starting over.
  // At 0.4 s each, 45 picks take 18 s of the 30.
  for (int q = 0; q < 45; ++q) {
    ASSERT_TRUE(g.player().is_playing()) << "question " << q << ": the clip plays";
    ASSERT_LT(g.player().position(), 0.05) << "question " << q << ": from its beginning";
    songs.push_back(g.playing_song());
    const auto shown = g.options();
    // A set drops duplicates, so equal sizes mean that the titles all differ.
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), shown.size())
        << "question " << q << ": a title stands twice";
    const int right = g.right_button();
    ASSERT_GE(right, 0) << "question " << q << ": the right title is missing";
    EXPECT_NE(right, 0) << "question " << q << ": the right title is on the first button";
    ASSERT_TRUE(g.pick(right));
    g.h.step_seconds(0.4);
  }
  ASSERT_TRUE(g.playing()) << "45 quick picks fit in 30 s";
  EXPECT_EQ(std::set<int>(songs.begin(), songs.begin() + 44).size(), 44u) << "no song repeats before all 44";
  EXPECT_EQ(songs[44], songs[0]) << "then the same order starts over";
}

TEST(VoraZazer, ABotAlwaysRightScoresTheComboUntilTimeIsUp) {
  Game g;
  g.play();
  int right = 0;
  while (g.playing()) {
    // A right title is never on button 0 and a missing one gives -1, so above 0 covers both. With
    // 0.6 s a pick, 30 s leaves room for about 50, well over the 40 asked for below.
    if (g.right_button() > 0 && g.pick(g.right_button())) ++right;
    g.h.step_seconds(0.6);
    ASSERT_LT(right, 100) << "the countdown never ended";
  }
  EXPECT_FALSE(g.player().is_playing()) << "time up stops the song";
  // The results panel follows the end of play by 0.4 s, so it is not looked for at once.
  g.h.step_seconds(0.4);
  ASSERT_TRUE(g.over_shown());
  EXPECT_GT(right, 40);
  // The number of right picks is enough to work out the total, because this bot never breaks its
  // combo.
  EXPECT_EQ(g.h.text("cScore"), composed_key("score: ", testing::run_score(right))) << right << " right picks";
}

TEST(VoraZazer, AWrongPickKeepsTheScoreAndColoursOnlyItsButton) {
  Game g;
  g.play();
  ASSERT_TRUE(g.pick(g.right_button()));
  g.h.step_seconds(0.5);
  const int right = g.right_button();
  // Picks between buttons 1 and 2: if the right title is on 1 the wrong pick is 2, otherwise it is
  // 1.
  const int wrong = right == 1 ? 2 : 1;
  ASSERT_TRUE(g.pick(wrong));
  EXPECT_FALSE(g.player().is_playing()) << "a pick stops the clip";
  EXPECT_EQ(g.h.text("txtScore"), "score: 1") << "a wrong pick scores nothing";
  for (int i = 0; i < kButtons; ++i) {
    // The right button is expected neutral like the other unpicked ones, so a wrong pick does not
    // give the answer away.
    const platform::Color expected = i == wrong ? answer_look::kWrong : answer_look::kNeutral;
    EXPECT_EQ(g.face(i), expected) << "button " << i << (i == right ? " (the right one)" : "");
  }
  ASSERT_TRUE(g.pick(right)) << "the button is still there";
  EXPECT_EQ(g.face(right), answer_look::kNeutral) << "a second tap within 0.4 s is ignored";
  EXPECT_EQ(g.h.text("txtScore"), "score: 1");
  g.h.step_seconds(0.4);
  EXPECT_TRUE(g.player().is_playing()) << "the next song 0.4 s later";
  EXPECT_EQ(g.face(wrong), platform::theme::kCard) << "with fresh buttons";
}

TEST(VoraZazer, NoPickInThirtySecondsGivesNoScore) {
  Game g;
  g.play();
  g.h.step_seconds(30);
  EXPECT_FALSE(g.playing());
  EXPECT_FALSE(g.over_shown()) << "the panel waits 0.4 s";
  g.h.step_seconds(0.4);
  ASSERT_TRUE(g.over_shown());
  EXPECT_EQ(g.h.text("cScore"), "NO SCORE");
  // The default of 0 is also what an absent entry reads as, so this holds when no best was
  // written.
  EXPECT_EQ(g.h.store().get_int("Leaderboard5", 0), 0) << "nothing stored";
}

TEST(VoraZazer, APickWaitingAtTimeUpMakesNoNewQuestion) {
  Game g;
  g.play();
  // The pick comes at 29.8 s, so its next question would be due at about 30.2 s, after the
  // countdown has ended. The point still counts.
  g.h.step_seconds(29.8);
  ASSERT_TRUE(g.pick(g.right_button()));
  g.h.step_seconds(1);
  EXPECT_FALSE(g.player().is_playing()) << "no song after the time is up";
  EXPECT_TRUE(g.over_shown());
  EXPECT_EQ(g.h.text("cScore"), "score: 1");
}

TEST(VoraZazer, PlaysOnWithoutItsSongClips) {
  Game g(/*with_content=*/false);
  g.play();
  for (int q = 0; q < 5; ++q) {
    EXPECT_FALSE(g.player().is_playing()) << "no clip, no sound";
    // Without a clip the song can't be told, so right_button() is no use here; the buttons are
    // simply tapped in turn, right or wrong.
    ASSERT_TRUE(g.pick(q % kButtons)) << "question " << q;
    g.h.step_seconds(0.5);
  }
  // The five picks have used 2.5 s, so another 30 s covers both the rest of the countdown and the
  // 0.4 s before the panel.
  g.h.step_seconds(30);
  EXPECT_TRUE(g.over_shown()) << "the game still ends on the results panel";
}

TEST(VoraZazer, ReplayFromTheResultsPanel) {
  Game g;
  g.play();
  ASSERT_TRUE(g.pick(g.right_button()));
  // 31 s covers the 30 s of play and the 0.4 s wait for the panel.
  g.h.step_seconds(31);
  ASSERT_TRUE(g.over_shown());
  // The path singles out the results card's button, since the pre-game card has a ClickPlay too.
  ASSERT_TRUE(g.h.tap("Card/ClickPlay"));
  g.h.step();
  EXPECT_TRUE(g.playing());
  EXPECT_FALSE(g.over_shown());
  EXPECT_TRUE(g.player().is_playing());
  EXPECT_EQ(g.h.text("txtCount"), "30");
  EXPECT_EQ(g.h.text("txtScore"), "score: 0") << "the last game's score is gone";
}

}  // namespace
}  // namespace velora
