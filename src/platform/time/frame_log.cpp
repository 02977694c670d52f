/*
 * Writes timestamped text lines to a stdio file opened on first use; a null handle, from an unset
 * path or failed open, means off.
 */
#include "platform/time/frame_log.hpp"

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace velora::platform::frame_log {
namespace {
constexpr size_t kBufferBytes = size_t{8} << 20;

struct Log {
  FILE* file = nullptr;
  Log() {
    const char* path = std::getenv("VELORA_FRAME_LOG");
    if (!path || !*path) return;
    file = std::fopen(path, "w");
    // Has to come before the first write, since setvbuf must precede other operations on the
    // stream.
    if (file) std::setvbuf(file, nullptr, _IOFBF, kBufferBytes);
  }
  ~Log() {
    if (file) std::fclose(file);
  }
};

Log& log() {
  static Log opened;
  return opened;
}
}  // namespace

double monotonic_seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool enabled() { return log().file != nullptr; }

void record(std::string_view event, double value) {
  FILE* file = log().file;
  if (!file) return;
  // A string_view may lack a terminating null, so the precision, which must be an int, bounds the
  // read.
  std::fprintf(file, "%.6f %.*s %.6f\n", monotonic_seconds(), static_cast<int>(event.size()), event.data(), value);
}

}  // namespace velora::platform::frame_log
