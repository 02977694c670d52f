// Opens addresses in the desktop's browser for game code, and tells the
// player when it cannot:
//
//   engine.system<LinkOpener>().open(settings.privacy_url);   // {server} expanded
//
// Only http and https addresses are opened (others are refused and logged).
// When no browser can be started, or the one started fails, an alert
// "Cannot open the link" shows the address, which is also put on the
// clipboard, so the player can paste it into a browser of their own.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/engine.hpp"

namespace velora::platform {

class LinkOpener : public EngineSystem {
 public:
  explicit LinkOpener(Engine& engine);

  void open(std::string_view address);

 private:
  void cannot_open(const std::string& url);
  Engine& engine_;
};

}  // namespace velora::platform
