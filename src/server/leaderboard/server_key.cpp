#include "server/leaderboard/server_key.hpp"

#include <sys/stat.h>

#include <fstream>

#include "platform/util/durable_file.hpp"
#include "platform/util/signature.hpp"

namespace velora::platform {
namespace {

constexpr size_t kKeyBytes = 32;
constexpr size_t kShortestKey = 16;  // characters of a configured key

Result<std::string> read_key(const std::filesystem::path& file) {
  struct stat info {};
  if (stat(file.c_str(), &info) != 0) return Error{"cannot read " + file.string()};
  if ((info.st_mode & 077) != 0) {
    return Error{file.string() + " can be read by others; make it readable by its owner only (chmod 600)"};
  }
  std::ifstream in(file);
  std::string key;
  std::getline(in, key);
  if (key.size() < kShortestKey) return Error{file.string() + " holds no usable key"};
  return key;
}

}  // namespace

Result<std::string> load_or_create_server_key(std::string_view configured, const std::filesystem::path& file) {
  if (!configured.empty()) {
    if (configured.size() < kShortestKey) return Error{"the configured key is too short (16 characters at least)"};
    return std::string(configured);
  }
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // An empty file never held a key (a start that stopped before writing it,
  // in an older version), so no player holds a token from it: it is replaced.
  const auto size = std::filesystem::file_size(file, ec);
  const bool present = !ec;
  if (present && size > 0) return read_key(file);
  const std::string key = random_hex(kKeyBytes);
  // Two processes starting at once on one folder: the first key stays, and both use it.
  const Status written = write_file_atomically(file, key + "\n", 0600,
                                               present ? WhenPresent::Replace : WhenPresent::Keep);
  if (written) return key;
  // Another process's key, which won the name, is as good as ours; our own
  // key, named but not synced, is not kept yet and must not be used.
  if (!present && std::filesystem::exists(file, ec)) {
    Result<std::string> theirs = read_key(file);
    if (!theirs || *theirs != key) return theirs;
  }
  return Error{written.error()};
}

}  // namespace velora::platform
