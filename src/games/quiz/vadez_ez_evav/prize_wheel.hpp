// PrizeWheel: a wheel of equal slices that the player spins, and that
// reports the reward of the slice it stops on.
//
// Put it on the wheel's picture: it turns its own RectTransform (z, degrees,
// counter-clockwise). A flick (a drag released while moving) spins it at the
// finger's speed; a tap or a slow release spins it at a random speed. The
// spin slows down as a real wheel does, through a constant friction plus a
// drag proportional to its speed, and when it stands still the slice under
// the pointer at the top reports its seconds through on_stop.
//
// One spin per showing: a spin asked for while one runs, or after the wheel
// has stopped, is ignored until the wheel is shown again (on_enable).
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/graphic.hpp"
#include "platform/ui/pointer.hpp"

namespace velora {

class PrizeWheel : public platform::PointerTarget {
 public:
  // Seconds won on each slice; slice 0 stands under the pointer at rest and
  // the others follow clockwise.
  std::vector<int> slice_seconds;
  std::function<void(int seconds)> on_stop;
  // Optional: shows "+N s" once the wheel has stopped.
  platform::Ref<platform::Text> prize_label;

  // Degrees a second.
  static constexpr float kFriction = 60;      // constant slow-down, degrees/s²
  static constexpr float kDrag = 0.45f;       // slow-down per degree/s of speed, 1/s
  static constexpr float kTapSpeedMin = 720;  // a tap's random speed
  static constexpr float kTapSpeedMax = 1200;
  static constexpr float kFlickSpeedMin = 240;  // slower releases count as taps
  static constexpr float kFlickSpeedMax = 2400;
  static constexpr double kFlickMemory = 0.1;  // seconds a drag's speed counts after it stops

  // The slice under the pointer when the wheel is turned `degrees`
  // counter-clockwise from rest, for `slices` equal slices.
  static int slice_at(float degrees, int slices);

  // Starts a spin (positive: counter-clockwise); false when ignored.
  bool spin(float degrees_per_second);
  bool spinning() const { return speed_ != 0; }
  bool can_spin() const { return armed_ && !spinning(); }
  float angle() const;
  // Seconds of the slice under the pointer now.
  int seconds_here() const;

  void on_pointer_down(const platform::PointerEvent& e) override;
  void on_pointer_drag(const platform::PointerEvent& e) override;
  void on_pointer_up(const platform::PointerEvent& e, bool inside) override;
  bool wants_drag() const override { return true; }

 protected:
  void update() override;
  void on_enable() override;

 private:
  float pointer_angle(platform::Vec2 canvas) const;
  void set_angle(float degrees);
  void stop_here();

  float speed_ = 0;  // degrees a second, signed
  bool armed_ = true;
  bool grabbed_ = false;
  float grab_pointer_ = 0, grab_wheel_ = 0;  // angles at the press
  float last_pointer_ = 0;                   // unwrapped pointer angle of the last sample
  double last_time_ = 0;
  float flick_speed_ = 0;
};

}  // namespace velora
