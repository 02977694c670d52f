// What the desktop gives text fields and copy-and-paste, as interfaces: the
// window's build has SDL's (sdl_desktop_text.hpp); a headless run has none,
// and keeps a clipboard of its own (Services) and needs no text entry.
#pragma once

#include <optional>
#include <string>

namespace velora::platform {

// The desktop's clipboard.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void set_text(const std::string& text) = 0;
  // nullopt when the clipboard holds no text.
  virtual std::optional<std::string> text() const = 0;
};

// The desktop's text entry (its input methods, a screen keyboard): typed
// text arrives only while it is on, as the window's text events.
class TextEntry {
 public:
  virtual ~TextEntry() = default;
  virtual void start() = 0;
  virtual void stop() = 0;
};

}  // namespace velora::platform
