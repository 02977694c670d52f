// Slider: a value between min and max, set by pressing or dragging along it.
//
// Its object is the track (an Image); `fill` (optional) shows the share
// reached as a horizontal fill, `bar` (optional) as a bar stretched from the
// track's left end to the value (so a rounded bar keeps both round ends), and
// `handle` (optional, the knob) rides on the value.
#pragma once

#include <functional>

#include "platform/ui/graphic.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora::platform {

class Slider : public PointerTarget {
 public:
  float min = 0, max = 1;
  bool whole_numbers = false;
  bool interactable = true;
  Ref<Image> fill;
  Ref<RectTransform> bar;
  Ref<RectTransform> handle;
  std::function<void(float)> on_change;

  float value() const { return value_; }
  // Clamps (and rounds, for whole numbers); tells on_change when it changed.
  void set_value(float v);

  void on_pointer_down(const PointerEvent& e) override { follow(e.position); }
  void on_pointer_drag(const PointerEvent& e) override { follow(e.position); }
  bool wants_drag() const override { return true; }

 protected:
  void late_update() override;

 private:
  void follow(Vec2 canvas);
  float value_ = 0;
};

}  // namespace velora::platform
