// SDL's clipboard and text entry (desktop_text.hpp), for a run in a window.
#pragma once

#include "platform/backend/desktop_text.hpp"

namespace velora::platform {

class SdlClipboard : public Clipboard {
 public:
  void set_text(const std::string& text) override;
  std::optional<std::string> text() const override;
};

class SdlTextEntry : public TextEntry {
 public:
  void start() override;
  void stop() override;
};

}  // namespace velora::platform
