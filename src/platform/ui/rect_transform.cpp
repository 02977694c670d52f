/*
 * Works out where an element lies from its anchors, pivot, offset and size delta. rect_in does the
 * arithmetic for one level; canvas_rect recurses up to the topmost RectTransform, whose outer
 * rectangle is the full canvas. Nothing is cached, so a changed field shows in the next call, and
 * rotation and scale play no part.
 */
#include "platform/ui/rect_transform.hpp"

#include "platform/engine/object.hpp"

namespace velora::platform {
namespace {
// Ancestors without a RectTransform are skipped, so they do not break the layout chain.
const RectTransform* parent_rect_transform(const Object& o) {
  for (const Object* p = o.parent(); p; p = p->parent()) {
    if (auto* rt = p->get<RectTransform>()) return rt;
  }
  return nullptr;
}
}  // namespace

Rect RectTransform::rect_in(const Rect& parent) const {
  const float left = parent.x + parent.w * anchor_min.x;
  const float bottom = parent.y + parent.h * anchor_min.y;
  const float spread_w = parent.w * (anchor_max.x - anchor_min.x);
  const float spread_h = parent.h * (anchor_max.y - anchor_min.y);
  // Place::top_band(200, 50) on the bare canvas: w = 1080 + 0, h = 0 + 200, the pivot lands at
  // (540, 1870), and the result is {0, 1670, 1080, 200}.
  const float w = spread_w + size_delta.x;
  const float h = spread_h + size_delta.y;
  // The anchors' reference point is where the pivot would sit with no offset.
  const float ref_x = left + spread_w * pivot.x;
  const float ref_y = bottom + spread_h * pivot.y;
  const float px = ref_x + anchored_position.x;
  const float py = ref_y + anchored_position.y;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Rect RectTransform::canvas_rect() const {
  const RectTransform* parent = parent_rect_transform(object());
  const Rect outer = parent ? parent->canvas_rect() : Rect{0, 0, kCanvasSize.x, kCanvasSize.y};
  return rect_in(outer);
}

Vec2 RectTransform::size() const {
  const RectTransform* parent = parent_rect_transform(object());
  const Rect outer = parent ? parent->canvas_rect() : Rect{0, 0, kCanvasSize.x, kCanvasSize.y};
  const Rect r = rect_in(outer);
  return {r.w, r.h};
}

void RectTransform::set_size(Vec2 s) {
  const Vec2 now = size();
  // The anchor spread stays fixed, so the missing size goes into size_delta: 1000 wide in a filled
  // 1080 parent gives -80.
  size_delta = size_delta + (s - now);
}

void RectTransform::fill_parent() {
  anchor_min = {0, 0};
  anchor_max = {1, 1};
  pivot = {0.5f, 0.5f};
  anchored_position = {};
  size_delta = {};
}

}  // namespace velora::platform
