// JTGroup: one obstacle group of Dedu Vor: a left and a right block with a
// gap between them, and a smaller block below the gap. changeLevel narrows
// the gap and raises the lower block with the difficulty.
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/math/vec.hpp"

namespace velora {

class JTSpawn;

class JTGroup : public platform::Component {
 public:
  platform::Ref<JTSpawn> _Spawnner;
  platform::Ref<platform::Object> _Left;
  platform::Ref<platform::Object> _Right;
  platform::Ref<platform::Object> _Bottom;
  platform::Vec2 vtl{};
  platform::Vec2 vtr{};
  platform::Vec2 vtb{};

  // 0, 1 or 2; any other value reapplies the stored positions.
  void changeLevel(int diffi);
};

}  // namespace velora
