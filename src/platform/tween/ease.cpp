/*
 * Clamps progress, then picks the formula for the requested curve. Most families are built from
 * one base function: flipping it in time and value turns an In curve into its Out curve or back,
 * and `in_out` joins two half-size copies. Nothing is stored between calls.
 */
#include "platform/tween/ease.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velora::platform {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four arcs of one parabola, each shifted and raised to meet its neighbour at 1. At t = 2/2.75 the
// second gives 0.25 + 0.75 and the third 0.0625 + 0.9375.
float out_bounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// With `in_quad`, t = 0.25 gives 0.25 / 2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
float in_out(float t, float (*in)(float)) { return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; }
float in_quad(float t) { return t * t; }
float in_cubic(float t) { return t * t * t; }
// The squared term wins for small t, which pulls the curve below 0 first.
float in_back(float t) { return (kBack + 1) * t * t * t - kBack * t * t; }
float in_bounce(float t) { return 1 - out_bounce(1 - t); }
}  // namespace

float ease(Ease curve, float t) {
  t = std::clamp(t, 0.f, 1.f);
  switch (curve) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return (1 - std::cos(t * kPi)) / 2;
    case Ease::InQuad:
      return in_quad(t);
    case Ease::OutQuad:
      return 1 - in_quad(1 - t);
    case Ease::InOutQuad:
      return in_out(t, in_quad);
    case Ease::InCubic:
      return in_cubic(t);
    case Ease::OutCubic:
      return 1 - in_cubic(1 - t);
    case Ease::InOutCubic:
      return in_out(t, in_cubic);
    case Ease::InBack:
      return in_back(t);
    case Ease::OutBack:
      return 1 - in_back(1 - t);
    case Ease::InOutBack: {
      // A stronger overshoot on each half, as the classic curve has.
      const float u = 2 * t;
      return t < 0.5f ? (u * u * ((kBackInOut + 1) * u - kBackInOut)) / 2
                      : ((u - 2) * (u - 2) * ((kBackInOut + 1) * (u - 2) + kBackInOut) + 2) / 2;
    }
    case Ease::InBounce:
      return in_bounce(t);
    case Ease::OutBounce:
      return out_bounce(t);
    case Ease::InOutBounce:
      return in_out(t, in_bounce);
    case Ease::InElastic:
      // The formula gives about -0.0005 at t = 0, so the ends are returned directly.
      if (t == 0 || t == 1) return t;
      return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
    case Ease::OutElastic:
      // Here the far end would miss, at about 1.0005.
      if (t == 0 || t == 1) return t;
      return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
  }
  return t;
}

}  // namespace velora::platform
