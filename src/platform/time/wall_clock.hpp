// The wall clock: the current instant and the local calendar date and time.
//
// Injectable so that tests and `--now` can set "today" and "now". In a driven
// clock (headless runs, or any run started with a fixed moment) the instant
// advances only with the unscaled frame clock, so a run is reproducible.
// advance() moves the clock forward by hand (the script's `clock` command).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velora::platform {

// 100-nanosecond ticks: the resolution of stored moments.
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
using WallTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;

struct LocalDateTime {
  int year, month, day, hour, minute, second;
};

class FrameClock;

class WallClock {
 public:
  // Follows the operating system's clock.
  static WallClock system();
  // Starts at `start` and advances with the unscaled time of `frames`.
  static WallClock driven(WallTime start, const FrameClock& frames);

  WallTime now() const;
  LocalDateTime local_now() const { return to_local(now()); }
  void advance(double seconds);
  bool is_driven() const { return frames_ != nullptr; }

  // Local calendar fields of an instant, in the process's time zone (TZ).
  static LocalDateTime to_local(WallTime t);
  // "YYYY-MM-DDTHH:MM:SS" read as local time; nullopt when malformed.
  static std::optional<WallTime> parse_local(std::string_view text);

 private:
  WallClock() = default;
  const FrameClock* frames_ = nullptr;
  WallTime start_{};
  double start_unscaled_ = 0;
  Ticks advanced_{0};
};

}  // namespace velora::platform
