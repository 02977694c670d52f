/*
 * Gives the particles the new colour and the core either that tint or, on an exact colour match,
 * an untinted picture.
 */
#include "games/beat/ftb_orb.hpp"

namespace velora {

void FTBOrb::ChangeMyColor(platform::Color theCOL) {
  if (myPFX) myPFX->settings.start_color = theCOL;
  platform::SpriteRenderer* core = myCore.get();
  if (!core) return;
  core->color = theCOL;
  for (const Face& face : faces) {
    if (face.color != theCOL || !face.sprite) continue;
    core->sprite = face.sprite;
    core->color = platform::Color::white();
  }
}

}  // namespace velora
