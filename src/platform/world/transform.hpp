// Transform: position, rotation and scale of a world object (sprites,
// physics bodies, particles), relative to its parent Transform.
//
// World units with y up; rotation is Euler degrees (z turns in the plane).
// World values compose through parents: position is rotated by the parent's
// z rotation and scaled by its scale.
//
// Drawn pose. A body moved by the physics changes its Transform only at the
// fixed steps (50 a second), while frames come at up to 120 a second. After
// each step the physics records the pose before and after it here; the
// drawn pose blends the two by Engine::fixed_alpha(), so what is drawn (and
// a camera that follows it) moves smoothly. Once anything else moves the
// Transform, the drawn pose is the Transform's own until the next step.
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

  // Where to draw the object this frame (world units, degrees).
  Vec3 drawn_position() const;
  float drawn_rotation_z() const;

  // Called by the physics after a step: the world pose the body had before
  // the step and the one it has now (already written to this Transform).
  void set_step_poses(Vec2 before, float before_degrees, Vec2 after, float after_degrees);
  // Stops blending (a body made static, or taken away).
  void clear_step_poses() { blending_ = false; }

 private:
  const Transform* parent_transform() const;
  // The step poses still apply: nothing has moved the Transform since.
  bool blend_applies() const;

  bool blending_ = false;
  Vec2 before_{}, after_{};
  float before_degrees_ = 0, after_degrees_ = 0;
};

// True when two world poses differ by no more than the rounding that a write
// through parent Transforms and a read back can add: not a move.
bool same_pose(Vec2 a, float a_degrees, Vec2 b, float b_degrees);

}  // namespace velora::platform
