/*
 * Checks that an address is a web address, then either hands it to a launcher or records it. Both
 * browsers apply the same check first, so a recorded run refuses what a desktop run would refuse.
 * Failures that come after a successful start are collected from the launcher through failed().
 */
#include "platform/services/browser.hpp"

#include <spdlog/spdlog.h>
#include <algorithm>
#include <cctype>

#include "platform/services/launcher.hpp"

namespace velora::platform {

bool is_web_address(std::string_view url) {
  auto starts_with_ci = [&](std::string_view prefix) {
    return url.size() > prefix.size() && std::equal(prefix.begin(), prefix.end(), url.begin(), [](char a, char b) {
             return a == std::tolower(static_cast<unsigned char>(b));
           });
  };
  const bool control = std::any_of(url.begin(), url.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
  return !control && (starts_with_ci("http://") || starts_with_ci("https://"));
}

DesktopBrowser::DesktopBrowser() : launcher_(std::make_unique<SpawnLauncher>()) {}
DesktopBrowser::~DesktopBrowser() = default;

bool DesktopBrowser::open(std::string_view url) {
  if (!is_web_address(url)) {
    spdlog::warn("refused to open '{}': only http and https addresses are opened", url);
    return false;
  }
  spdlog::info("browser: {}", url);
  return launcher_->launch({"xdg-open", std::string(url)});
}

std::vector<std::string> DesktopBrowser::failed() {
  std::vector<std::string> urls;
  for (auto& argv : launcher_->failed()) {
    // open() launches two arguments, the program and the address, so the address is element 1.
    if (argv.size() == 2) urls.push_back(std::move(argv[1]));
  }
  return urls;
}

bool RecordingBrowser::open(std::string_view url) {
  if (!is_web_address(url)) {
    spdlog::warn("refused to open '{}': only http and https addresses are opened", url);
    return false;
  }
  spdlog::info("browser: {}", url);
  opened_.emplace_back(url);
  return true;
}

}  // namespace velora::platform
