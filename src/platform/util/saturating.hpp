// Saturating arithmetic for the 32-bit counters the store keeps (flowers,
// openings, rotations): a counter at its top stays there instead of wrapping
// negative, which signed overflow would do if it did anything defined at all.
#pragma once

#include <cstdint>
#include <limits>

namespace velora::platform {

constexpr int32_t saturating_add(int32_t a, int32_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

}  // namespace velora::platform
