/*
 * Checks what losing and regaining the focus does to the sound, the clock and the paused card. One
 * scenario runs over two screens that differ in the OnFocusLoss value they are registered with.
 * Each pass builds its own harness and engine, so no pause carries over from one screen to the
 * next.
 */
#include "platform/focus/focus.hpp"

#include <gtest/gtest.h>

#include "platform/audio/audio_system.hpp"
#include "platform/engine/object_path.hpp"
#include "support/harness.hpp"

namespace velora::platform {
namespace {

void register_two(ScreenTable& table) {
  table.add("Menu", [](Engine& e) { e.create("MenuRoot"); });
  table.add(
      "Game", [](Engine& e) { e.create("GameRoot"); }, OnFocusLoss::PausePlay);
}

// A card that was never created counts as not shown, so a screen without one needs no special
// case.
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
    const double game_time = e.clock().time();
    h.step(60);
    // The expected result is the card flag itself: for "Game" the two readings must be equal, for
    // "Menu" they must differ.
    EXPECT_EQ(e.clock().time() == game_time, c.card) << c.screen << ": only a game's clock stops";

    focus.gained();
    h.step(2);
    EXPECT_EQ(audio.paused(), c.card) << c.screen << ": the focus alone brings the menu's sound back";
    EXPECT_EQ(card_shown(e), c.card) << c.screen << ": a game waits for the player";
    if (c.card) {
      ASSERT_TRUE(h.tap("ClickContinue"));
      h.step(2);
      EXPECT_FALSE(card_shown(e));
      EXPECT_FALSE(audio.paused());
      EXPECT_GT(e.clock().time(), game_time) << "the game goes on";
    }
  }
}

}  // namespace
}  // namespace velora::platform
