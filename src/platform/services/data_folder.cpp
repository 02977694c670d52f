/*
 * Works out folders from environment variables, with fallbacks that end in the working folder when
 * HOME is missing too. The data and settings folders share xdg_base(); pictures_folder() also
 * reads the desktop's user-dirs.dirs through parse_user_dir(). Nothing here creates a folder.
 */
#include "platform/services/data_folder.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace velora::platform {
namespace {
// An XDG base folder: the variable when it holds an absolute path (the
// convention ignores relative ones), else the fallback under the home folder.
std::filesystem::path xdg_base(const char* variable, const char* under_home) {
  if (const char* xdg = std::getenv(variable); xdg && *xdg == '/') return xdg;
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / under_home;
  // Empty tells the callers that no base is known, so that they use their own fallback.
  return {};
}

std::filesystem::path home_folder() {
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".");
}
}  // namespace

std::filesystem::path default_data_dir() {
  const auto base = xdg_base("XDG_DATA_HOME", ".local/share");
  if (base.empty()) return std::filesystem::current_path() / "velora-data";
  return base / "velora";
}

std::filesystem::path default_config_dir() {
  const auto base = xdg_base("XDG_CONFIG_HOME", ".config");
  if (base.empty()) return std::filesystem::current_path() / "velora-config";
  return base / "velora";
}

std::filesystem::path parse_user_dir(std::string_view text, std::string_view key, const std::filesystem::path& home) {
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    std::string_view l = line;
    while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
    // The =" must follow the key at once, so comment lines and longer keys with the same start are
    // passed over. starts_with() comes first because substr() throws past the end.
    if (!l.starts_with(key) || l.substr(key.size(), 2) != "=\"") continue;
    // The first line with the key decides, even when its value is unusable. With home /home/me,
    // "$HOME/Bilder" gives /home/me/Bilder, while a relative "Bilder" gives an empty path.
    l.remove_prefix(key.size() + 2);
    const size_t close = l.rfind('"');
    if (close == std::string_view::npos) return {};
    l = l.substr(0, close);
    if (l == "$HOME") return home;
    if (l.starts_with("$HOME/")) return home / std::string(l.substr(6));
    if (l.starts_with("/")) return std::string(l);
    return {};
  }
  return {};
}

std::filesystem::path pictures_folder() {
  if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) return xdg;
  const auto home = home_folder();
  const auto config = xdg_base("XDG_CONFIG_HOME", ".config");
  if (!config.empty()) {
    std::ifstream in(config / "user-dirs.dirs");
    std::ostringstream text;
    // A file that cannot be opened leaves the text empty, which ends in the Pictures fallback.
    text << in.rdbuf();
    if (auto named = parse_user_dir(text.str(), "XDG_PICTURES_DIR", home); !named.empty()) return named;
  }
  return home / "Pictures";
}

std::filesystem::path absolute_data_dir(const std::filesystem::path& folder) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
  // Normalised by text alone: from /home/me, ./saves/../data becomes /home/me/data, whether or not
  // it exists.
  return ec ? folder : absolute.lexically_normal();
}

}  // namespace velora::platform
