/*
 * Shifts a monster sideways by its own speed times the frame's delta while `movingE` is set, and
 * passes a touch by the object named "Character" to the controller.
 */
#include "games/arcade/ro_dav_ezid/ud_enm.hpp"

#include "games/arcade/ro_dav_ezid/ud_control.hpp"
#include "platform/engine/object.hpp"
#include "platform/world/transform.hpp"

namespace velora {
namespace {
constexpr float kSpeedSpread = 0.2f;
}

void UDEnm::SetUpMove(bool tl, float theSpeed) {
  movingE = true;
  toLeft = tl;
  // A base speed of 3.2 gives a monster between 3.0 and 3.4.
  mSpeed = engine().random().range(theSpeed - kSpeedSpread, theSpeed + kSpeedSpread);
}

void UDEnm::update() {
  if (!movingE) return;
  auto* t = object().get<platform::Transform>();
  if (!t) return;
  const float step = mSpeed * engine().clock().delta();
  t->local_position.x += toLeft ? -step : step;
}

void UDEnm::on_trigger_enter(const platform::Contact2D& contact) {
  if (contact.other_name == "Character" && uControl) uControl->imHit();
}

}  // namespace velora
