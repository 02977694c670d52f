/*
 * Gives the current instant either from the system clock or from a start moment plus the unscaled
 * time of a frame clock; a null `frames_` selects the first. Manual advances add up in one offset
 * that applies to both. The static conversions between instants and local calendar fields use no
 * clock state.
 */
#include "platform/time/wall_clock.hpp"

#include <charconv>
#include <cmath>
#include <ctime>

#include "platform/time/frame_clock.hpp"

namespace velora::platform {

WallClock WallClock::system() { return WallClock{}; }

// Keeps a pointer to `frames`, which must therefore outlive this clock and its copies.
WallClock WallClock::driven(WallTime start, const FrameClock& frames) {
  WallClock c;
  c.frames_ = &frames;
  c.start_ = start;
  // Time that passed before this call must not count towards the new clock.
  c.start_unscaled_ = frames.unscaled_time();
  return c;
}

WallTime WallClock::now() const {
  if (!frames_) {
    return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now()) + advanced_;
  }
  const double elapsed = frames_->unscaled_time() - start_unscaled_;
  // Rounds the total elapsed time, not each frame's share, so rounding errors never pile up: 2.5 s
  // gives 25,000,000 ticks.
  return start_ + Ticks(std::llround(elapsed * 1e7)) + advanced_;
}

void WallClock::advance(double seconds) {
  if (std::isfinite(seconds)) advanced_ += Ticks(std::llround(seconds * 1e7));
}

LocalDateTime WallClock::to_local(WallTime t) {
  // Floors instead of truncating, so half a second before the epoch falls in second -1, not 0.
  const auto secs = std::chrono::floor<std::chrono::seconds>(t).time_since_epoch().count();
  const std::time_t tt = static_cast<std::time_t>(secs);
  std::tm tm{};
  localtime_r(&tt, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::optional<WallTime> WallClock::parse_local(std::string_view text) {
  // Exactly YYYY-MM-DDTHH:MM:SS.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  // A field must fill its width: "7:" stops after one digit and is refused.
  auto field = [&](size_t at, size_t len, int lo, int hi) -> std::optional<int> {
    int v = 0;
    const char* first = text.data() + at;
    auto [end, ec] = std::from_chars(first, first + len, v);
    if (ec != std::errc{} || end != first + len || v < lo || v > hi) return std::nullopt;
    return v;
  };
  auto year = field(0, 4, 1970, 9999), month = field(5, 2, 1, 12), day = field(8, 2, 1, 31);
  auto hour = field(11, 2, 0, 23), minute = field(14, 2, 0, 59), second = field(17, 2, 0, 59);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  std::tm tm{};
  tm.tm_year = *year - 1900;
  tm.tm_mon = *month - 1;
  tm.tm_mday = *day;
  tm.tm_hour = *hour;
  tm.tm_min = *minute;
  tm.tm_sec = *second;
  // Lets mktime work out whether summer time applies; the zero left by `tm{}` would declare
  // standard time.
  tm.tm_isdst = -1;
  const std::time_t tt = mktime(&tm);
  // mktime normalises 31 February into March: refuse dates that moved.
  if (tt == static_cast<std::time_t>(-1) || tm.tm_mday != *day || tm.tm_mon != *month - 1) {
    return std::nullopt;
  }
  return WallTime(std::chrono::duration_cast<Ticks>(std::chrono::seconds(tt)));
}

}  // namespace velora::platform
