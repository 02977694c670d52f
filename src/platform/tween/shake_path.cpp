/*
 * Computes a shake offset from its arguments alone: progress selects two neighbouring points, each
 * hashed from seed, index and lane, and the result is blended between them.
 */
#include "platform/tween/shake_path.hpp"

#include <algorithm>
#include <cmath>

namespace velora::platform {
namespace {
// splitmix64: a good spread from consecutive inputs, no state.
uint64_t mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

float point(uint32_t seed, int k, int vibrato, int lane) {
  if (k <= 0 || k >= vibrato) return 0;
  // The shift by 2 leaves the low two bits to the lane, so lanes 0 to 3 never share an input.
  const uint64_t bits = mix((uint64_t{seed} << 32) ^ (static_cast<uint64_t>(k) << 2) ^ static_cast<uint64_t>(lane));
  const float unit = static_cast<float>(bits >> 40) / static_cast<float>(1u << 24);  // 0…1
  const float fade = 1 - static_cast<float>(k) / static_cast<float>(vibrato);
  return (unit * 2 - 1) * fade;
}
}  // namespace

float shake_offset(uint32_t seed, float progress, int vibrato, int lane) {
  vibrato = std::max(vibrato, 1);
  const float s = std::clamp(progress, 0.f, 1.f) * static_cast<float>(vibrato);
  // At progress 1, `s` equals `vibrato`; holding `k` one lower makes `frac` 1 and lands on the
  // resting last point.
  const int k = std::min(static_cast<int>(s), vibrato - 1);
  const float frac = s - static_cast<float>(k);
  const float a = point(seed, k, vibrato, lane);
  const float b = point(seed, k + 1, vibrato, lane);
  return a + (b - a) * frac;
}

}  // namespace velora::platform
