// ScreenFade: a screen comes in through a short cross-fade: the last frame
// of the screen before it (as the window drew it) fades out over the new
// one, which stands in its place under it from the first frame; without
// that frame (headless runs, the first screen), it fades from the colour of
// the night sky. Input is already held for the switch itself (the loading
// frame); the fade lets taps through to the new screen.
//
//   add_screen_fade(engine);   // after a screen's builder ran
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/render/runtime_image.hpp"
#include "platform/ui/graphic.hpp"

namespace velora {

class ScreenFade : public platform::Component {
 public:
  static constexpr float kSeconds = 0.2f;  // unscaled: a paused game fades in too

  platform::Ref<platform::CanvasGroup> group;
  platform::RuntimeImage before;  // the old screen's last frame, drawn as the cover

 protected:
  void update() override;

 private:
  float elapsed_ = 0;
};

// The fading cover over everything but adverts and alerts, named "ScreenFade".
ScreenFade& add_screen_fade(platform::Engine& engine);

}  // namespace velora
