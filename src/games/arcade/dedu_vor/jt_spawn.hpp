// JTSpawn: Dedu Vor's obstacle spawner. It makes the eight obstacle groups
// once, places them up the shaft, and moves a group that drops below the
// view above the highest one, so no object is made during play.
#pragma once

#include <vector>

#include "core/object_template.hpp"
#include "platform/engine/engine.hpp"

namespace velora {

class JTControl;

class JTSpawn : public platform::Component {
 public:
  platform::Ref<JTControl> jControl;
  ObjectTemplate blTemplate;
  platform::Ref<platform::Object> _container;
  std::vector<platform::Ref<platform::Object>> _Pool;
  int poolAmount = 8;
  int blockCount = 0;
  float lastBlockY = 1;

  // A group under this height below the camera is placed again above.
  static constexpr float kReuseBelowCamera = 5.5f;

  platform::Sequence excuteTheSetUp(bool firstTime);
  void letSetUp(bool first);
  void reuseThisBlock(platform::Object& thatBlock);
  void setTheBlock(platform::Object& theBLock);

 protected:
  void update() override;
};

}  // namespace velora
