#include "platform/world/transform.hpp"

#include <numbers>

#include "platform/engine/object.hpp"

namespace velora::platform {
namespace {
Vec3 rotate_z(Vec3 v, float degrees) {
  const float r = degrees * std::numbers::pi_v<float> / 180.f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

const Transform* Transform::parent_transform() const {
  for (const Object* p = object().parent(); p; p = p->parent()) {
    if (auto* t = p->get<Transform>()) return t;
  }
  return nullptr;
}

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
  const Vec3 un = rotate_z(world - p->position(), -p->rotation_z());
  local_position = {ps.x != 0 ? un.x / ps.x : 0, ps.y != 0 ? un.y / ps.y : 0, ps.z != 0 ? un.z / ps.z : 0};
}

void Transform::set_rotation_z(float world_degrees) {
  const Transform* p = parent_transform();
  local_rotation.z = world_degrees - (p ? p->rotation_z() : 0.f);
}

}  // namespace velora::platform
