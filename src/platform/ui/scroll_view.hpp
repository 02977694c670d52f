// ScrollView: a masked viewport whose `content` child slides vertically
// under drags, with a little momentum after the release. Buttons inside it
// still take taps; a press that moves past kDragThreshold becomes a scroll.
//
// Lay the content out from its top (pivot and anchors at the viewport's top)
// and give it its full height; the view keeps it within bounds.
#pragma once

#include "platform/ui/pointer.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora::platform {

class ScrollView : public PointerTarget {
 public:
  Ref<RectTransform> content;

  // 0 at the top, content height minus viewport height at the bottom.
  float offset() const;
  void set_offset(float y);
  // Slides the content so that `child` (an object inside it) stands in the
  // viewport with `margin` canvas units to spare above and below it, as far
  // as the content reaches: the focus ring keeps its button in view, with
  // the next row already showing, so it can step on down a long list.
  void reveal(const Object& child, float margin);

  void on_pointer_down(const PointerEvent& e) override;
  void on_pointer_drag(const PointerEvent& e) override;
  void on_pointer_up(const PointerEvent& e, bool inside) override;
  bool wants_drag() const override { return true; }

 protected:
  void update() override;

 private:
  float max_offset() const;
  float grab_offset_ = 0, grab_y_ = 0, velocity_ = 0, last_y_ = 0;
  double last_time_ = 0;
  bool dragging_ = false;
};

}  // namespace velora::platform
