/*
 * Picks an unused, time-stamped name beside a file and renames the file and its companions to it.
 * The name is chosen by checking all three suffixes first, so the group can move under one common
 * base name. The check and the renames are separate steps, not one atomic operation.
 */
#include "platform/store/corrupt_file.hpp"

#include <fmt/format.h>

#include <array>
#include <ctime>
#include <string>
#include <string_view>
#include <system_error>

namespace velora::platform {
namespace {

// The database itself first: if a later rename fails, its bytes are already safe.
constexpr std::array<std::string_view, 3> kFileSuffixes = {"", "-wal", "-shm"};

std::filesystem::path with_suffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path result = file;
  result += suffix;
  return result;
}

// symlink_status, so that even a dangling link counts as taken.
bool is_present(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// A leftover companion alone also blocks a name; otherwise a moved database could end up beside a
// -wal that belongs to another one.
bool is_taken(const std::filesystem::path& name) {
  for (std::string_view suffix : kFileSuffixes) {
    if (is_present(with_suffix(name, suffix))) return true;
  }
  return false;
}

std::string utc_stamp(std::chrono::system_clock::time_point now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 give "202501"; the zero padding makes
  // names sort by time.
  return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                     utc.tm_min, utc.tm_sec);
}

}  // namespace

std::filesystem::path aside_file_name(const std::filesystem::path& file, std::string_view tag,
                                      std::chrono::system_clock::time_point now) {
  const std::filesystem::path first = with_suffix(file, fmt::format(".{}-{}", tag, utc_stamp(now)));
  std::filesystem::path name = first;
  for (int attempt = 2; is_taken(name); ++attempt) {
    // Built from first, not from the previous name, so a third try ends in "-3" and not in "-2-3".
    name = with_suffix(first, fmt::format("-{}", attempt));
  }
  return name;
}

Result<std::filesystem::path> move_file_aside(const std::filesystem::path& file, std::string_view tag) {
  const std::filesystem::path destination = aside_file_name(file, tag, std::chrono::system_clock::now());
  for (std::string_view suffix : kFileSuffixes) {
    const std::filesystem::path from = with_suffix(file, suffix);
    if (!is_present(from)) continue;
    // SQLite finds a log by the database's name plus "-wal", so the suffix must stay at the very
    // end of the new name.
    const std::filesystem::path to = with_suffix(destination, suffix);
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (error) {
      return Error{fmt::format("cannot rename {} to {}: {}", from.string(), to.string(), error.message())};
    }
  }
  // Reached also when none of the three files existed; the name then refers to nothing on disk.
  return destination;
}

}  // namespace velora::platform
