// HeartTap: the tap area of one heart position on Vodado's play photo. It
// answers on the press, not the release, so quick taps never feel late.
#pragma once

#include "platform/ui/pointer.hpp"

namespace velora {

class HeartMem;

class HeartTap : public platform::PointerTarget {
 public:
  HeartTap(platform::Ref<HeartMem> photo, int position) : photo_(photo), position_(position) {}
  void on_pointer_down(const platform::PointerEvent&) override;

 private:
  platform::Ref<HeartMem> photo_;
  int position_;
};

}  // namespace velora
