// One fuzz target per parser of outside input. Each file defines
// LLVMFuzzerTestOneInput; libFuzzer drives it in the fuzz preset, and
// replay_main.cpp feeds it every file of its seed corpus in ./test.
//
// Logging is off in every target: the parsers warn about each odd input, and
// at millions of inputs the log would cost more than the parsing.
#pragma once

#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

inline const bool kFuzzLoggingOff = [] {
  spdlog::set_level(spdlog::level::off);
  return true;
}();

inline std::string_view as_text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}
