#include "games/quiz/vadez_ez_evav/prize_wheel.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "platform/engine/engine.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora {
namespace {
constexpr float kDegreesPerRadian = 180.f / std::numbers::pi_v<float>;

// The difference b − a brought into −180…180, for angles that wrap.
float wrapped_difference(float a, float b) {
  float d = std::fmod(b - a, 360.f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}
}  // namespace

int PrizeWheel::slice_at(float degrees, int slices) {
  if (slices <= 0) return 0;
  const float width = 360.f / static_cast<float>(slices);
  float turned = std::fmod(degrees, 360.f);
  if (turned < 0) turned += 360;
  // A counter-clockwise turn brings the slices that lie clockwise of the
  // pointer under it; slice 0 is centred on the pointer at rest.
  const int slice = static_cast<int>(std::floor((turned + width / 2) / width));
  return slice % slices;
}

float PrizeWheel::angle() const {
  const auto* rect = object().get<platform::RectTransform>();
  return rect ? rect->rotation.z : 0.f;
}

void PrizeWheel::set_angle(float degrees) {
  if (auto* rect = object().get<platform::RectTransform>()) rect->rotation.z = std::fmod(degrees, 360.f);
}

int PrizeWheel::seconds_here() const {
  if (slice_seconds.empty()) return 0;
  return slice_seconds[static_cast<size_t>(slice_at(angle(), static_cast<int>(slice_seconds.size())))];
}

bool PrizeWheel::spin(float degrees_per_second) {
  if (!can_spin() || !std::isfinite(degrees_per_second) || degrees_per_second == 0) return false;
  speed_ = degrees_per_second;
  armed_ = false;
  grabbed_ = false;
  if (platform::Text* label = prize_label.get()) label->text.clear();
  return true;
}

void PrizeWheel::update() {
  if (speed_ == 0) return;
  const float dt = engine().clock().delta();
  const float magnitude = std::abs(speed_);
  const float slowed = std::max(0.f, magnitude - (kFriction + kDrag * magnitude) * dt);
  // Move by the mean speed over the step, so the stop lands where the curve says.
  const float sign = speed_ > 0 ? 1.f : -1.f;
  set_angle(angle() + sign * 0.5f * (magnitude + slowed) * dt);
  speed_ = sign * slowed;
  if (speed_ == 0) stop_here();
}

void PrizeWheel::stop_here() {
  const int seconds = seconds_here();
  if (platform::Text* label = prize_label.get()) {
    char digits[12];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, seconds);
    label->text = "+" + std::string(digits, end) + " s";
  }
  if (on_stop) on_stop(seconds);
}

void PrizeWheel::on_enable() {
  armed_ = true;
  speed_ = 0;
  grabbed_ = false;
  if (platform::Text* label = prize_label.get()) label->text.clear();
}

float PrizeWheel::pointer_angle(platform::Vec2 canvas) const {
  const auto* rect = object().get<platform::RectTransform>();
  const platform::Vec2 centre = rect ? rect->canvas_rect().center() : platform::Vec2{};
  return std::atan2(canvas.y - centre.y, canvas.x - centre.x) * kDegreesPerRadian;
}

void PrizeWheel::on_pointer_down(const platform::PointerEvent& e) {
  if (!can_spin()) return;
  grabbed_ = true;
  grab_pointer_ = last_pointer_ = pointer_angle(e.position);
  grab_wheel_ = angle();
  last_time_ = e.timestamp;
  flick_speed_ = 0;
}

void PrizeWheel::on_pointer_drag(const platform::PointerEvent& e) {
  if (!grabbed_) return;
  const float now = last_pointer_ + wrapped_difference(last_pointer_, pointer_angle(e.position));
  const double dt = e.timestamp - last_time_;
  if (dt > 0) {
    // Smoothed, so one jittery sample does not decide the flick.
    const float sample = static_cast<float>((now - last_pointer_) / dt);
    flick_speed_ = 0.5f * flick_speed_ + 0.5f * sample;
    last_time_ = e.timestamp;
  }
  last_pointer_ = now;
  set_angle(grab_wheel_ + (now - grab_pointer_));
}

void PrizeWheel::on_pointer_up(const platform::PointerEvent& e, bool) {
  if (!grabbed_) return;
  on_pointer_drag(e);
  grabbed_ = false;
  // A finger that stood still before letting go has not flicked.
  if (e.timestamp - last_time_ > kFlickMemory) flick_speed_ = 0;
  const float flick = std::abs(flick_speed_);
  if (flick >= kFlickSpeedMin) {
    spin(std::copysign(std::min(flick, kFlickSpeedMax), flick_speed_));
  } else {
    // Wheels of this kind turn clockwise when set going by a tap.
    spin(-engine().random().range(kTapSpeedMin, kTapSpeedMax));
  }
}

}  // namespace velora
