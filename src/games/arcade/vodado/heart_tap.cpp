#include "games/arcade/vodado/heart_tap.hpp"

#include "games/arcade/vodado/heart_mem.hpp"
#include "platform/engine/object.hpp"

namespace velora {

// A heart already found shows its marker over its spot, and the marker
// covers the spot: tapping it again finds nothing more.
void HeartTap::on_pointer_down(const platform::PointerEvent&) {
  HeartMem* photo = photo_.get();
  if (!photo) return;
  const size_t at = static_cast<size_t>(position_);
  if (at < photo->myHearts.size()) {
    if (const platform::Object* marker = photo->myHearts[at].get(); marker && marker->active_self()) return;
  }
  photo->HeartClick(position_);
}

}  // namespace velora
