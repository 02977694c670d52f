#include "platform/services/data_folder.hpp"

#include <cstdlib>

namespace velora::platform {

std::filesystem::path default_data_dir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    return std::filesystem::path(xdg) / "velora";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "velora";
  }
  return std::filesystem::current_path() / "velora-data";
}

}  // namespace velora::platform
