// UDEnm: one monster of Ro dav Ezid. It crosses its lane sideways at its
// own speed while `movingE` is set, and ends the game when it touches the
// character.
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/physics/contact.hpp"

namespace velora {

class UDControl;

class UDEnm : public platform::Component, public platform::ContactReceiver {
 public:
  platform::Ref<UDControl> uControl;
  bool movingE = false;
  bool toLeft = true;
  float mSpeed = 0;  // units per second

  // Starts it moving towards the left (tl) or the right, at theSpeed ± 0.2.
  void SetUpMove(bool tl, float theSpeed);
  void on_trigger_enter(const platform::Contact2D& contact) override;

 protected:
  void update() override;
};

}  // namespace velora
