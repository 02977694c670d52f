#include "server/file_cache.hpp"

#include <microhttpd.h>
#include <sys/stat.h>

#include <mutex>

namespace velora::platform {

CachedFile::~CachedFile() {
  // Requests still sending it hold their own reference to the reply.
  if (whole) MHD_destroy_response(whole);
}

std::optional<FileStamp> stamp_of(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileStamp{static_cast<uint64_t>(st.st_size),
                   static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

std::shared_ptr<const CachedFile> FileCache::find(const std::string& key) const {
  std::shared_ptr<const CachedFile> entry;
  {
    std::shared_lock lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    entry = it->second;
  }
  const auto now = stamp_of(entry->meta.file);
  if (!now || *now != entry->meta.stamp) return nullptr;
  return entry;
}

void FileCache::put(const std::string& key, std::shared_ptr<const CachedFile> entry) {
  const size_t size = entry->bytes->size();
  if (size > capacity_) return;
  std::unique_lock lock(mutex_);
  auto [it, inserted] = entries_.try_emplace(key, entry);
  if (!inserted) {
    bytes_ -= it->second->bytes->size();
    it->second = std::move(entry);
  } else {
    order_.push_back(key);
  }
  bytes_ += size;
  while (bytes_ > capacity_ && !order_.empty()) {
    auto old = entries_.find(order_.front());
    bytes_ -= old->second->bytes->size();
    entries_.erase(old);
    order_.pop_front();
  }
}

}  // namespace velora::platform
