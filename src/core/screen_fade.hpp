// ScreenFade: a screen comes in through a short fade from the colour of the
// night sky. Input is already held for the switch itself (the loading frame);
// the fade lets taps through to the new screen, which stands in its place
// under it from the first frame.
//
//   add_screen_fade(engine);   // after a screen's builder ran
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/ui/graphic.hpp"

namespace velora {

class ScreenFade : public platform::Component {
 public:
  static constexpr float kSeconds = 0.18f;  // unscaled: a paused game fades in too

  platform::Ref<platform::CanvasGroup> group;

 protected:
  void update() override;

 private:
  float elapsed_ = 0;
};

// The fading cover over everything but adverts and alerts, named "ScreenFade".
ScreenFade& add_screen_fade(platform::Engine& engine);

}  // namespace velora
