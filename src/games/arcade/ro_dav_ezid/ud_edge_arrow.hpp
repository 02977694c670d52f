// UDEdgeArrow: Ro dav Ezid's character can fly out of the view (its height
// is not bounded); an arrow at that edge of the screen then points to where
// it is, until it comes back.
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/world/transform.hpp"

namespace velora {

class UDEdgeArrow : public platform::Component {
 public:
  platform::Ref<platform::Transform> character;
  float viewHalfHeight = 5;                      // world units seen above and below the camera's centre
  platform::Ref<platform::Object> above, below;  // the two arrows

 protected:
  void late_update() override;
};

}  // namespace velora
