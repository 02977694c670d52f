/*
 * Recovers the BodyLink pointer stored in a body's user data, null when none was stored, and reads
 * poses through the link's Transform.
 */
#include "platform/physics/body_link.hpp"

#include <box2d/box2d.h>

#include "platform/world/transform.hpp"

namespace velora::platform {

BodyLink* link_of(b2Body& body) { return reinterpret_cast<BodyLink*>(body.GetUserData().pointer); }

void read_pose(BodyLink& link, Vec2& position, float& degrees) {
  const Transform* t = link.transform.get();
  position = t ? t->position().xy() : Vec2{};
  degrees = t ? t->rotation_z() : 0.f;
}

}  // namespace velora::platform
