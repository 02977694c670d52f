// The rhythm game's beat files: whatever comes in, the beats come out finite.
#include <cmath>

#include "fuzz_target.hpp"
#include "games/beat/beat_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (float beat : velora::ParseBeatFile(as_text(data, size))) {
    if (!std::isfinite(beat)) __builtin_trap();
  }
  return 0;
}
