/*
 * Turns an instant into the decimal text kept in the store and back, by moving its tick count
 * between the Unix epoch and year 1 and adding or stripping the mark.
 */
#include "platform/time/stored_moment.hpp"

#include <charconv>
#include <cstdint>

namespace velora::platform {
namespace {
// Ticks from 0001-01-01 to the Unix epoch (1970-01-01).
constexpr int64_t kEpochTicks = 621'355'968'000'000'000;
constexpr uint64_t kLocalMark = uint64_t{1} << 63;
// Bit 62 belongs to neither mask, so decoding ignores it.
constexpr uint64_t kTickMask = (uint64_t{1} << 62) - 1;
}  // namespace

std::string encode_moment(WallTime t) {
  const int64_t ticks = t.time_since_epoch().count() + kEpochTicks;
  // The mark is the sign bit: the Unix epoch becomes -8602016068854775808.
  const uint64_t bits = (static_cast<uint64_t>(ticks) & kTickMask) | kLocalMark;
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(bits));
  return std::string(buf, end);
}

std::optional<WallTime> decode_moment(std::string_view text) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Refuses trailing characters and numbers beyond 64 bits as well as non-numbers.
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  const uint64_t bits = static_cast<uint64_t>(value);
  if ((bits & kLocalMark) == 0) return std::nullopt;
  const int64_t ticks = static_cast<int64_t>(bits & kTickMask);
  return WallTime(Ticks(ticks - kEpochTicks));
}

double seconds_between(WallTime moment, WallTime now) { return std::chrono::duration<double>(now - moment).count(); }

}  // namespace velora::platform
