/*
 * Passes file calls to the real file system while keeping a model of one folder in memory. The
 * model maps names to node indexes, and a node holds the bytes written and the bytes last synced.
 * A typical call takes the lock, gives up if the process has "crashed", applies the chosen fault,
 * makes the real call, and updates the model only if that succeeded. fsync copies current state to
 * synced state, and after_power_cut joins the synced names with the synced bytes.
 */
#include "support/faulty_file_system.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

namespace velora::testing_support {
namespace {
platform::FileSystem& real() { return platform::system_file_system(); }

std::string read_whole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fails the way a POSIX call does, errno set and -1 returned, so that callers can write it as one
// return statement.
int failed(int error) {
  errno = error;
  return -1;
}
}  // namespace

const char* fault_name(FileFault fault) {
  switch (fault) {
    case FileFault::None:
      return "no fault";
    case FileFault::OpenFails:
      return "open fails";
    case FileFault::WriteFails:
      return "write fails";
    case FileFault::ShortWrites:
      return "short writes";
    case FileFault::NoSpace:
      return "no space left";
    case FileFault::SyncFails:
      return "fsync fails";
    case FileFault::RenameFails:
      return "rename fails";
    case FileFault::FolderSyncFails:
      return "folder fsync fails";
    case FileFault::CrashBeforeRename:
      return "crash before the rename";
    case FileFault::CrashAfterRename:
      return "crash after the rename";
  }
  return "?";
}

// Kept by hand: a fault added to the enum must be added here as well, or tests that loop over this
// list will miss it.
std::vector<FileFault> every_file_fault() {
  return {FileFault::None,
          FileFault::OpenFails,
          FileFault::WriteFails,
          FileFault::ShortWrites,
          FileFault::NoSpace,
          FileFault::SyncFails,
          FileFault::RenameFails,
          FileFault::FolderSyncFails,
          FileFault::CrashBeforeRename,
          FileFault::CrashAfterRename};
}

// The folder must exist, since listing it throws otherwise. It is stored absolute and normalised
// because in_folder compares paths by plain equality.
FaultyFileSystem::FaultyFileSystem(std::filesystem::path folder, FileFault fault)
    : folder_(std::filesystem::absolute(folder).lexically_normal()), fault_(fault) {
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    if (!entry.is_regular_file()) continue;
    const std::string bytes = read_whole(entry.path());
    nodes_.push_back({bytes, bytes});
    // Names hold an index and not a pointer, because nodes_ may move its elements when it grows.
    // Two names may share one index after a link.
    names_[entry.path().filename().string()] = static_cast<int>(nodes_.size() - 1);
  }
  synced_names_ = names_;
}

// True only for direct children: "folder/a" counts, "folder/sub/a" does not. The test is on the
// path's text, so symbolic links are not resolved. `name` is set only when the result is true.
bool FaultyFileSystem::in_folder(const char* path, std::string& name) const {
  const std::filesystem::path p = std::filesystem::absolute(path).lexically_normal();
  if (p.parent_path() != folder_) return false;
  name = p.filename().string();
  return true;
}

// Call with mutex_ held; it takes no lock itself. `result` is filled only when the answer is true.
bool FaultyFileSystem::stopped(int& result) {
  if (!crashed_) return false;
  result = failed(EIO);
  return true;
}

int FaultyFileSystem::open(const char* path, int flags, mode_t mode) {
  std::lock_guard lock(mutex_);
  int result = 0;
  if (stopped(result)) return result;
  const bool is_folder = (flags & O_DIRECTORY) != 0 && std::filesystem::absolute(path).lexically_normal() == folder_;
  std::string name;
  const bool modelled = !is_folder && in_folder(path, name);
  // Struck before the real call, so no file is created. Opens without O_CREAT, such as opening the
  // folder in order to sync it, still go through.
  if (fault_ == FileFault::OpenFails && (flags & O_CREAT)) {
    struck_ = true;
    return failed(EACCES);
  }
  const int fd = real().open(path, flags, mode);
  if (fd < 0) return fd;
  if (is_folder) {
    open_[fd] = Open{-1};
  } else if (modelled) {
    auto found = names_.find(name);
    if (found == names_.end()) {
      // A new file starts with nothing written and nothing synced, and its name is not in
      // synced_names_ until the folder is synced.
      nodes_.push_back({});
      found = names_.emplace(name, static_cast<int>(nodes_.size() - 1)).first;
    }
    // Only the written bytes are cleared. A file synced as "old", then truncated and not synced
    // again, still reads "old" after a power cut.
    if (flags & O_TRUNC) nodes_[found->second].bytes.clear();
    open_[fd] = Open{found->second};
  }
  return fd;
}

ssize_t FaultyFileSystem::write(int fd, const void* data, size_t size) {
  std::lock_guard lock(mutex_);
  int result = 0;
  if (stopped(result)) return result;
  size_t take = size;
  // Counted over all descriptors together, so "first write" means the first of this object, not of
  // each file.
  ++writes_;
  if (fault_ == FileFault::WriteFails && writes_ == 1) {
    struck_ = true;
    return failed(EIO);
  }
  if (fault_ == FileFault::ShortWrites) {
    struck_ = true;
    // A caller that loops sees 20 bytes go out as 7, 7 and 6; one that ignores the returned count
    // loses the rest.
    take = std::min<size_t>(size, 7);
  }
  if (fault_ == FileFault::NoSpace) {
    struck_ = true;
    if (writes_ > 1) return failed(ENOSPC);
    // The first write takes half, but at least one byte if there is one: 10 bytes give 5, and the
    // next write gets ENOSPC. That leaves a partly written file behind.
    take = std::min<size_t>(size, std::max<size_t>(1, size / 2));
  }
  const ssize_t n = real().write(fd, data, take);
  if (n > 0) {
    if (auto found = open_.find(fd); found != open_.end() && found->second.node >= 0) {
      // Records n, the count really taken, and not the size asked for, so the model follows short
      // writes.
      nodes_[found->second.node].bytes.append(static_cast<const char*>(data), static_cast<size_t>(n));
    }
  }
  return n;
}

int FaultyFileSystem::fsync(int fd) {
  std::lock_guard lock(mutex_);
  int result = 0;
  if (stopped(result)) return result;
  const auto found = open_.find(fd);
  const bool folder = found != open_.end() && found->second.node < 0;
  if ((fault_ == FileFault::SyncFails && !folder) || (fault_ == FileFault::FolderSyncFails && folder)) {
    struck_ = true;
    return failed(EIO);
  }
  const int synced = real().fsync(fd);
  if (synced == 0 && found != open_.end()) {
    // Syncing the folder saves names but no contents, and syncing a file saves contents but no
    // name; a new file needs both to survive.
    if (folder) synced_names_ = names_;
    else nodes_[found->second.node].synced = nodes_[found->second.node].bytes;
  }
  return synced;
}

int FaultyFileSystem::close(int fd) {
  std::lock_guard lock(mutex_);
  // The kernel hands out descriptor numbers again, so an old entry would tie a later file's writes
  // to the wrong node.
  open_.erase(fd);
  // Even a stopped process has its files closed by the kernel.
  return real().close(fd);
}

int FaultyFileSystem::rename(const char* from, const char* to) {
  return give_name(from, to, true, [this](const char* f, const char* t) { return real().rename(f, t); });
}

int FaultyFileSystem::link(const char* from, const char* to) {
  return give_name(from, to, false, [this](const char* f, const char* t) { return real().link(f, t); });
}

int FaultyFileSystem::give_name(const char* from, const char* to, bool moves,
                                const std::function<int(const char*, const char*)>& op) {
  std::lock_guard lock(mutex_);
  int result = 0;
  if (stopped(result)) return result;
  if (fault_ == FileFault::RenameFails) {
    struck_ = true;
    return failed(EIO);
  }
  if (fault_ == FileFault::CrashBeforeRename) {
    // The real operation has not run, so both the disk and the model keep the old names.
    struck_ = crashed_ = true;
    return failed(EIO);
  }
  const int named = op(from, to);
  std::string old_name, new_name;
  if (named == 0 && in_folder(from, old_name) && in_folder(to, new_name)) {
    if (auto found = names_.find(old_name); found != names_.end()) {
      // A replaced file's node stays in nodes_, because synced_names_ may still point to it. After
      // renaming "a.tmp" to "a" without a folder sync, a power cut still gives the old "a".
      names_[new_name] = found->second;
      if (moves) names_.erase(old_name);
    }
  }
  // Comes after the operation and the model update: the new name is in place although the caller
  // is told of a failure.
  if (fault_ == FileFault::CrashAfterRename) {
    struck_ = crashed_ = true;
    return failed(EIO);
  }
  return named;
}

int FaultyFileSystem::unlink(const char* path) {
  std::lock_guard lock(mutex_);
  int result = 0;
  if (stopped(result)) return result;
  const int removed = real().unlink(path);
  std::string name;
  // synced_names_ keeps the name, so a power cut brings the file back unless the folder is synced
  // after this.
  if (removed == 0 && in_folder(path, name)) names_.erase(name);
  return removed;
}

bool FaultyFileSystem::crashed() const {
  std::lock_guard lock(mutex_);
  return crashed_;
}

bool FaultyFileSystem::struck() const {
  std::lock_guard lock(mutex_);
  return struck_;
}

std::map<std::string, std::string> FaultyFileSystem::after_power_cut() const {
  std::lock_guard lock(mutex_);
  std::map<std::string, std::string> left;
  // A name that was synced before its file's bytes were yields an empty string, as when a new file
  // is renamed into place without its own fsync.
  for (const auto& [name, node] : synced_names_) left[name] = nodes_[node].synced;
  return left;
}

}  // namespace velora::testing_support
