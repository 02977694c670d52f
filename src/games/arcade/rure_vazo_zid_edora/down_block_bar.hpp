// DownBlockBar: a trigger area that lies above the view and moves with it;
// a block left behind above the view enters it and is placed again below.
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/physics/contact.hpp"

namespace velora {

class DownControl;

class DownBlockBar : public platform::Component, public platform::ContactReceiver {
 public:
  platform::Ref<DownControl> dControl;

  void on_trigger_enter(const platform::Contact2D& contact) override;
};

}  // namespace velora
