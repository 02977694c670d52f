#include "platform/util/durable_file.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/util/file_system.hpp"

namespace velora::platform {
namespace {
namespace fs = std::filesystem;

constexpr std::string_view kTemporaryTag = ".tmp-";
constexpr std::string_view kOldDownloadTag = ".part";

std::atomic<uint64_t> g_next_temporary{0};

std::string reason(std::string_view what, const fs::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// "<name>.tmp-<pid>-<n>" → pid; 0 when `name` is not such a temporary.
pid_t writer_of(std::string_view name) {
  const size_t tag = name.rfind(kTemporaryTag);
  if (tag == std::string_view::npos || tag == 0) return 0;
  const std::string_view rest = name.substr(tag + kTemporaryTag.size());
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
  if (ec != std::errc{} || pid <= 0) return 0;
  const std::string_view tail(end, static_cast<size_t>(rest.data() + rest.size() - end));
  if (!tail.empty() && (tail.front() != '-' || tail.size() == 1 ||
                        tail.substr(1).find_first_not_of("0123456789") != std::string_view::npos)) {
    return 0;
  }
  return pid;
}

bool process_is_gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// A temporary no one is writing: its process ended, or (`own_too`, at the
// start of this process) it is this process's from a run with the same pid.
bool is_stale(std::string_view name, bool own_too) {
  if (name.ends_with(kOldDownloadTag) && name.size() > kOldDownloadTag.size()) return true;
  const pid_t pid = writer_of(name);
  if (pid == 0) return false;
  return (own_too && pid == ::getpid()) || process_is_gone(pid);
}

bool remove_if_stale(const fs::directory_entry& entry, bool own_too) {
  std::error_code ec;
  if (!entry.is_regular_file(ec) || !is_stale(entry.path().filename().string(), own_too)) return false;
  return file_system().unlink(entry.path().c_str()) == 0;
}

// Temporaries of `file` that killed processes left behind.
void remove_stale_siblings(const fs::path& file) {
  const std::string prefix = file.filename().string() + std::string(kTemporaryTag);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(file.parent_path().empty() ? "." : file.parent_path(), ec)) {
    if (entry.path().filename().string().starts_with(prefix)) remove_if_stale(entry, false);
  }
}

Status sync_folder_of(const fs::path& file) {
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  FileSystem& files = file_system();
  const int fd = files.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return Error{reason("cannot open the folder", folder)};
  const bool synced = files.fsync(fd) == 0;
  const std::string why = synced ? std::string() : reason("cannot sync the folder", folder);
  files.close(fd);
  if (!synced) return Error{why};
  return Status::success();
}
}  // namespace

DurableFile::DurableFile(fs::path file, fs::path temporary, int fd)
    : file_(std::move(file)), temporary_(std::move(temporary)), fd_(fd) {}

DurableFile::DurableFile(DurableFile&& other) noexcept
    : file_(std::move(other.file_)),
      temporary_(std::move(other.temporary_)),
      fd_(std::exchange(other.fd_, -1)),
      size_(other.size_) {}

DurableFile& DurableFile::operator=(DurableFile&& other) noexcept {
  if (this != &other) {
    abandon();
    file_ = std::move(other.file_);
    temporary_ = std::move(other.temporary_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
  }
  return *this;
}

DurableFile::~DurableFile() { abandon(); }

Result<DurableFile> DurableFile::create(const fs::path& file, mode_t mode) {
  remove_stale_siblings(file);
  fs::path temporary = file;
  temporary += std::string(kTemporaryTag) + std::to_string(::getpid()) + "-" + std::to_string(g_next_temporary++);
  const int fd = file_system().open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return Error{reason("cannot write", file)};
  return DurableFile(file, std::move(temporary), fd);
}

Status DurableFile::fail(std::string what) {
  abandon();
  return Error{std::move(what)};
}

Status DurableFile::append(std::string_view bytes) {
  if (fd_ < 0) return Error{"cannot write " + file_.string() + ": it was abandoned"};
  FileSystem& files = file_system();
  while (!bytes.empty()) {
    const ssize_t n = files.write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;  // a device that takes nothing would loop for ever
      return fail(reason("cannot write", file_));
    }
    bytes.remove_prefix(static_cast<size_t>(n));
    size_ += n;
  }
  return Status::success();
}

Status DurableFile::commit(WhenPresent present) {
  if (fd_ < 0) return Error{"cannot write " + file_.string() + ": it was abandoned"};
  FileSystem& files = file_system();
  if (files.fsync(fd_) != 0) return fail(reason("cannot sync", file_));
  if (files.close(std::exchange(fd_, -1)) != 0) return fail(reason("cannot close", file_));
  // A link fails where the name is taken, and leaves the temporary's name to remove.
  const bool named = present == WhenPresent::Replace ? files.rename(temporary_.c_str(), file_.c_str()) == 0
                                                     : files.link(temporary_.c_str(), file_.c_str()) == 0;
  const std::string why = named ? std::string() : reason("cannot replace", file_);
  if (!named || present == WhenPresent::Keep) files.unlink(temporary_.c_str());
  temporary_.clear();
  if (!named) return Error{why};
  // The new bytes have the name; only after this sync does the name survive a power cut.
  return sync_folder_of(file_);
}

void DurableFile::abandon() {
  if (temporary_.empty()) return;
  FileSystem& files = file_system();
  if (fd_ >= 0) files.close(fd_);
  fd_ = -1;
  files.unlink(temporary_.c_str());
  temporary_.clear();
}

Status write_file_atomically(const fs::path& file, std::string_view bytes, mode_t mode, WhenPresent present) {
  auto written = DurableFile::create(file, mode);
  if (!written) return Error{written.error()};
  if (Status appended = written->append(bytes); !appended) return appended;
  return written->commit(present);
}

bool is_durable_temporary(std::string_view name) {
  return writer_of(name) != 0 || (name.ends_with(kOldDownloadTag) && name.size() > kOldDownloadTag.size());
}

int remove_stale_temporaries(const fs::path& folder, bool recursive) {
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  if (recursive) {
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      entries.push_back(*it);
    }
  } else {
    for (const auto& entry : fs::directory_iterator(folder, ec)) entries.push_back(entry);
  }
  int removed = 0;
  for (const auto& entry : entries) removed += remove_if_stale(entry, true) ? 1 : 0;
  return removed;
}

}  // namespace velora::platform
