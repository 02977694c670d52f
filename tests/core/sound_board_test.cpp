// The table from the game's events to the generated sound effects, against
// the effects the content holds, and the board that plays them.
#include "core/sound_board.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/engine/object.hpp"
#include "platform/ui/layout.hpp"
#include "support/harness.hpp"

namespace velora {
namespace {

// The two string literals join at compile time, so the macro must itself expand to a quoted path.
const std::filesystem::path kContent = VELORA_TEST_BIN_DIR "/content";

TEST(SoundBoard, EveryEffectTheContentHoldsIsPlayedByAnEvent) {
  std::set<std::string> effects;
  // A missing folder makes the iterator throw, which fails the test. The stem of button.wav is
  // "button", the same form the table's rows use.
  for (const auto& entry : std::filesystem::directory_iterator(kContent / "Sfx")) {
    if (entry.path().extension() == ".wav") effects.insert(entry.path().stem().string());
  }
  // With no effects the next loop would check nothing and pass, so an empty folder stops the test
  // here.
  ASSERT_FALSE(effects.empty()) << "the content holds sound effects";
  std::set<std::string> played;
  for (const SoundCue& row : sound_table()) played.insert(std::string(row.effect));
  for (const std::string& effect : effects) {
    EXPECT_TRUE(played.contains(effect)) << "Sfx/" << effect << " is made but no event plays it";
  }
  // The reverse check catches a row whose name has no file. Rows that share an effect count once,
  // as the names are in a set.
  for (const std::string& effect : played) {
    EXPECT_TRUE(effects.contains(effect)) << "an event plays Sfx/" << effect << ", which the content lacks";
  }
  // A cue's numeric value doubles as its row index, so rows must stay in the order of the enum,
  // without gaps.
  for (size_t i = 0; i < sound_table().size(); ++i) {
    EXPECT_EQ(static_cast<size_t>(sound_table()[i].cue), i) << "row " << i << " is found by its cue";
  }
}

TEST(SoundBoard, EveryPressOfAButtonSoundsOnItsFrame) {
  int clicks = 0;
  platform::Harness h({.screens =
                           [&clicks](platform::ScreenTable& t) {
                             t.add("Buttons", [&clicks](platform::Engine& e) {
                               platform::Object& canvas = platform::ui::canvas(e, "Canvas");
                               platform::ui::button(canvas, "Press", platform::Place::center({0, 0}, {400, 200}),
                                                    "Press", [&clicks] { ++clicks; });
                             });
                           },
                       .content = kContent});
  SoundBoard& board = h.engine().system<SoundBoard>();
  board.prepare();
  h.start("Buttons");
  h.step();
  const platform::AudioSource* press = board.source(Cue::Button);
  ASSERT_NE(press, nullptr);
  EXPECT_EQ(press->clip(), h.resources().audio("Sfx/button")) << "each effect is on its source from the start";
  // Silence before the tap means the playing state seen below comes from the press.
  EXPECT_FALSE(press->is_playing());
  ASSERT_TRUE(h.tap("Press"));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(press->is_playing()) << "the press sounds on the frame of the click";
  // Starting the same screen again replaces its objects. An unchanged pointer shows that the
  // source does not belong to the screen.
  h.start("Buttons");
  h.step();
  EXPECT_EQ(board.source(Cue::Button), press) << "the board outlives the screen";
}

}  // namespace
}  // namespace velora
