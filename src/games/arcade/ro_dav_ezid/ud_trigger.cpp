/*
 * Acts on whatever enters the area according to `mType`: a coin reacts to the name "Character"
 * alone, while a respawn area deactivates the owner of the entering collider.
 */
#include "games/arcade/ro_dav_ezid/ud_trigger.hpp"

#include "games/arcade/ro_dav_ezid/ud_control.hpp"
#include "platform/engine/object.hpp"
#include "platform/physics/collider2d.hpp"

namespace velora {

void UDTrigger::on_trigger_enter(const platform::Contact2D& contact) {
  switch (mType) {
    case MyType::Coin:
      if (contact.other_name == "Character" && uControl) uControl->aCoinCollected();
      break;
    case MyType::Respawn:
      if (platform::Collider2D* other = contact.other.get()) other->object().set_active(false);
      break;
  }
}

}  // namespace velora
