// Canvas: the root of a screen-space UI tree, drawn over the world.
//
// Canvases draw in ascending sort_order (equal orders in hierarchy order);
// alerts and advert overlays use high orders to stay above every screen.
// Everything under a canvas is laid out in the 1080×1920 reference canvas,
// scaled to fit the 9:16 game viewport of the window.
#pragma once

#include "platform/engine/component.hpp"

namespace velora::platform {

class Canvas : public Component {
 public:
  explicit Canvas(int sort_order = 0) : sort_order(sort_order) {}
  int sort_order = 0;
};

// Draws the children of its object only inside its rectangle.
class Mask : public Component {};

}  // namespace velora::platform
