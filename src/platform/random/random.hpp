// The shared random generator.
//
// PCG32 (O'Neill) with our own mappings, so a seed gives the same draws on
// every compiler and standard library:
//   range(int min, int max)     uniform over min … max-1 (max excluded);
//                               min when max <= min
//   range(float min, float max) uniform over [min, max], both ends included
// The generator starts from an OS seed; `--seed` and tests make it fixed.
#pragma once

#include <cstdint>

namespace velora::platform {

class Random {
 public:
  Random();  // seeded from the operating system
  explicit Random(uint64_t seed) { seed_with(seed); }
  void seed_with(uint64_t seed);

  int range(int min, int max);
  float range(float min, float max);
  uint32_t next_u32();

 private:
  uint64_t state_ = 0;
  uint64_t increment_ = 0;
};

}  // namespace velora::platform
