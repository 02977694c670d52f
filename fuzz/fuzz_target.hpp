// One fuzz target per parser of outside input. Each file defines
// LLVMFuzzerTestOneInput; libFuzzer drives it in the fuzz preset, and
// replay_main.cpp feeds it every file of its seed corpus in ./test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

inline std::string_view as_text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}
