/*
 * Picks the display that holds the most of a rectangle, then fits the size and after it the
 * position to that display.
 */
#include "platform/window/window_place.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace velora::platform {
namespace {
int64_t overlap(const PixelRect& a, const PixelRect& b) {
  const int64_t w = std::min<int64_t>(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const int64_t h = std::min<int64_t>(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

// Squared distance between the centres, for a window on no display.
int64_t distance(const PixelRect& a, const PixelRect& b) {
  // Doubled centres stay whole numbers; the fourfold result leaves the order unchanged.
  const int64_t dx = (int64_t{a.x} * 2 + a.w) - (int64_t{b.x} * 2 + b.w);
  const int64_t dy = (int64_t{a.y} * 2 + a.h) - (int64_t{b.y} * 2 + b.h);
  return dx * dx + dy * dy;
}
}  // namespace

PixelRect place_on_displays(PixelRect saved, const std::vector<PixelRect>& displays) {
  if (displays.empty()) return saved;
  const PixelRect* best = &displays.front();
  int64_t best_overlap = -1, best_distance = std::numeric_limits<int64_t>::max();
  for (const PixelRect& d : displays) {
    const int64_t o = overlap(saved, d), dist = distance(saved, d);
    if (o > best_overlap || (o == best_overlap && dist < best_distance)) {
      best = &d, best_overlap = o, best_distance = dist;
    }
  }
  const PixelRect& d = *best;
  PixelRect r = saved;
  // The lower bound gives way on a small display: one 200 wide gets a 200 wide window, not 270.
  r.w = std::clamp(r.w, std::min(kMinWindowWidth, d.w), std::max(d.w, 1));
  r.h = std::clamp(r.h, std::min(kMinWindowHeight, d.h), std::max(d.h, 1));
  // The size comes first, since it sets the limit: 540 wide on a display from 0 to 1920, x 1700
  // becomes 1380.
  r.x = std::clamp(r.x, d.x, d.x + d.w - r.w);
  r.y = std::clamp(r.y, d.y, d.y + d.h - r.h);
  return r;
}

}  // namespace velora::platform
