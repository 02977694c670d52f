// The screen table is the manifest of the program: every screen, by name, in
// the order that numbers them ("Home" is 0, then GM0…GM11, then "Multi").
#pragma once

#include "platform/engine/screens.hpp"

namespace velora::app {

void register_screens(platform::ScreenTable& table);
// The same screens as the program shows them: each comes in through a
// ScreenFade (tests build the plain ones, to tap from their first frame).
void register_faded_screens(platform::ScreenTable& table);

}  // namespace velora::app
