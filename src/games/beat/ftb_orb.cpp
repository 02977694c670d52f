/*
 * Gives the particles and the core one colour, skipping either if unset.
 */
#include "games/beat/ftb_orb.hpp"

namespace velora {

void FTBOrb::ChangeMyColor(platform::Color theCOL) {
  if (myPFX) myPFX->settings.start_color = theCOL;
  if (myCore) myCore->color = theCOL;
}

}  // namespace velora
