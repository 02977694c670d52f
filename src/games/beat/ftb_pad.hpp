// FTBPad: the touch area of one lane. Every finger that goes down on it taps
// its catcher, so pads pressed together each judge their own lane.
#pragma once

#include "platform/ui/pointer.hpp"

namespace velora {

class FTBCatcher;

class FTBPad : public platform::PointerTarget {
 public:
  platform::Ref<FTBCatcher> myCatcher;

  void on_pointer_down(const platform::PointerEvent& e) override;
};

}  // namespace velora
