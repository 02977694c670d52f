/*
 * Holds bring-ups back until the kit initialises, then runs them in the order they were
 * registered.
 */
#include "platform/services/services_kit.hpp"

#include <spdlog/spdlog.h>

namespace velora::platform {

void ServicesKit::initialise() {
  if (initialised_) return;
  // Set before the loop, so a bring-up registered by another runs at once instead of growing the
  // list being iterated.
  initialised_ = true;
  for (const auto& bring_up : bring_ups_) bring_up();
  bring_ups_.clear();
  spdlog::info("services kit: initialised");
}

void ServicesKit::when_initialised(std::function<void()> bring_up) {
  if (initialised_) {
    bring_up();
  } else {
    bring_ups_.push_back(std::move(bring_up));
  }
}

}  // namespace velora::platform
