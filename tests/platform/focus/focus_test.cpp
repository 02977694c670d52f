/*
 * Drives the focus system through two tiny screens, a menu and a game whose registration asks for
 * play to pause on focus loss. The tests lose and regain the focus or pause on purpose, step the
 * engine, and then compare the card, the sound and the game clock. Steps between an action and its
 * check matter, since the effects are looked for after frames have run.
 */
#include "platform/focus/focus.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/audio/audio_system.hpp"
#include "platform/engine/object_path.hpp"
#include "support/harness.hpp"

namespace velora::platform {
namespace {

// The order of registration counts: Menu is the first screen, where Home leads, and Game is the
// one load_screen(1) opens.
void register_two(ScreenTable& table) {
  table.add("Menu", [](Engine& e) { e.create("MenuRoot"); });
  table.add(
      "Game", [](Engine& e) { e.create("GameRoot"); }, OnFocusLoss::PausePlay);
}

// A card that was never made and one that is hidden, itself or through a parent, both read as not
// shown.
bool card_shown(Engine& e) {
  Object* card = e.find("_PausedCard");
  return card && card->active_in_hierarchy();
}

TEST(Focus, AGameStopsBehindTheCardAMenuOnlyPausesItsSound) {
  struct Case {
    const char* screen;
    bool card;
  };
  for (const Case c : {Case{"Game", true}, Case{"Menu", false}}) {
    Harness h({.screens = register_two});
    h.start(c.screen);
    h.step(10);
    Engine& e = h.engine();
    auto& focus = e.system<Focus>();
    auto& audio = e.system<AudioSystem>();
    focus.lost();
    h.step(60);
    EXPECT_TRUE(audio.paused()) << c.screen << ": the sound pauses everywhere";
    EXPECT_EQ(card_shown(e), c.card) << c.screen;
    // Sampled after the loss has had 60 steps to take hold. A stopped clock adds nothing at all,
    // so the exact comparison of doubles below is sound.
    const double game_time = e.clock().time();
    h.step(60);
    EXPECT_EQ(e.clock().time() == game_time, c.card) << c.screen << ": only a game's clock stops";

    focus.gained();
    h.step(2);
    // For the game, c.card is true here: its sound stays paused although the focus is back, until
    // Resume is tapped.
    EXPECT_EQ(audio.paused(), c.card) << c.screen << ": the focus alone brings the menu's sound back";
    EXPECT_EQ(card_shown(e), c.card) << c.screen << ": a game waits for the player";
    if (c.card) {
      ASSERT_TRUE(h.tap("_PausedCard/Card/Resume"));
      h.step(2);
      EXPECT_FALSE(card_shown(e));
      EXPECT_FALSE(audio.paused());
      EXPECT_GT(e.clock().time(), game_time) << "the game goes on";
    }
  }
}

// The card's two ways out: Resume goes on where play stood; Home leaves the
// run for the first screen at once, with the clock and the sound running
// again. A pause key brings the same card up on a game, and nothing on a menu.
TEST(Focus, TheCardResumesOrGoesHome) {
  struct Case {
    const char* button;
    const char* screen_after;
  };
  for (const Case c : {Case{"Resume", "Game"}, Case{"Home", "Menu"}}) {
    Harness h({.screens = register_two});
    h.start("Menu");
    h.step(5);
    Engine& e = h.engine();
    auto& focus = e.system<Focus>();
    EXPECT_FALSE(focus.pause_play()) << "a menu has no play to pause";
    EXPECT_FALSE(card_shown(e));
    e.load_screen(1);
    h.step(5);
    ASSERT_TRUE(focus.pause_play()) << "a game pauses on purpose";
    // The second call returns false because play is already paused, so the result tells whether
    // this call did the pausing.
    EXPECT_FALSE(focus.pause_play()) << "and only once";
    h.step(30);
    ASSERT_TRUE(card_shown(e));
    EXPECT_TRUE(e.system<AudioSystem>().paused());
    ASSERT_TRUE(h.tap(std::string("_PausedCard/Card/") + c.button)) << c.button;
    h.step(3);
    EXPECT_EQ(e.screen_name(), c.screen_after) << c.button;
    EXPECT_FALSE(card_shown(e)) << c.button;
    EXPECT_FALSE(focus.play_paused()) << c.button;
    EXPECT_FALSE(e.system<AudioSystem>().paused()) << c.button << ": the sound is back";
    // Read after the tap has been handled, so the later, larger time proves that the clock moves
    // on the screen the button led to.
    const double game_time = e.clock().time();
    h.step(10);
    EXPECT_GT(e.clock().time(), game_time) << c.button << ": the clock runs again";
  }
}

}  // namespace
}  // namespace velora::platform
