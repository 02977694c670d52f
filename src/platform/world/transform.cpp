/*
 * Composes world poses by recursing up the chain of parent Transforms, and gives a second, drawn
 * pose for rendering. The drawn pose blends the two recorded step poses while the Transform still
 * stands where the step left it, and otherwise composes from the parent's drawn pose. Nothing is
 * cached, so a change to a parent shows at the next read.
 */
#include "platform/world/transform.hpp"

#include <numbers>

#include "platform/engine/engine.hpp"
#include "platform/engine/object.hpp"

namespace velora::platform {
namespace {
Vec3 rotate_z(Vec3 v, float degrees) {
  const float r = degrees * std::numbers::pi_v<float> / 180.f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// The tolerance grows with the value: near 0 it is 0.0001, near 100 about 0.01, since float
// rounding grows the same way.
bool nearly(float a, float b) { return std::fabs(a - b) <= 1e-4f * (1.f + std::fabs(a)); }
}  // namespace

bool same_pose(Vec2 a, float a_degrees, Vec2 b, float b_degrees) {
  return nearly(a.x, b.x) && nearly(a.y, b.y) && std::fabs(a_degrees - b_degrees) <= 1e-3f;
}

// Ancestors without a Transform are skipped, so plain grouping objects do not break the chain.
const Transform* Transform::parent_transform() const {
  for (const Object* p = object().parent(); p; p = p->parent()) {
    if (auto* t = p->get<Transform>()) return t;
  }
  return nullptr;
}

// Multiplies scales axis by axis and ignores rotation, so skew from a rotated, unevenly scaled
// parent is not represented.
Vec3 Transform::lossy_scale() const {
  const Transform* p = parent_transform();
  const Vec3 ps = p ? p->lossy_scale() : Vec3{1, 1, 1};
  return {ps.x * local_scale.x, ps.y * local_scale.y, ps.z * local_scale.z};
}

float Transform::rotation_z() const {
  const Transform* p = parent_transform();
  return (p ? p->rotation_z() : 0.f) + local_rotation.z;
}

Vec3 Transform::position() const {
  const Transform* p = parent_transform();
  if (!p) return local_position;
  const Vec3 ps = p->lossy_scale();
  const Vec3 scaled{local_position.x * ps.x, local_position.y * ps.y, local_position.z * ps.z};
  return p->position() + rotate_z(scaled, p->rotation_z());
}

void Transform::set_position(Vec3 world) {
  const Transform* p = parent_transform();
  if (!p) {
    local_position = world;
    return;
  }
  const Vec3 ps = p->lossy_scale();
  // Undoes position() in reverse order: subtract, unrotate, unscale. With a parent at (10, 0),
  // turned 90 degrees at scale 2, world (10, 4) gives (0, 4), then (4, 0), then local (2, 0).
  const Vec3 un = rotate_z(world - p->position(), -p->rotation_z());
  // An axis the parent scales to zero cannot be inverted, so its local value becomes 0 instead of
  // a division by zero.
  local_position = {ps.x != 0 ? un.x / ps.x : 0, ps.y != 0 ? un.y / ps.y : 0, ps.z != 0 ? un.z / ps.z : 0};
}

void Transform::set_rotation_z(float world_degrees) {
  const Transform* p = parent_transform();
  local_rotation.z = world_degrees - (p ? p->rotation_z() : 0.f);
}

void Transform::set_step_poses(Vec2 before, float before_degrees, Vec2 after, float after_degrees) {
  blending_ = true;
  before_ = before;
  after_ = after;
  before_degrees_ = before_degrees;
  after_degrees_ = after_degrees;
}

bool Transform::blend_applies() const {
  if (!blending_) return false;
  // Moves are detected by comparing poses, so writing the public local fields directly ends the
  // blend too.
  return same_pose(position().xy(), rotation_z(), after_, after_degrees_);
}

Vec3 Transform::drawn_position() const {
  if (blend_applies()) {
    // With x going from 1 to 2 and an alpha of 0.25, the object is drawn at 1.25. Steps record
    // only x and y, so z comes from the current pose.
    const Vec2 at = lerp(before_, after_, engine().fixed_alpha());
    return {at.x, at.y, position().z};
  }
  const Transform* p = parent_transform();
  if (!p) return local_position;
  const Vec3 ps = p->lossy_scale();
  const Vec3 scaled{local_position.x * ps.x, local_position.y * ps.y, local_position.z * ps.z};
  // Uses the parent's drawn pose, so a child of a blended body moves smoothly along with it.
  return p->drawn_position() + rotate_z(scaled, p->drawn_rotation_z());
}

float Transform::drawn_rotation_z() const {
  if (blend_applies()) return lerp(before_degrees_, after_degrees_, engine().fixed_alpha());
  const Transform* p = parent_transform();
  return (p ? p->drawn_rotation_z() : 0.f) + local_rotation.z;
}

}  // namespace velora::platform
