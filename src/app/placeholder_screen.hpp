// The screen of a game that has not landed yet: it names the screen and the
// game and leads back to the hub (its button ClickQuit, also run by Esc), so
// every tile and group button goes somewhere.
#pragma once

#include "platform/engine/screens.hpp"

namespace velora::app {

// The placeholder of screen "GM" + game.
platform::ScreenBuilder placeholder_screen(int game);

}  // namespace velora::app
