// RotatedMask: shows an element's Image only where it lies under another
// element's rectangle (the window), whatever the window's rotation, scale
// and size, and whatever the window size of the program.
//
//   photo.add<RotatedMask>().window = &window_object;   // the puzzle's peephole
//
// The window needs a RectTransform and is usually a sibling drawn above the
// masked picture (its frame, say); it need not draw anything itself. While
// the window is not shown, the masked picture is not drawn at all. The clip
// is exact geometry (the picture's quad cut by the window's, drawn with
// SDL_RenderGeometry), so its edges stay sharp at any angle.
#pragma once

#include "platform/engine/component.hpp"
#include "platform/engine/ref.hpp"

namespace velora::platform {

class Object;

class RotatedMask : public Component {
 public:
  Ref<Object> window;
};

}  // namespace velora::platform
