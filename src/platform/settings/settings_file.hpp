// The settings file on disk, which also keeps the player's choices.
//
// Reading never loses the player's own edits: a file that cannot be read as
// settings (not JSON, not an object) is moved aside as
// "<file>.unreadable-<UTC time>" before the defaults are used, so the next
// save starts a new file instead of overwriting it.
//
// Saving writes the player's choices into the file and keeps every other key
// it holds, atomically: a temporary file beside it, fsync, rename, fsync of
// the folder. After a crash there is the old file or the new one, never a mix.
#pragma once

#include <filesystem>

#include "platform/settings/settings.hpp"
#include "platform/util/result.hpp"

namespace velora::platform {

// The defaults overridden by `file`; the defaults when it is missing, and
// when it is unreadable (then moved aside, and logged).
Settings read_settings_file(const std::filesystem::path& file);

Status save_player_choices(const std::filesystem::path& file, const Settings& settings);

}  // namespace velora::platform
