/*
 * Squeezes a card's picture and its mount by the card's y rotation, read afresh from the Transform
 * in each late update.
 */
#include "games/arcade/duduvi_ruri/mm_card_turn.hpp"

#include <cmath>
#include <numbers>

#include "platform/engine/object.hpp"
#include "platform/world/sprite_renderer.hpp"
#include "platform/world/transform.hpp"

namespace velora {

void MMCardTurn::late_update() {
  const auto* t = object().get<platform::Transform>();
  auto* sprite = object().get<platform::SpriteRenderer>();
  if (!t || !sprite) return;
  const float squeeze = std::fabs(std::cos(t->local_rotation.y * std::numbers::pi_v<float> / 180.f));
  const float share = sprite->sprite == back ? 1.f : face_share;
  // At 60° the cosine is 0.5, so a 1.05 card's photo is 0.45 wide and 0.90 high.
  sprite->size = {width * share * squeeze, width * share};
  if (platform::SpriteRenderer* under = mount.get()) under->size = {width * squeeze, width};
}

}  // namespace velora
