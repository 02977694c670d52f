// Opening addresses in the desktop's browser.
//
// Only http and https addresses are ever handed on; anything else (file:,
// javascript:, a bare path) is refused and logged. In a window the desktop
// browser starts `xdg-open ADDRESS` from an argument vector (never a shell
// string). Headless runs and tests use the recording browser, which opens
// nothing and remembers what it was asked. Game code opens links through
// LinkOpener (link_opener.hpp), which tells the player when that fails.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velora::platform {

bool is_web_address(std::string_view url);

class Browser {
 public:
  virtual ~Browser() = default;
  // False when the address was refused or could not be opened.
  virtual bool open(std::string_view url) = 0;
  // Addresses whose opening started but has since failed (main thread).
  virtual std::vector<std::string> failed() { return {}; }
};

class Launcher;

class DesktopBrowser : public Browser {
 public:
  DesktopBrowser();
  ~DesktopBrowser() override;
  bool open(std::string_view url) override;
  std::vector<std::string> failed() override;

 private:
  std::unique_ptr<Launcher> launcher_;
};

class RecordingBrowser : public Browser {
 public:
  bool open(std::string_view url) override;
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

}  // namespace velora::platform
