// UDTrigger: a trigger area of Ro dav Ezid. On the coin it reports the
// character's touch to the controller; on the Respawn areas beyond the
// monsters' entry points it hides whatever crosses into it, which sends a
// monster that has crossed the field back to the pool.
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/physics/contact.hpp"

namespace velora {

class UDControl;

enum class MyType { Coin = 0, Respawn = 1 };

class UDTrigger : public platform::Component, public platform::ContactReceiver {
 public:
  MyType mType = MyType::Coin;
  platform::Ref<UDControl> uControl;

  void on_trigger_enter(const platform::Contact2D& contact) override;
};

}  // namespace velora
