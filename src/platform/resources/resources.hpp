// Packaged content by path without extension: "Song/s3", "RewardLinks",
// "Beats/nb4time", "Members/m7".
//
// The content folder is indexed once when opened. A lookup of a missing or
// mistyped resource, or of one of another kind, gives "none" (an empty
// handle or nullopt), never a crash. Texts are read on first use and cached;
// images and audio clips are handles that the drawing and audio modules load.
//
// Addresses of our own content are written with the token {server}; it is
// replaced by the content server's base address in every text read here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/util/server_token.hpp"

namespace velora::platform {

enum class ResourceKind : uint8_t { Text, Image, Audio };

// Handles are indices into the content index; 0 is "none".
struct ImageAsset {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const ImageAsset&) const = default;
};
struct AudioClip {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const AudioClip&) const = default;
};

class Resources {
 public:
  // An empty index: every lookup gives none.
  Resources() = default;
  // Indexes `root`; a missing folder gives an empty index (logged).
  explicit Resources(const std::filesystem::path& root);

  // The content folder: $VELORA_CONTENT when set, else "content" beside the
  // binary (the build tree), else "../share/velora" from the binary's folder
  // (an installed prefix, wherever it was unpacked).
  static std::filesystem::path default_root(const std::filesystem::path& executable);

  std::optional<std::string> text(std::string_view path) const;
  // The text as the file has it, "{server}" and all: for addresses that are
  // kept and expanded only when used.
  std::optional<std::string> text_as_written(std::string_view path) const;
  ImageAsset image(std::string_view path) const;
  AudioClip audio(std::string_view path) const;
  std::optional<ResourceKind> kind_of(std::string_view path) const;

  // A file outside the content folder (a downloaded song) as a handle of
  // `kind`, which the drawing and audio modules load like packaged ones. It
  // is never found by name. The same unchanged file gives the same handle;
  // once the file was replaced (its size or time changed), a new one, so
  // nothing loaded from the old file is taken for the new.
  uint32_t add_file(const std::filesystem::path& file, ResourceKind kind);

  // The file behind a handle; nullptr for none.
  const std::filesystem::path* file_of(ImageAsset image) const;
  const std::filesystem::path* file_of(AudioClip clip) const;
  // The path ("Song/s3") behind a handle; empty for none.
  std::string_view name_of(AudioClip clip) const;

  void set_server_base(std::string base) {
    server_base_ = std::move(base);
    text_cache_.clear();
  }
  const std::string& server_base() const { return server_base_; }
  const std::filesystem::path& root() const { return root_; }
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string name;  // path without extension, '/' separated; the path itself for an added file
    ResourceKind kind;
    std::filesystem::path file;
    bool added = false;
    std::uintmax_t added_size = 0;
    std::filesystem::file_time_type added_time{};
  };
  uint32_t find(std::string_view path, ResourceKind kind) const;
  std::optional<std::string> read_text(uint32_t id) const;
  const Entry* entry(uint32_t id, ResourceKind kind) const;

  std::filesystem::path root_;
  std::vector<Entry> entries_;
  std::multimap<std::string, uint32_t, std::less<>> by_name_;
  std::string server_base_;
  mutable std::map<uint32_t, std::string> text_cache_;
};

}  // namespace velora::platform
