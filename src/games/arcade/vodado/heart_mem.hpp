// HeartMem: one of Vodado's two photos with its heart markers, one per
// heart position (the index is the position's number). The sample photo
// turns from its tilt, the short way through 0, to the mirrored tilt.
#pragma once

#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/graphic.hpp"

namespace velora {

class HeartControl;

class HeartMem : public platform::Component {
 public:
  platform::Ref<HeartControl> hControl;
  platform::Ref<platform::Image> iMem;
  std::vector<platform::Ref<platform::Object>> myHearts;
  float rtSpeed = 3;  // degrees per second
  bool _CalledRotate = false;
  float dtnAng = 0;  // degrees

  void HeartClick(int theID);
  void ChangeMe(platform::ImageAsset mImage, const std::vector<bool>& avaiHeart);
  void AllHeartHided();
  void CallForAnge(float ttAng, float ttSpeed);

 protected:
  void update() override;
};

}  // namespace velora
