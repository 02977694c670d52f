// Moving a file aside, with its -wal and -shm companions, so a fresh one can
// start at its path while the old bytes stay on disk: an unreadable store, a
// store kept as a backup when the player resets their progress, a settings
// file that cannot be parsed. Nothing here ever deletes a file.
#pragma once

#include <chrono>
#include <filesystem>
#include <string_view>

#include "platform/util/result.hpp"

namespace velora::platform {

// "<file>.<tag>-YYYYMMDDTHHMMSS" (UTC), with "-2", "-3"… appended when that
// name, or its -wal or -shm companion, is already taken.
std::filesystem::path aside_file_name(const std::filesystem::path& file, std::string_view tag,
                                      std::chrono::system_clock::time_point now);

// Renames the file and whichever of "<file>-wal" and "<file>-shm" exist to
// aside_file_name(file, tag, now()) and the same name plus "-wal"/"-shm".
// Gives the new name of the file.
Result<std::filesystem::path> move_file_aside(const std::filesystem::path& file, std::string_view tag);

// The same for a file that could not be read: "<file>.corrupt-…".
inline std::filesystem::path corrupt_file_name(const std::filesystem::path& file,
                                               std::chrono::system_clock::time_point now) {
  return aside_file_name(file, "corrupt", now);
}
inline Result<std::filesystem::path> move_corrupt_file_aside(const std::filesystem::path& file) {
  return move_file_aside(file, "corrupt");
}

}  // namespace velora::platform
