// JTHeightScore: Dedu Vor's running score in the top bar. The game scores
// the chibi's height, rounded down, when it ends; during play the bar shows
// that same number as it climbs, so the player sees the score grow.
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/world/transform.hpp"

namespace velora {

class JTHeightScore : public platform::Component {
 public:
  platform::Ref<platform::Transform> chibi;
  platform::Ref<platform::Text> shown;

 protected:
  void update() override;

 private:
  int last_ = -1;
};

}  // namespace velora
