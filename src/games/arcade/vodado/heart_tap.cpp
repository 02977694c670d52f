/*
 * Passes a press to the photo, with the position this tap area was built for.
 */
#include "games/arcade/vodado/heart_tap.hpp"

#include "games/arcade/vodado/heart_mem.hpp"

namespace velora {

void HeartTap::on_pointer_down(const platform::PointerEvent&) {
  if (HeartMem* photo = photo_.get()) photo->HeartClick(position_);
}

}  // namespace velora
