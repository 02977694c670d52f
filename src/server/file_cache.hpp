// Small served files kept in memory, each with its prepared whole reply, so
// that a repeated request costs one stat() and no read. An entry is keyed by
// the request path and is only used while the file's size and modification
// time are those it was read with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>

struct MHD_Response;

namespace velora::platform {

inline constexpr uint64_t kCachedFileBytes = 256 * 1024;

// What identifies one version of a file on disk.
struct FileStamp {
  uint64_t size = 0;
  int64_t mtime_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

// A served file's validators and type, for cached and streamed files alike.
struct FileMeta {
  std::filesystem::path file;
  FileStamp stamp;
  uint64_t size = 0;  // of the bytes served ({server} expanded in texts)
  std::string type;
  std::string etag;
  std::string last_modified;
};

struct CachedFile {
  FileMeta meta;
  std::shared_ptr<const std::string> bytes;
  MHD_Response* whole = nullptr;  // the 200 reply, shared by every request for it
  CachedFile() = default;
  CachedFile(const CachedFile&) = delete;
  CachedFile& operator=(const CachedFile&) = delete;
  ~CachedFile();
};

// The stamp of `file` now; nullopt when it cannot be read.
std::optional<FileStamp> stamp_of(const std::filesystem::path& file);

class FileCache {
 public:
  explicit FileCache(size_t capacity_bytes) : capacity_(capacity_bytes) {}

  // The entry for `key` when its file still has the stamp it was read with.
  std::shared_ptr<const CachedFile> find(const std::string& key) const;
  // Replaces the entry for `key`; the oldest entries go when over capacity.
  void put(const std::string& key, std::shared_ptr<const CachedFile> entry);

 private:
  const size_t capacity_;
  mutable std::shared_mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const CachedFile>> entries_;
  std::deque<std::string> order_;  // keys, oldest first
  size_t bytes_ = 0;
};

}  // namespace velora::platform
