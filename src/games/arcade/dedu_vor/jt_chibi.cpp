/*
 * Draws the climber's picture when it is enabled and passes block hits on to JTControl::failCatch,
 * which ignores them outside play, so no state check is needed here.
 */
#include "games/arcade/dedu_vor/jt_chibi.hpp"

#include "games/arcade/dedu_vor/jt_control.hpp"
#include "platform/world/sprite_renderer.hpp"

namespace velora {

void JTChibi::on_enable() {
  if (!realAva || mbimg.empty()) return;
  if (auto* sprite = object().get<platform::SpriteRenderer>()) {
    sprite->sprite = mbimg[static_cast<size_t>(engine().random().range(0, static_cast<int>(mbimg.size())))];
  }
}

void JTChibi::on_trigger_enter(const platform::Contact2D& contact) {
  if (contact.other_name == blName && jControl) jControl->failCatch();
}

}  // namespace velora
