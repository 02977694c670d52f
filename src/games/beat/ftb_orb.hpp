// FTBOrb: one orb of Zivo Ruv Aved, a glowing particle stream around a core
// at the height of its beat. The builder recolours it at every placement;
// a colour that has a picture of its own (`faces`) shows that picture as the
// core, drawn at the size it was painted for, so the orb stays crisp.
#pragma once

#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/world/particle_effect.hpp"
#include "platform/world/sprite_renderer.hpp"

namespace velora {

class FTBOrb : public platform::Component {
 public:
  platform::Ref<platform::ParticleEffect> myPFX;
  platform::Ref<platform::SpriteRenderer> myCore;
  struct Face {
    platform::Color color;
    platform::ImageAsset sprite;
  };
  std::vector<Face> faces;

  void ChangeMyColor(platform::Color theCOL);
};

}  // namespace velora
