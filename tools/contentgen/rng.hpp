// Deterministic random numbers for the content generator.
//
// Every file derives its own stream from (seed, kind, index) with for_item, so
// what a file holds never depends on which worker drew it or in what order.
// The mappings from raw bits to numbers are our own (never std::*_distribution,
// whose results differ between standard libraries), so the same seed gives the
// same bytes everywhere.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace contentgen {

// The seed of the content the build makes.
inline constexpr uint64_t kDefaultSeed = 20240611;

class Rng {
 public:
  explicit Rng(uint64_t seed) {
    for (auto& word : state_) word = splitmix(seed);
  }

  // A stream of its own for one item of one kind ("portrait", 7).
  static Rng for_item(uint64_t seed, std::string_view kind, uint64_t index) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the kind
    for (char c : kind) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return Rng(seed ^ h ^ (index * 0x9E3779B97F4A7C15ull));
  }

  // xoshiro256**
  uint64_t next() {
    const uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
  }

  // Uniform in [lo, hi).
  double uniform(double lo, double hi) { return lo + (hi - lo) * (static_cast<double>(next() >> 11) * 0x1.0p-53); }

  // Uniform integer in [lo, hi], both ends included.
  int between(int lo, int hi) {
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo + 1);
    const auto offset = static_cast<uint64_t>((static_cast<unsigned __int128>(next()) * span) >> 64);
    return static_cast<int>(lo + static_cast<int64_t>(offset));
  }

  bool chance(double p) { return uniform(0.0, 1.0) < p; }

  // Fisher-Yates with our own index mapping.
  template <class T>
  void shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i) {
      const auto j = static_cast<std::size_t>(between(0, static_cast<int>(i) - 1));
      std::swap(items[i - 1], items[j]);
    }
  }

 private:
  static uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

  uint64_t state_[4];
};

}  // namespace contentgen
