// DuduviRuri played through the headless harness: the dealt board, pairs
// and misses scored through the combo counter, the time bonus, and taps
// that must do nothing.
#include "games/arcade/duduvi_ruri/mm_control.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../arcade_run.hpp"
#include "games/arcade/duduvi_ruri/duduvi_ruri_layout.hpp"
#include "mechanics/score_combo.hpp"
#include "platform/engine/object.hpp"
#include "platform/world/camera.hpp"
#include "platform/world/sprite_renderer.hpp"
#include "platform/world/transform.hpp"

namespace velora {
namespace {
using testing_arcade::ArcadeRun;

// Plays the memory game with knowledge of the deal: sourceImage[k] is the face of card
// flipItems[k], so the helpers can choose a pair or a miss on purpose. The choice is then made
// with a tap at the card's place on the canvas, through the same input path a finger uses.
// start_play comes first, and pick returns once the game takes taps again, so attempts can follow
// one another directly. Scores are read from the combo counter and from the results panel.
struct Memory : ArcadeRun {
  Memory() : ArcadeRun(4, build_duduvi_ruri) {}
  MMControl& control() { return find<MMControl>("MMControl"); }
  // Both conditions are needed: cards must exist, and the pre-game panel must be up before its
  // start button can be tapped.
  bool loaded() {
    return step_until([&] { return !control().flipItems.empty() && h().find("_Pregame")->active_self(); }, 1);
  }
  void start_play() {
    ASSERT_TRUE(loaded()) << "the board is built within a second";
    ASSERT_TRUE(h().tap("clickStart")) << "the start button is shown";
  }
  // Cards stand in world units while taps take canvas units, so the main camera converts. The
  // index must be valid; the search helpers below return -1 when they find nothing.
  platform::Vec2 canvas_of(int card) {
    const auto* cam = platform::Camera::main(engine());
    return cam->world_to_canvas(control().flipItems[card]->get<platform::Transform>()->position().xy());
  }
  // Taps card k and waits until taps are taken again (or the game is over).
  void pick(int card) {
    const platform::Vec2 at = canvas_of(card);
    tap(at.x, at.y);
    // The two frames inside tap() are enough for a turn to begin and clear playing, so this waits
    // for the turn to end. A tap that is ignored leaves playing true and returns at once. The last
    // pair ends the game, which is why the results panel also counts.
    step_until([&] { return control().playing || results_shown(); }, 3);
  }
  // The other card with the same face as card k.
  int partner_of(int card) {
    const auto& faces = control().sourceImage;
    for (int k = 0; k < static_cast<int>(faces.size()); ++k) {
      // Each face is on exactly two cards, so the first other match is the only one.
      if (k != card && faces[k] == faces[card]) return k;
    }
    return -1;
  }
  // A card whose face differs from card k's and that is still on the table.
  int stranger_of(int card) {
    const auto& faces = control().sourceImage;
    for (int k = 0; k < static_cast<int>(faces.size()); ++k) {
      // Faces of removed cards stay in sourceImage, so the card itself must be checked for being
      // on the table.
      if (faces[k] != faces[card] && control().flipItems[k]->active_self()) return k;
    }
    return -1;
  }
  // The first card still on the table.
  int first_left() {
    for (int k = 0; k < 16; ++k) {
      if (control().flipItems[k]->active_self()) return k;
    }
    return -1;
  }
  void find_pair() {
    const int a = first_left();
    pick(a);
    pick(partner_of(a));
  }
  // Needs at least two pairs on the table, because with one pair left there is no stranger to
  // pick.
  void miss() {
    const int a = first_left();
    pick(a);
    pick(stranger_of(a));
  }
};

TEST(DuduviRuri, QuitButtonLeavesWhileThePreGameCardShows) {
  Memory g;
  ASSERT_TRUE(g.step_until([&] { return g.h().find("_Pregame")->active_self(); }, 2)) << "the pre-game card";
  ASSERT_TRUE(g.h().tap("ClickQuit")) << "the quit button is shown";
  g.h().step();
  EXPECT_EQ(g.engine().screen_name(), "Home") << "a tap on quit goes home, not into the card's blocker";
}

TEST(DuduviRuri, BoardDealsEightPhotosTwiceEachOnSixteenCards) {
  Memory g;
  ASSERT_TRUE(g.loaded()) << "the board is built";
  const MMControl& c = g.control();
  ASSERT_EQ(c.flipItems.size(), 16u) << "sixteen cards";
  ASSERT_EQ(c.sourceImage.size(), 16u) << "a face per card";
  // Eight ids with two uses each account for all sixteen faces, so a photo dealt four times cannot
  // hide behind a correct total.
  std::map<uint32_t, int> uses;
  for (const auto& face : c.sourceImage) {
    EXPECT_TRUE(face) << "every face is a member photo";
    ++uses[face.id];
  }
  EXPECT_EQ(uses.size(), 8u) << "eight different photos";
  for (const auto& [id, n] : uses) EXPECT_EQ(n, 2) << "photo " << id << " is on exactly two cards";
  const platform::Object* board = g.h().find("TheBoard");
  ASSERT_NE(board, nullptr) << "the drawn layout is named TheBoard";
  EXPECT_EQ(board->parent(), g.h().find("_PlayLayout")) << "under the play area";
  for (const auto& card : c.flipItems) {
    // defFlip is the picture of the back, so a card showing it has not been turned.
    EXPECT_EQ(card->get<platform::SpriteRenderer>()->sprite, c.defFlip) << card->name() << " starts face down";
  }
  EXPECT_FALSE(g.h().find("_Loading")->active_self()) << "loading panel gone";
}

TEST(DuduviRuri, TimeBonusCountsWholeMillisecondsUnderAMinute) {
  struct Case {
    float seconds;
    int bonus;
  };
  // The bonus is 60000 less the elapsed milliseconds: 20.5 s leaves 60000 - 20500 = 39500. From 60
  // s on it stays at 0, where 75 s would otherwise give -15000.
  for (const Case& c : {Case{0, 60000}, Case{20.5f, 39500}, Case{59.5f, 500}, Case{60, 0}, Case{75, 0}}) {
    EXPECT_EQ(MMControl::TimeBonus(c.seconds), c.bonus) << c.seconds << " s";
  }
}

// Sequences of attempts ('P' a pair, 'M' a miss) and the combo score they earn.
TEST(DuduviRuri, PairsAndMissesScoreThroughTheComboCounter) {
  struct Case {
    std::string attempts;
    int combo;
  };
  // Consecutive pairs earn 2000, 2000, 3000, 3000, 4000, 4000, 4000 and 6000, together 28000. A
  // miss starts the row again: four pairs, a miss and four pairs make 10000 twice. Misses before
  // the first pair cost nothing, and in the last case no row is longer than two, so each pair
  // earns 2000.
  const std::vector<Case> cases = {
      {"PPPPPPPP", 2000 + 2000 + 3000 + 3000 + 4000 + 4000 + 4000 + 6000},
      {"PPPPMPPPP", 2 * (2000 + 2000 + 3000 + 3000)},
      {"MMPPPPPPPP", 28000},
      {"MPMPMPMPMPMPMPP", 8 * 2000},
  };
  for (const Case& c : cases) {
    Memory g;
    g.start_play();
    for (char a : c.attempts) a == 'P' ? g.find_pair() : g.miss();
    ASSERT_TRUE(g.step_until([&] { return g.results_shown(); }, 2)) << c.attempts << ": all pairs end the game";
    EXPECT_EQ(g.control().correctCount, 8) << c.attempts;
    EXPECT_EQ(g.find<ScoreCombo>("_Combo").theScore, c.combo) << c.attempts << ": combo score";
    const int score = g.find<ScoreCombo>("_Combo").theScore;
    const std::string shown = g.h().text("_Over/Card/cScore").value_or("");
    // The number starts after the first space, so "score: 75000" gives 75000.
    const int total = std::stoi(shown.substr(shown.find(' ') + 1));
    // What the panel shows beyond the combo is the time bonus. More than 40000 means that the game
    // took under 20 s of game time.
    EXPECT_GT(total - score, 40000) << c.attempts << ": a quick game earns a time bonus (" << shown << ")";
    EXPECT_LT(total - score, 60000) << c.attempts << ": the bonus is below 60000 (" << shown << ")";
  }
}

TEST(DuduviRuri, MissTurnsBothCardsBackAndKeepsThemOnTheTable) {
  Memory g;
  g.start_play();
  // Both cards are chosen before the first tap, while everything still lies face down.
  const int a = g.first_left(), b = g.stranger_of(a);
  g.pick(a);
  EXPECT_EQ(g.control().flipItems[a]->get<platform::SpriteRenderer>()->sprite, g.control().sourceImage[a])
      << "the first card shows its face";
  g.pick(b);
  for (int k : {a, b}) {
    const platform::Object& card = *g.control().flipItems[k];
    EXPECT_TRUE(card.active_self()) << "a missed card stays";
    EXPECT_EQ(card.get<platform::SpriteRenderer>()->sprite, g.control().defFlip) << "turned face down again";
    EXPECT_NEAR(card.get<platform::Transform>()->local_rotation.y, 0, 1e-3f) << "lying flat";
  }
  EXPECT_EQ(g.control().tapCount, 0) << "a new attempt begins";
}

TEST(DuduviRuri, TapsOnTheTurnedCardOnEmptyTableOrRemovedCardsDoNothing) {
  Memory g;
  g.start_play();
  g.find_pair();
  // pick1 still holds the first card of the pair just found, which gives the index of a removed
  // card.
  const int gone = g.control().pick1;
  ASSERT_FALSE(g.control().flipItems[gone]->active_self()) << "a found pair is removed";
  g.pick(gone);
  EXPECT_EQ(g.control().tapCount, 0) << "a removed card cannot be picked";

  // The wait gives a wrongly accepted tap time to show up in tapCount.
  g.tap(540, 120);  // the table below the board
  g.h().step_seconds(0.3);
  EXPECT_EQ(g.control().tapCount, 0) << "an empty spot finds no card";

  const int a = g.first_left();
  g.pick(a);
  // Holding the finger on the card that is already up repeats taps on it.
  const platform::Vec2 at = g.canvas_of(a);
  g.press(at.x, at.y);
  g.h().step_seconds(1);
  g.release(at.x, at.y);
  g.h().step();
  // The count stays at 1, so the held finger neither completes an attempt nor cancels the one
  // under way.
  EXPECT_EQ(g.control().tapCount, 1) << "taps on the card already turned are ignored";
  EXPECT_TRUE(g.control().playing) << "still waiting for the second card";
  EXPECT_EQ(g.control().correctCount, 1) << "nothing scored";
}

TEST(DuduviRuri, FinishingAfterAMinuteScoresTheComboAlone) {
  Memory g;
  g.start_play();
  for (int i = 0; i < 7; ++i) g.find_pair();
  // Waiting uses up the whole bonus but does not break the row: the eighth pair still earns its
  // 6000, for 28000 in all.
  g.h().step_seconds(61);
  g.find_pair();
  ASSERT_TRUE(g.step_until([&] { return g.results_shown(); }, 2)) << "the last pair ends the game";
  EXPECT_EQ(g.h().text("_Over/Card/cScore"), "score: 28000") << "no time bonus after 60 s";
}

TEST(DuduviRuri, FlipTurnsTheCardEdgeOnThenBackWithItsFace) {
  Memory g;
  g.start_play();
  const int a = g.first_left();
  const platform::Vec2 at = g.canvas_of(a);
  // A plain tap is used because pick would wait until the turn is over, and the middle of the turn
  // is what matters here.
  g.tap(at.x, at.y);
  const platform::Object& card = *g.control().flipItems[a];
  // The tap has already spent two frames, about 0.017 s, so this looks at about 0.18 s, just
  // before the card is edge on.
  g.h().step_seconds(0.16);
  EXPECT_LT(card.get<platform::Transform>()->local_rotation.y, -80) << "nearly edge on shortly before 0.2 s";
  EXPECT_EQ(card.get<platform::SpriteRenderer>()->sprite, g.control().defFlip) << "the back until edge on";
  EXPECT_FALSE(g.control().playing) << "no taps while turning";
  // This brings the total to about 0.43 s, when the second half of the turn is over as well.
  g.h().step_seconds(0.25);
  EXPECT_EQ(card.get<platform::SpriteRenderer>()->sprite, g.control().sourceImage[a]) << "then the face";
  EXPECT_TRUE(g.control().playing) << "taps again once the face is up";
}

}  // namespace
}  // namespace velora
