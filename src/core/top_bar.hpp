// The top bar that frames every game screen: a round home button (or a
// back arrow, on a screen that leads back to a list) at the left, run by Esc
// too; the screen's title in the middle; and a slot at the right for a score
// or a timer. The band is a soft white over the game, so what plays under
// it (orbs, falling blocks) passes behind the controls, not over them.
//
//   TopBar bar = add_top_bar(canvas, {.title = "Vodado", .on_home = quit});
//   control._ScoreTxt = &add_slot_value(bar.slot, "_ScoreTxt", "0");
#pragma once

#include <functional>
#include <string>

#include "platform/ui/button.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/layout.hpp"

namespace velora {

struct TopBarDef {
  std::string title;
  std::function<void()> on_home;
  std::string button_name = "ClickQuit";  // the button carries its handler's name
  std::string title_name = "GameName";
  bool back = false;  // a back arrow instead of the home glyph
};

struct TopBar {
  platform::Object& bar;
  platform::Button& button;
  platform::Text& title;
  platform::Object& slot;  // right end, empty until a screen fills it
};

inline constexpr float kTopBarHeight = 190;  // canvas units

TopBar add_top_bar(platform::Object& parent, const TopBarDef& def);

// A white pill filling the slot with a bold dark value (a score, a clock);
// gives the value's text, named `name`, on the pill's own object (hiding it
// hides the pill).
platform::Text& add_slot_value(platform::Object& slot, std::string name, std::string text);

}  // namespace velora
