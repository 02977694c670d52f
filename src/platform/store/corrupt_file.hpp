// Moving an unreadable store file aside, with its -wal and -shm companions,
// so a fresh store can start at its path while the old bytes stay on disk
// for whoever wants to look at them. Nothing here ever deletes a file.
#pragma once

#include <chrono>
#include <filesystem>

#include "platform/util/result.hpp"

namespace velora::platform {

// "<file>.corrupt-YYYYMMDDTHHMMSS" (UTC), with "-2", "-3"… appended when that
// name, or its -wal or -shm companion, is already taken.
std::filesystem::path corrupt_file_name(const std::filesystem::path& file,
                                        std::chrono::system_clock::time_point now);

// Renames the file and whichever of "<file>-wal" and "<file>-shm" exist to
// corrupt_file_name(file, now()) and the same name plus "-wal"/"-shm".
// Gives the new name of the file.
Result<std::filesystem::path> move_corrupt_file_aside(const std::filesystem::path& file);

}  // namespace velora::platform
