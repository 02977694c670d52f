// DownBlockTrigger: on each block of Rure vazo zid edora. The first hit of
// the ball ("Character") since the block was last placed scores; later
// bounces do not. The plus marker is shown by chance deeper down.
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/physics/contact.hpp"

namespace velora {

class DownControl;

class DownBlockTrigger : public platform::Component, public platform::ContactReceiver {
 public:
  platform::Ref<DownControl> dControl;
  bool _Counted = false;
  platform::Ref<platform::Object> myPlus;

  // Shows the plus marker with a chance of `percent` in a hundred.
  void ShouldIHavePlus(int percent);
  void on_collision_enter(const platform::Contact2D& contact) override;
};

}  // namespace velora
