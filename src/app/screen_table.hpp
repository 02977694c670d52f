// The screen table is the manifest of the program: every screen, by name, in
// the order that numbers them ("Home" is 0, then GM0…GM11, then "Multi").
#pragma once

#include <optional>
#include <string_view>

#include "platform/engine/screens.hpp"

namespace velora::app {

void register_screens(platform::ScreenTable& table);
// The same screens as the program shows them: each comes in through a
// ScreenFade (tests build the plain ones, to tap from their first frame).
void register_faded_screens(platform::ScreenTable& table);

// The game number of a game's screen ("GM7" → 7), for a run that starts on it
// as if the hub had picked it; nullopt for every other screen.
std::optional<int> game_of_screen(std::string_view screen);

}  // namespace velora::app
