/*
 * Scrolls by moving the content's anchored y, which is the only place the offset is kept;
 * set_offset() clamps it to the content's range. A drag places the content relative to the grab
 * point and measures velocity_, and after the release update() glides on with that velocity until
 * it fades.
 */
#include "platform/ui/scroll_view.hpp"

#include <algorithm>
#include <cmath>

#include <optional>
#include <utility>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/engine/object.hpp"
#include "platform/ui/ui_walk.hpp"

namespace velora::platform {

float ScrollView::max_offset() const {
  const auto* view = object().get<RectTransform>();
  const RectTransform* c = content.get();
  if (!view || !c) return 0;
  // Content shorter than the viewport gives 0, so it cannot scroll.
  return std::max(0.f, c->size().y - view->size().y);
}

float ScrollView::offset() const {
  const RectTransform* c = content.get();
  return c ? c->anchored_position.y : 0.f;
}

void ScrollView::set_offset(float y) {
  if (RectTransform* c = content.get()) c->anchored_position.y = std::clamp(y, 0.f, max_offset());
}

namespace {
// Lowest and highest canvas y of a shown UI object; nullopt when not shown.
std::optional<std::pair<float, float>> vertical_extent(const Engine& engine, const Object& o) {
  std::vector<UiNode> nodes;
  collect_ui(engine, nodes);
  for (const UiNode& n : nodes) {
    if (n.object != &o) continue;
    Vec2 corners[4];
    n.corners(corners);
    float low = corners[0].y, high = corners[0].y;
    for (const Vec2& c : corners) low = std::min(low, c.y), high = std::max(high, c.y);
    return std::pair{low, high};
  }
  return std::nullopt;
}
}  // namespace

void ScrollView::reveal(const Object& child, float margin) {
  const auto view = vertical_extent(engine(), object());
  const auto item = vertical_extent(engine(), child);
  if (!view || !item) return;
  // The margin shrinks when the item nearly fills the view: a view 800 high with a 760-high item
  // leaves 20 on each side, and an item taller than the view leaves 0.
  const float room = std::max(0.f, std::min(margin, (view->second - view->first - (item->second - item->first)) / 2));
  // Leftover momentum would carry the child away again on the next update.
  velocity_ = 0;
  // Canvas y grows upwards, and so does the offset: a larger offset lifts the content.
  if (item->first < view->first + room) {
    set_offset(offset() + (view->first + room - item->first));
  } else if (item->second > view->second - room) {
    set_offset(offset() - (item->second - (view->second - room)));
  }
}

void ScrollView::on_pointer_down(const PointerEvent& e) {
  dragging_ = true;
  velocity_ = 0;
  grab_offset_ = offset();
  grab_y_ = last_y_ = e.position.y;
  last_time_ = e.timestamp;
}

void ScrollView::on_pointer_drag(const PointerEvent& e) {
  // Content moves with the finger: dragging up (y grows) shows what lies below.
  set_offset(grab_offset_ + (e.position.y - grab_y_));
  const double dt = e.timestamp - last_time_;
  // Events with nearly equal timestamps keep the last velocity, as dividing by so small a dt would
  // blow it up.
  if (dt > 1e-4) velocity_ = static_cast<float>((e.position.y - last_y_) / dt);
  last_y_ = e.position.y;
  last_time_ = e.timestamp;
}

void ScrollView::on_pointer_up(const PointerEvent&, bool) { dragging_ = false; }

void ScrollView::update() {
  if (dragging_ || velocity_ == 0) return;
  const float dt = engine().clock().unscaled_delta();
  set_offset(offset() + velocity_ * dt);
  // Exponential decay slows the glide equally at any frame rate: about 1.8% of the speed is left
  // after one second.
  velocity_ *= std::exp(-4.f * dt);
  if (std::fabs(velocity_) < 20.f) velocity_ = 0;
}

}  // namespace velora::platform
