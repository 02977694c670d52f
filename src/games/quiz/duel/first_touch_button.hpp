// FirstTouchButton: an answer button for a race, which answers at the
// touch (the press), not at the release, so the quicker finger wins.
//
// Presses are delivered in the order of their input events, so when two
// fingers land in the same frame the earlier event answers first. Each
// finger of a touch screen is its own pointer: two players can press at once.
#pragma once

#include <functional>

#include "platform/ui/pointer.hpp"

namespace velora {

class FirstTouchButton : public platform::PointerTarget {
 public:
  explicit FirstTouchButton(std::function<void()> on_touch = {}) : on_touch(std::move(on_touch)) {}
  std::function<void()> on_touch;

  void on_pointer_down(const platform::PointerEvent&) override {
    if (on_touch) on_touch();
  }
};

}  // namespace velora
