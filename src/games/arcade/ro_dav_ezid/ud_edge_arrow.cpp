#include "games/arcade/ro_dav_ezid/ud_edge_arrow.hpp"

#include "platform/engine/object.hpp"

namespace velora {

void UDEdgeArrow::late_update() {
  const platform::Transform* at = character.get();
  const bool shown = at && at->object().active_in_hierarchy();
  // Out of sight once the whole picture has left: its centre a little past the edge.
  constexpr float kPastEdge = 0.4f;
  const float y = at ? at->position().y : 0;
  for (auto [arrow, out] : {std::pair{above.get(), shown && y > viewHalfHeight + kPastEdge},
                            std::pair{below.get(), shown && y < -viewHalfHeight - kPastEdge}}) {
    if (arrow && arrow->active_self() != out) arrow->set_active(out);
  }
}

}  // namespace velora
