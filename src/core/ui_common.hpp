// UICommon: the quit button of a game screen, straight back to the hub.
#pragma once

#include "platform/engine/engine.hpp"

namespace velora {

class UICommon : public platform::Component {
 public:
  void ClickQuit();
};

}  // namespace velora
