// Where the program keeps the player's files, by the desktop's conventions:
//   data      --data-dir, else $XDG_DATA_HOME/velora, else ~/.local/share/velora
//   settings  $XDG_CONFIG_HOME/velora/settings.json, else ~/.config/velora/settings.json
//   pictures  $XDG_PICTURES_DIR, else the XDG_PICTURES_DIR line of
//             $XDG_CONFIG_HOME/user-dirs.dirs (else ~/.config/user-dirs.dirs),
//             else ~/Pictures
// Every such path is worked out here, so there is one place to change them.
#pragma once

#include <filesystem>
#include <string_view>

namespace velora::platform {

std::filesystem::path default_data_dir();
std::filesystem::path default_config_dir();
std::filesystem::path pictures_folder();

// The folder named by `key` ("XDG_PICTURES_DIR") in the text of a
// user-dirs.dirs file, with a leading $HOME replaced by `home`; empty when the
// line is missing or not of the form KEY="$HOME/…" or KEY="/…".
std::filesystem::path parse_user_dir(std::string_view user_dirs, std::string_view key,
                                     const std::filesystem::path& home);

// `folder` as an absolute path, fixed once at start: every file the program
// names later (cache files, file addresses, the store) stays right whatever
// the working folder or the spelling on the command line.
std::filesystem::path absolute_data_dir(const std::filesystem::path& folder);

}  // namespace velora::platform
