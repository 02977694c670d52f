// RVSongLib: the question source of Durozez Orud. It draws the song order
// once, when the screen starts, and walks it question by question (all 44
// songs before any comes again, then the same order once more).
#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.hpp"

namespace velora {

class RVControl;

class RVSongLib : public platform::Component {
 public:
  std::vector<std::string> libNames;
  platform::Ref<RVControl> rControl;
  std::vector<int> rdArray;
  int qCount = 0;

  void callPrepare();
  void callAQuestion(int opAmount);
};

}  // namespace velora
