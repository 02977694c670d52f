// Opening addresses in the desktop's browser.
//
// Only http and https addresses are ever handed on; anything else (file:,
// javascript:, a bare path) is refused and logged. Headless runs and tests use
// the recording browser, which opens nothing and remembers what it was asked.
#pragma once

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
};

class RecordingBrowser : public Browser {
 public:
  bool open(std::string_view url) override;
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

}  // namespace velora::platform
