// The entrance quiz's panel on the hub: the object "UnlockGame" (always
// shown, it carries the quiz and its sounds) and, under it, the hidden panel
// `myDisplay` with the count, the question and four answer buttons.
#pragma once

#include "platform/engine/engine.hpp"

namespace velora {

class HomeControl;
class UnlockGame;

UnlockGame& build_unlock_game(platform::Object& canvas, HomeControl& hub);

}  // namespace velora
