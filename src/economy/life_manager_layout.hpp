// The lives pieces of a screen: a row of five hearts with the countdown to
// the next life, and the no-life dialog ("myDialog") on a canvas of its own
// above the screen. One LifeManager on its own object "lManager", apart from
// the flowers', so a watched video rewards only the keeper that asked for it.
#pragma once

#include "economy/life_manager.hpp"
#include "platform/ui/layout.hpp"

namespace velora {

// `hearts` places the row under `parent`; `game` receives "MakeResumeFromNoLife".
// Call GetTheLives when the screen starts.
LifeManager& add_life_manager(platform::Object& parent, const platform::Place& hearts, FlowerManager& flowers,
                              platform::Object& game);

}  // namespace velora
