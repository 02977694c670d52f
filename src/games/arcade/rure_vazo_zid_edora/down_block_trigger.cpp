/*
 * Reports a block's first collision and draws by chance whether its plus shows; `_Counted` stays
 * set until the controller places the block again.
 */
#include "games/arcade/rure_vazo_zid_edora/down_block_trigger.hpp"

#include "games/arcade/rure_vazo_zid_edora/down_control.hpp"

namespace velora {

void DownBlockTrigger::ShouldIHavePlus(int percent) {
  bool show = false;
  // With 20 percent, the draws 0 to 19 show it.
  if (percent > 0) show = engine().random().range(0, 100) < percent;
  if (myPlus) myPlus->set_active(show);
}

void DownBlockTrigger::on_collision_enter(const platform::Contact2D& contact) {
  if (_Counted) return;
  if (contact.other_name == "Character" && dControl) dControl->OneMoreBlockMeet();
  _Counted = true;
}

}  // namespace velora
