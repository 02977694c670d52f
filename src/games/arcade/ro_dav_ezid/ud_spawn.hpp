// UDSpawn: Ro dav Ezid's monster spawner. Seven monsters are made once, one
// per lane (heights −3.2 to 1.6, 0.8 apart), and reused. While playing, a
// chain of ticks sends a hidden monster across from a random side; every
// fifth tick shortens the wait by 0.1 s (down to 0.5 s) and raises the base
// speed by 0.1 (while under 6).
#pragma once

#include <vector>

#include "core/object_template.hpp"
#include "platform/engine/engine.hpp"

namespace velora {

class UDControl;

class UDSpawn : public platform::Component {
 public:
  platform::Ref<UDControl> uControl;
  ObjectTemplate _MonsterTemplate;
  platform::Ref<platform::Object> _Container;
  std::vector<platform::Ref<platform::Object>> mtPool;  // monster i keeps lane i
  int spCount = 0;
  static constexpr float stepBase = 1.0f;
  static constexpr float speedBase = 3.2f;
  float timeStep = stepBase;
  float mtSpeed = speedBase;
  std::vector<int> rdArray;
  bool wePlaying = false;

  static constexpr int kPoolSize = 7;
  static constexpr float kLaneStep = 0.8f;
  static constexpr float kLowestLane = -3.2f;
  static constexpr float kEntryX = 3.8f;  // both sides, out of view
  static constexpr float kShortestStep = 0.5f;
  static constexpr float kTopSpeed = 6.0f;
  static constexpr int kTicksPerRaise = 5;

  void PrepareEnemies(bool firstTime);
  void CallStart();
  void CallStop();
  platform::Sequence SpawnTheEnemies();

 private:
  // The monster of this tick: the first hidden one in the shuffled order.
  platform::Object* NextHidden();
  platform::SequenceId ticks_;
};

}  // namespace velora
