/*
 * Places a view over the world, optionally following a target, and converts between world and
 * canvas units. One scale, canvas_per_unit, and one centre, drawn_center, serve the view rectangle
 * and both conversions, so these agree with each other. A camera is registered with WorldRenderer
 * while enabled, and main() asks that system for its choice.
 */
#include "platform/world/camera.hpp"

#include "platform/engine/engine.hpp"
#include "platform/world/transform.hpp"
#include "platform/world/world_renderer.hpp"

namespace velora::platform {

Camera* Camera::main(Engine& engine) { return engine.system<WorldRenderer>().main_camera(); }

void Camera::on_enable() { engine().system<WorldRenderer>().add_camera(*this); }
void Camera::on_disable() { engine().system<WorldRenderer>().remove_camera(*this); }

void Camera::late_update() {
  const Transform* target = follow.target.get();
  auto* me = object().get<Transform>();
  if (!target || !me) return;
  const Vec3 at = target->drawn_position();
  Vec3 p = me->position();
  // An axis that is not followed keeps the camera's own coordinate, and z is left alone.
  if (follow.x) p.x = at.x + follow.offset.x;
  if (follow.y) p.y = at.y + follow.offset.y;
  me->set_position(p);
}

Vec2 Camera::drawn_center() const {
  const auto* t = object().get<Transform>();
  return t ? t->drawn_position().xy() : Vec2{};
}

// `size` is half the visible height: 5 gives 1920 / 10 = 192 canvas units per world unit. The tiny
// fallback avoids dividing by zero.
float Camera::canvas_per_unit() const { return kCanvasSize.y / (2 * (size > 0 ? size : 1e-3f)); }

Rect Camera::view_rect() const {
  const float k = canvas_per_unit();
  const float w = kCanvasSize.x / k, h = kCanvasSize.y / k;
  const Vec2 c = drawn_center();
  return {c.x - w / 2, c.y - h / 2, w, h};
}

// The view's centre lands on (540, 960); at size 5, a point one unit to its right lands on x =
// 732.
Vec2 Camera::world_to_canvas(Vec2 world) const {
  const Vec2 d = (world - drawn_center()) * canvas_per_unit();
  return {kCanvasSize.x / 2 + d.x, kCanvasSize.y / 2 + d.y};
}

Vec2 Camera::canvas_to_world(Vec2 canvas) const {
  const Vec2 d{canvas.x - kCanvasSize.x / 2, canvas.y - kCanvasSize.y / 2};
  return drawn_center() + d * (1 / canvas_per_unit());
}

// Rectangles that merely touch the view's edge count as seen.
bool Camera::sees(const Rect& r) const {
  const Rect v = view_rect();
  return r.x <= v.x + v.w && r.x + r.w >= v.x && r.y <= v.y + v.h && r.y + r.h >= v.y;
}

}  // namespace velora::platform
