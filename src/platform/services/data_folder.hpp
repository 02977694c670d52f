// Where the player's data lives: --data-dir, else $XDG_DATA_HOME/velora,
// else ~/.local/share/velora.
#pragma once

#include <filesystem>

namespace velora::platform {

std::filesystem::path default_data_dir();

}  // namespace velora::platform
