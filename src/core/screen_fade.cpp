#include "core/screen_fade.hpp"

#include <algorithm>

#include "platform/engine/object.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/layout.hpp"

namespace velora {
namespace {
constexpr int kFadeSortOrder = 800;  // over the screen's canvases, under adverts (900) and alerts
constexpr platform::Color kNight = platform::Color::hex(0x1B1433);
}  // namespace

void ScreenFade::update() {
  elapsed_ += engine().clock().unscaled_delta();
  const float left = std::max(0.f, 1 - elapsed_ / kSeconds);
  if (platform::CanvasGroup* g = group.get()) g->alpha = left;
  if (left <= 0) engine().destroy(&object());
}

ScreenFade& add_screen_fade(platform::Engine& engine) {
  platform::Object& canvas = platform::ui::canvas(engine, "ScreenFade", kFadeSortOrder);
  // It lets taps through: the new screen is already in place under it, so a
  // tap reaches what the player sees appearing.
  platform::Image& cover = platform::ui::blocker(canvas, "Cover", kNight);
  cover.raycast_target = false;
  ScreenFade& fade = canvas.add<ScreenFade>();
  fade.group = &canvas.add<platform::CanvasGroup>();
  if (auto* renderer = engine.find_system<platform::Renderer>()) {
    if (platform::RuntimeImage before = renderer->take_frame_before_switch()) {
      cover.sprite = before.asset();
      cover.color = platform::Color::white();
      fade.before = std::move(before);
    }
  }
  return fade;
}

}  // namespace velora
