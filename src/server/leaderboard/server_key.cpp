#include "server/leaderboard/server_key.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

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

Result<std::string> load_or_create_server_key(std::string_view configured, const std::filesystem::path& data_dir) {
  if (!configured.empty()) {
    if (configured.size() < kShortestKey) return Error{"leaderboard_key is too short (16 characters at least)"};
    return std::string(configured);
  }
  const std::filesystem::path file = data_dir / kServerKeyFile;
  std::error_code ec;
  std::filesystem::create_directories(data_dir, ec);
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return read_key(file);
    return Error{"cannot create " + file.string() + ": " + std::strerror(errno)};
  }
  const std::string key = random_hex(kKeyBytes) + "\n";
  const bool written = write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && fsync(fd) == 0;
  close(fd);
  if (!written) {
    std::filesystem::remove(file, ec);
    return Error{"cannot write " + file.string()};
  }
  return key.substr(0, key.size() - 1);
}

}  // namespace velora::platform
