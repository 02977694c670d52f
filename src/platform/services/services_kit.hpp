// The mobile-services kit: the one switch that brings the services up.
//
//   auto& kit = engine.system<ServicesKit>();
//   if (!kit.is_initialised()) kit.initialise();
//
// On this desktop build the kit's game services are the local leaderboards
// (leaderboards.hpp); initialising opens their file in the data folder. It
// completes at once, in a window as headless: there is no account to sign in
// to. A second initialise() does nothing.
#pragma once

#include "platform/engine/engine.hpp"

namespace velora::platform {

class ServicesKit : public EngineSystem {
 public:
  explicit ServicesKit(Engine& engine) : engine_(engine) {}

  void initialise();
  bool is_initialised() const { return initialised_; }

 private:
  Engine& engine_;
  bool initialised_ = false;
};

}  // namespace velora::platform
