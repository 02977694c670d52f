// MMCardTurn: shows a card's turn about the vertical axis. World sprites
// are drawn flat whatever their y rotation, so the card's drawn width is
// squeezed by |cos y| of its Transform: edge on at ±90°, whole at 0°. The
// collider keeps the card's full size.
#pragma once

#include "platform/engine/engine.hpp"

namespace velora {

class MMCardTurn : public platform::Component {
 public:
  float width = 1;  // the card's drawn width when flat, world units

 protected:
  void late_update() override;
};

}  // namespace velora
