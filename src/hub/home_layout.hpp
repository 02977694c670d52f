// The hub's screen: its layout, wired to HomeControl and its panels.
//
// From back to front: the sky, the header, the main container with the four
// group cards, the three group containers with their tiles, the entrance-quiz
// invitation (and the locks on the group cards), the footer, the mission
// dialog, the quiz, the consent dialog and the loading panel.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/engine/engine.hpp"

namespace velora {

// Which games stand in which group container, and how each group is shown.
struct HubGroup {
  std::string_view field;  // the container's field name
  std::string_view title, subtitle;
  std::vector<int> games;
};
const std::array<HubGroup, 3>& hub_groups();

void build_home(platform::Engine& engine);

}  // namespace velora
