// The mobile-services kit: the one switch that brings the services up.
//
//   auto& kit = engine.system<ServicesKit>();
//   if (!kit.is_initialised()) kit.initialise();
//
// On this desktop build the kit's game services are the leaderboards, which
// live with the hub (hub/leaderboards.hpp): they ask the kit to bring them up
// (open their file in the data folder) through when_initialised().
// Initialising completes at once, in a window as headless: there is no
// account to sign in to. A second initialise() does nothing.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/engine.hpp"

namespace velora::platform {

class ServicesKit : public EngineSystem {
 public:
  explicit ServicesKit(Engine&) {}

  void initialise();
  bool is_initialised() const { return initialised_; }
  // Runs `bring_up` when the kit initialises, or at once when it already has.
  void when_initialised(std::function<void()> bring_up);

 private:
  bool initialised_ = false;
  std::vector<std::function<void()>> bring_ups_;
};

}  // namespace velora::platform
