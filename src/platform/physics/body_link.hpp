// What ties a Box2D body to its object: kept in the body's user data, so a
// step can exchange poses between bodies and Transforms. Internal to physics/.
#pragma once

#include "platform/engine/ref.hpp"
#include "platform/math/vec.hpp"

class b2Body;

namespace velora::platform {

class Transform;

struct BodyLink {
  Ref<Transform> transform;
  // The pose last exchanged with the Transform: a Transform that no longer
  // shows it was moved by someone else, and the body follows.
  Vec2 written_position{};
  float written_degrees = 0;
};

BodyLink* link_of(b2Body& body);
// The world pose of the link's Transform (the origin when it has none).
void read_pose(BodyLink& link, Vec2& position, float& degrees);

inline constexpr float kDegreesPerRadian = 57.29577951308232f;

}  // namespace velora::platform
