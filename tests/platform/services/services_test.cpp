#include "platform/services/services.hpp"

#include "platform/backend/sdl_image_codec.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace velora::platform {
namespace {

struct DesktopClipboard : Clipboard {
  std::optional<std::string>* held;
  explicit DesktopClipboard(std::optional<std::string>* h) : held(h) {}
  void set_text(const std::string& text) override { *held = text; }
  std::optional<std::string> text() const override { return *held; }
};

// In a window the clipboard is the desktop's, so what another program copies
// is what a paste reads; when the desktop holds no text, the last copy made
// here stands in.
TEST(Services, TheClipboardIsTheDesktopsWhenOneIsGiven) {
  Services own(Settings{}, "", std::make_unique<RecordingBrowser>(), std::make_unique<SdlImageCodec>());
  own.set_clipboard("first");
  EXPECT_EQ(own.clipboard(), "first") << "headless, the program keeps its own clipboard";

  std::optional<std::string> desktop;
  Services windowed(Settings{}, "", std::make_unique<RecordingBrowser>(), std::make_unique<SdlImageCodec>());
  windowed.use_desktop_clipboard(std::make_unique<DesktopClipboard>(&desktop));
  windowed.set_clipboard("From Lumivan with love");
  EXPECT_EQ(desktop, "From Lumivan with love") << "a copy reaches the desktop";
  desktop = "copied elsewhere";
  EXPECT_EQ(windowed.clipboard(), "copied elsewhere") << "a paste reads the desktop's clipboard";
  desktop.reset();
  EXPECT_EQ(windowed.clipboard(), "From Lumivan with love") << "with no text on the desktop, our last copy";
}

}  // namespace
}  // namespace velora::platform
