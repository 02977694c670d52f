// Zuvev Araririz through the headless harness: the three-song mix, picking
// and submitting, the reveal's timing, scoring and hearts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "app/screen_table.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "games/quiz/zuvev_araririz/cocktail.hpp"
#include "platform/audio/audio_source.hpp"
#include "support/harness.hpp"

namespace velora {
namespace {

// Fixture for one run of the game: the constructor starts the screen and steps one frame, so a
// test begins just before ClickPlay is tapped. The content path is a parameter so that a test can
// point the harness at a folder without songs.
struct Screen {
  explicit Screen(std::filesystem::path content = VELORA_TEST_BIN_DIR "/content")
      : h({.screens = app::register_screens, .content = std::move(content)}) {
    // Set before the screen starts, so that code reading the current game while starting up
    // already finds 7.
    MyCommon::playingGame = 7;
    h.start("GM7");
    h.step();
  }
  // Looks the component up on each call and dereferences it unchecked, so it may be used only
  // while the GM7 screen is loaded.
  Cocktail& game() { return *h.find("GM7")->get<Cocktail>(); }
  // False covers both a missing object and one hidden by itself or by a parent, so an EXPECT_FALSE
  // on it does not prove that the object exists.
  bool active(std::string_view name) {
    platform::Object* o = h.find(name);
    return o && o->active_in_hierarchy();
  }
  // The limit is in seconds at 120 frames a second: a limit of 1 allows at most 120 steps. Running
  // out of frames is silent, so the caller has to check the state it waited for.
  void step_until_active(std::string_view name, double limit) {
    for (int frame = 0; frame < limit * 120 && !active(name); ++frame) h.step();
  }
  // Walks the options upwards, so the result is in ascending order; LastHeartEndsTheRevealAtOnce
  // relies on that when it takes back() as the last one revealed.
  std::vector<int> wrong_options() {
    std::vector<int> out;
    for (int i = 0; i < Cocktail::kOptions; ++i) {
      if (!Cocktail::aCorrectSong(i, game().playing_options())) out.push_back(i);
    }
    return out;
  }
  // Picks `right` playing options and 3 − right others.
  void pick(int right) {
    const auto& playing = game().playing_options();
    const std::vector<int> others = wrong_options();
    for (int k = 0; k < 3; ++k) {
      // With right = 2, k = 0 and 1 take playing[0] and playing[1], and k = 2 takes others[0]. The
      // index k - right stays in range for right from 0 to 3.
      const int option = k < right ? playing[static_cast<size_t>(k)] : others[static_cast<size_t>(k - right)];
      // A failed ASSERT here leaves only pick(), not the calling test, which goes on to submit
      // with fewer picks.
      ASSERT_TRUE(h.tap(composed_key("_OBack", option))) << "option " << option;
    }
  }
  platform::Harness h;
};

TEST(ZuvevAraririz, ThreeSongsPlayMixedUnderSixOptions) {
  Screen s;
  ASSERT_TRUE(s.h.tap("ClickPlay"));
  EXPECT_FALSE(s.active("_QuizArea")) << "the round sets up for 0.5 s";
  s.step_until_active("_QuizArea", 1);
  // The window runs from about 0.508 s to 0.542 s: 0.525 s with two frames either way.
  EXPECT_NEAR(s.h.engine().clock().time(), 0.5 + 3.0 / 120, 2.0 / 120) << "0.5 s, then one end of frame";

  const auto& songs = s.game().option_songs();
  ASSERT_EQ(songs.size(), 6u);
  EXPECT_EQ(std::set<int>(songs.begin(), songs.end()).size(), 6u) << "six different songs";
  std::set<int> playing_songs;
  for (int k = 0; k < 3; ++k) {
    platform::AudioSource* p = s.game().player(k);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->is_playing()) << "source " << k << " plays";
    EXPECT_FLOAT_EQ(p->volume(), Cocktail::kMixVolume) << "at the mix volume";
    EXPECT_LT(p->position(), 0.05) << "from the start, together";
    // Two index spaces meet here: playing_options() holds option numbers from 0 to 5, and
    // option_songs() turns an option number into a song number, which in turn indexes SongList.
    const int option = s.game().playing_options()[static_cast<size_t>(k)];
    playing_songs.insert(songs[static_cast<size_t>(option)]);
    EXPECT_EQ(s.h.text(composed_key("_OName", option)),
              std::string(MyCommon::SongList[songs[static_cast<size_t>(option)]]));
  }
  // Works back from the clips the sources really hold to song numbers, by comparing with all 44
  // songs. Sets are compared because the order of the sources need not follow the order of the
  // options.
  std::set<int> heard;
  for (int k = 0; k < 3; ++k) {
    for (int song = 0; song < 44; ++song) {
      if (s.game().player(k)->clip() == MyUtils::ASongFromResource(song)) heard.insert(song);
    }
  }
  EXPECT_EQ(heard, playing_songs) << "the playing options are the songs in the mix";
  EXPECT_TRUE(std::is_sorted(s.game().playing_options().begin(), s.game().playing_options().end()));
  EXPECT_TRUE(s.active("_STPlay")) << "play-again offered while picking";
}

TEST(ZuvevAraririz, SubmitIsOfferedOnlyWithThreePicks) {
  Screen s;
  s.h.tap("ClickPlay");
  s.step_until_active("_QuizArea", 1);
  // Fixed options will do here, right or wrong, because submit depends on the number of picks
  // alone.
  s.h.tap("_OBack0");
  s.h.tap("_OBack1");
  EXPECT_FALSE(s.active("_STSubmit")) << "two picks are not enough";
  s.h.tap("_OBack2");
  EXPECT_TRUE(s.active("_STSubmit")) << "submit comes with the third pick";
  EXPECT_FALSE(s.active("_STPlay"));
  s.h.tap("_OBack3");
  EXPECT_FALSE(s.h.find("_OBack3")->get<platform::Image>()->color == s.game()._CLForBack[1])
      << "a fourth pick is ignored";
  // This also shows that the fourth tap was not counted: four picks less one would leave three,
  // and submit would stay.
  s.h.tap("_OBack1");
  EXPECT_FALSE(s.active("_STSubmit")) << "unpicking takes submit away";
  EXPECT_TRUE(s.active("_STPlay")) << "and offers the mix again";
  EXPECT_EQ(s.h.find("_OBack1")->get<platform::Image>()->color, s.game()._CLForBack[0]) << "back to normal";
}

// Follows the reveal option by option on a fixed timetable: half a second after submit, then 2 s
// for a right option and 1 s for an unpicked wrong one.
TEST(ZuvevAraririz, RevealPlaysEachRightSongAloneForTwoSeconds) {
  Screen s;
  s.h.tap("ClickPlay");
  s.step_until_active("_QuizArea", 1);
  s.pick(3);
  ASSERT_TRUE(s.h.tap("_STSubmit"));
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(s.game().player(k)->is_playing()) << "submit stops the mix";
  EXPECT_TRUE(s.active("_STCheck")) << "checking shown";
  s.h.step_seconds(0.5);
  const std::vector<int> songs = s.game().option_songs();
  for (int i = 0; i < Cocktail::kOptions; ++i) {
    // One frame lets the reveal move on to option i; the rest of its time is stepped below less
    // that 1/120 s, so the loop stays on the option boundaries without drifting.
    s.h.step();
    const bool right = Cocktail::aCorrectSong(i, s.game().playing_options());
    EXPECT_EQ(s.h.find("_CheckSign")->get<platform::RectTransform>()->anchored_position, s.game().pForCheck[i])
        << "the check sign stands on option " << i;
    platform::AudioSource* solo = s.game().player(0);
    if (right) {
      EXPECT_TRUE(solo->is_playing()) << "option " << i << "'s song plays";
      EXPECT_EQ(solo->clip(), MyUtils::ASongFromResource(songs[static_cast<size_t>(i)])) << "alone, on source 0";
      EXPECT_TRUE(s.active(composed_key("_OCorrect", i))) << "a right pick is marked";
      s.h.step_seconds(2.0 - 1.0 / 120);
    } else {
      EXPECT_FALSE(solo->is_playing()) << "an unpicked wrong option makes no sound";
      s.h.step_seconds(1.0 - 1.0 / 120);
    }
  }
  EXPECT_EQ(s.game().score(), 3) << "three right picks";
  EXPECT_EQ(s.game().lives(), 3) << "no heart lost";
  EXPECT_EQ(s.h.text("scoreText"), "3");
  s.step_until_active("_STPlay", 1);
  EXPECT_TRUE(s.active("_QuizArea")) << "a new round after the sixth option";
}

TEST(ZuvevAraririz, ScoreAndHeartsForATableOfPicks) {
  struct Case {
    int right_picks;
    int score, lives;
    bool over;
  };
  // Three hearts: every wrong pick costs one, the third ends the game.
  for (const Case c : {Case{3, 3, 3, false}, Case{2, 2, 2, false}, Case{1, 1, 1, false}, Case{0, 0, 0, true}}) {
    // A new screen for each row, so score and hearts start afresh.
    Screen s;
    s.h.tap("ClickPlay");
    s.step_until_active("_QuizArea", 1);
    s.pick(c.right_picks);
    ASSERT_TRUE(s.h.tap("_STSubmit"));
    // The whole reveal, and the half second before the results panel.
    s.h.step_seconds(0.5 + 3 * 2.0 + 3 * 1.0 + 0.6);
    EXPECT_EQ(s.game().score(), c.score) << c.right_picks << " right picks";
    EXPECT_EQ(s.game().lives(), c.lives) << c.right_picks << " right picks";
    for (int i = 0; i < 3; ++i) {
      const platform::Color heart = s.h.find(composed_key("_Hearts", i))->get<platform::Image>()->color;
      // Hearts dim from the highest index down: with two lives left, hearts 0 and 1 keep full
      // alpha and heart 2 drops to 0.3.
      EXPECT_FLOAT_EQ(heart.a, i < c.lives ? 1.f : 0.3f) << "heart " << i << " shows the lives left";
    }
    // The 10.1 s stepped above cover the slowest ending. If option 5 is the last wrong one, it is
    // reached after 0.5 + 3 * 2 + 2 * 1 = 8.5 s, and the results follow 1.5 s later, at 10 s.
    EXPECT_EQ(s.active("_Over"), c.over) << "the results panel only once the hearts are gone";
    if (c.over) {
      EXPECT_EQ(s.h.text("cScore"), "NO SCORE") << "no right pick";
    }
  }
}

TEST(ZuvevAraririz, LastHeartEndsTheRevealAtOnce) {
  Screen s;
  s.h.tap("ClickPlay");
  s.step_until_active("_QuizArea", 1);
  s.pick(0);
  s.h.tap("_STSubmit");
  // pick(0) tapped all three wrong options, so the last of them is the pick that takes the third
  // heart.
  const std::vector<int> others = s.wrong_options();
  // The reveal reaches the last wrong option after 0.5 s and 2 s per right option before it.
  double reach = 0.5;
  // With options 0, 2 and 5 playing, the wrong ones are 1, 3 and 4. Options 0 to 3 then take 2 + 1
  // + 2 + 1 = 6 s, and option 4 is reached at 6.5 s.
  for (int i = 0; i < others.back(); ++i) reach += Cocktail::aCorrectSong(i, s.game().playing_options()) ? 2.0 : 1.0;
  // The extra 0.02 s is a little over two frames, enough to be past the change of option; the same
  // margin carries through the two waits below.
  s.h.step_seconds(reach + 0.02);
  EXPECT_EQ(s.game().lives(), 0) << "the third wrong pick takes the last heart";
  s.h.step_seconds(1.0);
  EXPECT_FALSE(s.active("_PlayUI")) << "the play area goes after 1 s";
  EXPECT_FALSE(s.active("_Over"));
  s.h.step_seconds(0.5);
  EXPECT_TRUE(s.active("_Over")) << "results 0.5 s later";
  EXPECT_EQ(s.h.text("cScore"), "NO SCORE");
}

TEST(ZuvevAraririz, WithoutContentTheRoundGoesOnSilent) {
  // The test never creates this folder, so no song can be loaded from it.
  Screen s(std::filesystem::path(::testing::TempDir()) / "cocktail_no_content");
  ASSERT_TRUE(s.h.tap("ClickPlay"));
  s.step_until_active("_QuizArea", 1);
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(s.game().player(k)->is_playing()) << "no clips, no mix";
  s.pick(2);
  ASSERT_TRUE(s.h.tap("_STSubmit"));
  // Longer than the 9.5 s a full reveal takes with sound: 0.5 + 3 * 2 + 3 * 1.
  s.h.step_seconds(10);
  EXPECT_EQ(s.game().score(), 2) << "the reveal scores as ever";
  EXPECT_EQ(s.game().lives(), 2);
}

}  // namespace
}  // namespace velora
