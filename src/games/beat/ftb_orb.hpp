// FTBOrb: one orb of Zivo Ruv Aved, a glowing particle stream around a core
// at the height of its beat. The builder recolours it at every placement.
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/world/particle_effect.hpp"
#include "platform/world/sprite_renderer.hpp"

namespace velora {

class FTBOrb : public platform::Component {
 public:
  platform::Ref<platform::ParticleEffect> myPFX;
  platform::Ref<platform::SpriteRenderer> myCore;

  void ChangeMyColor(platform::Color theCOL);
};

}  // namespace velora
