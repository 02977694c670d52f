// JTChibi: Dedu Vor's climber. It wears a member picture drawn afresh each
// time it is shown, and tells the controller when its trigger meets a block.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/physics/contact.hpp"
#include "platform/resources/resources.hpp"

namespace velora {

class JTControl;

class JTChibi : public platform::Component, public platform::ContactReceiver {
 public:
  platform::Ref<JTControl> jControl;
  std::string blName = "Block";
  bool realAva = true;
  std::vector<platform::ImageAsset> mbimg;

  void on_trigger_enter(const platform::Contact2D& contact) override;

 protected:
  void on_enable() override;
};

}  // namespace velora
