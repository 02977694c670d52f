/*
 * Hands a block that enters the bar back to the controller, which puts it at the next position of
 * the column.
 */
#include "games/arcade/rure_vazo_zid_edora/down_block_bar.hpp"

#include "games/arcade/rure_vazo_zid_edora/down_control.hpp"
#include "platform/engine/object.hpp"
#include "platform/physics/collider2d.hpp"

namespace velora {

void DownBlockBar::on_trigger_enter(const platform::Contact2D& contact) {
  if (contact.other_name != "Block" || !dControl || !contact.other) return;
  dControl->PosiThisBlock(contact.other->object());
}

}  // namespace velora
