/*
 * Places a tap spot on the canvas in one of two modes: with both sides of world_size positive it
 * is a world object seen through the main camera, otherwise a UI element. in_reach hit-tests the
 * centre of canvas_rect, so both methods must choose the mode by the same test.
 */
#include "platform/input/tap_spot.hpp"

#include "platform/input/input.hpp"
#include "platform/world/camera.hpp"
#include "platform/world/transform.hpp"

namespace velora::platform {

Rect TapSpot::canvas_rect() const {
  if (world_size.x <= 0 || world_size.y <= 0) {
    const auto* rect = object().get<RectTransform>();
    return rect ? rect->canvas_rect() : Rect{};
  }
  const auto* transform = object().get<Transform>();
  const Camera* camera = Camera::main(engine());
  if (!transform || !camera) return {};
  const Vec3 at = transform->position();
  const Vec3 scale = transform->lossy_scale();
  const Vec2 centre = camera->world_to_canvas({at.x, at.y});
  const float w = world_size.x * scale.x * camera->canvas_per_unit();
  const float h = world_size.y * scale.y * camera->canvas_per_unit();
  return {centre.x - w / 2, centre.y - h / 2, w, h};
}

bool TapSpot::in_reach(const Input& input) const {
  const Rect r = canvas_rect();
  if (r.w <= 0 || r.h <= 0) return false;
  const Object* hit = input.hit_test(r.center());
  if (world_size.x > 0 && world_size.y > 0) return hit == nullptr;
  // A hit on a child of the spot counts too, hence the walk up the parents.
  for (const Object* o = hit; o; o = o->parent()) {
    if (o == &object()) return true;
  }
  return false;
}

}  // namespace velora::platform
