// Transform: position, rotation and scale of a world object (sprites,
// physics bodies, particles), relative to its parent Transform.
//
// World units with y up; rotation is Euler degrees (z turns in the plane).
// World values compose through parents: position is rotated by the parent's
// z rotation and scaled by its scale.
#pragma once

#include "platform/engine/component.hpp"
#include "platform/math/vec.hpp"

namespace velora::platform {

class Transform : public Component {
 public:
  Vec3 local_position{};
  Vec3 local_rotation{};  // Euler degrees
  Vec3 local_scale{1, 1, 1};

  Vec3 position() const;  // world
  void set_position(Vec3 world);
  float rotation_z() const;  // world, degrees
  void set_rotation_z(float world_degrees);
  Vec3 lossy_scale() const;

 private:
  const Transform* parent_transform() const;
};

}  // namespace velora::platform
