// MMCardTurn: shows a card's turn about the vertical axis. World sprites
// are drawn flat whatever their y rotation, so the card's drawn width is
// squeezed by |cos y| of its Transform: edge on at ±90°, whole at 0°, and so
// is the white mount under it. Face up (any picture but the back), the photo
// sits inside the mount as the back's art sits inside its own white edge.
// The collider keeps the card's full size.
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/resources/resources.hpp"
#include "platform/world/sprite_renderer.hpp"

namespace velora {

class MMCardTurn : public platform::Component {
 public:
  float width = 1;  // the card's drawn width when flat, world units
  platform::ImageAsset back;
  float face_share = 0.86f;  // of the card, for a photo face up
  platform::Ref<platform::SpriteRenderer> mount;

 protected:
  void late_update() override;
};

}  // namespace velora
