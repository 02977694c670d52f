#include "platform/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/object.hpp"

namespace velora::platform {

void Slider::set_value(float v) {
  if (!std::isfinite(v)) return;
  v = std::clamp(v, std::min(min, max), std::max(min, max));
  if (whole_numbers) v = std::round(v);
  // Compared after clamping and rounding, so a drag within one step does not call on_change again.
  if (v == value_) return;
  value_ = v;
  if (on_change) on_change(v);
}

void Slider::follow(Vec2 canvas) {
  if (!interactable) return;
  const auto* rt = object().get<RectTransform>();
  if (!rt) return;
  const Rect r = rt->canvas_rect();
  if (r.w <= 0) return;
  // With a track at x = 100, 400 wide, and a range of 0 to 10, a press at x = 200 gives 2.5, or 3
  // for whole numbers.
  set_value(min + (max - min) * std::clamp((canvas.x - r.x) / r.w, 0.f, 1.f));
}

void Slider::late_update() {
  const float share = max != min ? (value_ - min) / (max - min) : 0.f;
  if (Image* f = fill.get()) {
    f->fill = Image::Fill::Horizontal;
    f->fill_amount = share;
  }
  if (RectTransform* b = bar.get()) {
    b->anchor_min = {0, 0};
    b->anchor_max = {share, 1};
  }
  if (RectTransform* h = handle.get()) {
    h->anchor_min = h->anchor_max = {share, 0.5f};
    h->anchored_position = {0, 0};
  }
}

}  // namespace velora::platform
