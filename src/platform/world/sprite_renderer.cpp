/*
 * Turns a sprite's size and its Transform's drawn pose into four world corners, which serve both
 * painting and the visibility test, so the two agree on where the sprite is. Without a Transform
 * the sprite sits at the origin, unrotated, at scale 1.
 */
#include "platform/world/sprite_renderer.hpp"

#include <algorithm>
#include <numbers>

#include "platform/engine/engine.hpp"
#include "platform/engine/object.hpp"
#include "platform/world/transform.hpp"
#include "platform/world/world_renderer.hpp"

namespace velora::platform {

void SpriteRenderer::drawn_corners(Vec2 out[4]) const {
  const auto* t = object().get<Transform>();
  const Vec3 c = t ? t->drawn_position() : Vec3{};
  const Vec3 s = t ? t->lossy_scale() : Vec3{1, 1, 1};
  const float r = (t ? t->drawn_rotation_z() : 0.f) * std::numbers::pi_v<float> / 180.f;
  const float cs = std::cos(r), sn = std::sin(r);
  const float hx = size.x * s.x / 2, hy = size.y * s.y / 2;
  const Vec2 local[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
  for (int i = 0; i < 4; ++i) {
    // Rotates each corner about the centre, then moves it. A 2 by 1 sprite at the origin turned 90
    // degrees sends its corner (-1, -0.5) to (0.5, -1).
    out[i] = {c.x + local[i].x * cs - local[i].y * sn, c.y + local[i].x * sn + local[i].y * cs};
  }
}

// The box grows as the sprite turns: a unit square at 45 degrees gets bounds about 1.41 wide.
Rect SpriteRenderer::drawn_bounds() const {
  Vec2 c[4];
  drawn_corners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool SpriteRenderer::is_visible() const {
  if (!is_live()) return false;
  const Rect bounds = drawn_bounds();
  return engine().system<WorldRenderer>().any_camera_sees(bounds);
}

void SpriteRenderer::draw(WorldPainter& painter) const {
  Vec2 corners[4];
  drawn_corners(corners);
  painter.sprite(corners, color, sprite, fallback == Shape::Disc);
}

}  // namespace velora::platform
