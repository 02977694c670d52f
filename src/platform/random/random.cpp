/*
 * A 64-bit state steps once per draw, and both range overloads turn the resulting 32-bit words
 * into numbers; seed_with fixes the whole sequence that follows.
 */
#include "platform/random/random.hpp"

#include <random>

namespace velora::platform {

Random::Random() {
  std::random_device device;
  seed_with((uint64_t{device()} << 32) | device());
}

void Random::seed_with(uint64_t seed) {
  state_ = 0;
  // The low bit is forced on because the state walks its full period only with an odd increment.
  increment_ = (seed << 1u) | 1u;
  next_u32();
  state_ += seed;
  next_u32();
}

uint32_t Random::next_u32() {
  const uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  // The mask keeps rot 0 from shifting by 32, which is undefined.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Lemire's multiply-and-reject: unbiased for every span.
  uint64_t product = uint64_t{next_u32()} * span;
  auto low = static_cast<uint32_t>(product);
  if (low < span) {
    // For span 6 the threshold is 4, so lows 0 to 3 are redrawn; testing low < span first spares
    // most draws this division.
    const auto threshold = static_cast<uint32_t>((uint64_t{1} << 32) % span);
    while (low < threshold) {
      product = uint64_t{next_u32()} * span;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int>(min + static_cast<int64_t>(product >> 32));
}

float Random::range(float min, float max) {
  // 24 random bits over 2^24 - 1 steps reach both ends exactly.
  const float unit = static_cast<float>(next_u32() >> 8) / 16777215.0f;
  return min + (max - min) * unit;
}

}  // namespace velora::platform
