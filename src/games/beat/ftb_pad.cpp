/*
 * Hands the catcher the time of the press itself, for its judgement.
 */
#include "games/beat/ftb_pad.hpp"

#include "games/beat/ftb_catcher.hpp"

namespace velora {

void FTBPad::on_pointer_down(const platform::PointerEvent& e) {
  if (FTBCatcher* catcher = myCatcher.get()) catcher->TapOnMe(e.timestamp);
}

}  // namespace velora
