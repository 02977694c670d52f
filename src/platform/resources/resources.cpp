/*
 * Indexes the content folder once into a sorted list and answers lookups from it. A handle's id is
 * its entry's position plus one, which leaves 0 for "none"; after construction entries are only
 * appended, so ids stay valid. Lookups by path go through by_name_ and are filtered by kind, and
 * lookups by handle go through entry(), which checks range and kind. Texts are cached by id with
 * the server token already expanded, so a new server base has to empty that cache.
 */
#include "platform/resources/resources.hpp"

#include <spdlog/spdlog.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace velora::platform {
namespace {
std::optional<ResourceKind> kind_of_extension(std::string ext) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values. ".PNG"
  // becomes ".png" and counts as an image.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".txt" || ext == ".xml" || ext == ".json" || ext == ".html" || ext == ".csv") {
    return ResourceKind::Text;
  }
  if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return ResourceKind::Image;
  if (ext == ".ogg" || ext == ".mp3" || ext == ".wav" || ext == ".flac") return ResourceKind::Audio;
  return std::nullopt;
}
}  // namespace

Resources::Resources(const std::filesystem::path& root) : root_(root) {
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) {
    spdlog::warn("content folder {} not found; resources will be missing", root.string());
    return;
  }
  // The error_code forms do not throw: if a step of the walk fails, the loop ends and what was
  // indexed so far is kept.
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const auto kind = kind_of_extension(it->path().extension().string());
    if (!kind) continue;
    // Lexically: the walk's paths begin with `root` as given, and resolving
    // both ends of every file's path (relative()) costs a start-up a
    // readlink per folder of each of the thousand files.
    std::filesystem::path rel = it->path().lexically_relative(root);
    // "Song/s3.ogg" and "Song/s3.txt" both become "Song/s3", which is why by_name_ is a multimap
    // and lookups also ask for a kind.
    rel.replace_extension();
    entries_.push_back({rel.generic_string(), *kind, it->path()});
  }
  // Sorted, so ids do not depend on directory order.
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.file < b.file; });
  // Ids are given out only after the sort, since they are positions in the sorted list.
  for (uint32_t i = 0; i < entries_.size(); ++i) by_name_.emplace(entries_[i].name, i + 1);
}

std::filesystem::path Resources::default_root(const std::filesystem::path& executable) {
  // An empty variable counts as unset. A set one is returned without a check that the folder
  // exists.
  if (const char* env = std::getenv("VELORA_CONTENT"); env && *env) return env;
  std::error_code ec;
  auto exe = std::filesystem::weakly_canonical(executable, ec);
  // Symbolic links are resolved first, so a binary started through a link looks beside its real
  // location; if that fails, the path is used as given.
  const auto folder = (ec ? executable : exe).parent_path();
  // The build tree keeps the content beside the binary; an installed binary
  // (games/velora or bin/velora) finds it under share/velora of its own prefix.
  const auto beside = folder / "content";
  if (std::filesystem::is_directory(beside, ec)) return beside;
  const auto installed = folder.parent_path() / "share" / "velora";
  if (std::filesystem::is_directory(installed, ec)) return installed;
  // With neither folder present this one is returned anyway, and the constructor's warning then
  // names it.
  return beside;
}

uint32_t Resources::find(std::string_view path, ResourceKind kind) const {
  auto [first, last] = by_name_.equal_range(path);
  // Equal names keep the order they were added in, so of two files of the same kind the first by
  // path wins: "Song/s3.jpg" before "Song/s3.png".
  for (auto it = first; it != last; ++it) {
    if (entries_[it->second - 1].kind == kind) return it->second;
  }
  return 0;
}

const Resources::Entry* Resources::entry(uint32_t id, ResourceKind kind) const {
  // The order matters: 0 and too large an id are ruled out before the list is indexed. An id of
  // another kind gives nullptr too.
  if (id == 0 || id > entries_.size() || entries_[id - 1].kind != kind) return nullptr;
  return &entries_[id - 1];
}

std::optional<std::string> Resources::read_text(uint32_t id) const {
  // Expects an id that find() returned; 0 would index before the first entry.
  std::ifstream in(entries_[id - 1].file, std::ios::binary);
  if (!in) {
    spdlog::warn("resource {} could not be read", entries_[id - 1].name);
    return std::nullopt;
  }
  std::ostringstream body;
  body << in.rdbuf();
  return body.str();
}

std::optional<std::string> Resources::text(std::string_view path) const {
  const uint32_t id = find(path, ResourceKind::Text);
  if (id == 0) return std::nullopt;
  if (auto cached = text_cache_.find(id); cached != text_cache_.end()) return cached->second;
  std::optional<std::string> written = read_text(id);
  // A failed read is not cached, so the next call tries the file again.
  if (!written) return std::nullopt;
  std::string text = expand_server_token(*written, server_base_);
  text_cache_.emplace(id, text);
  return text;
}

std::optional<std::string> Resources::text_as_written(std::string_view path) const {
  const uint32_t id = find(path, ResourceKind::Text);
  // Goes to the file each time, since the cache holds only expanded texts.
  return id == 0 ? std::nullopt : read_text(id);
}

uint32_t Resources::add_file(const std::filesystem::path& file, ResourceKind kind) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  // For a file whose size cannot be read, the size is file_size()'s error value and the time stays
  // at its default. It still gets a handle, and the same one again while that lasts.
  const auto time = ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(file, ec);
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    // `added` keeps a packaged entry from matching, even for the same file.
    if (e.added && e.kind == kind && e.file == file && e.added_size == size && e.added_time == time) return i + 1;
  }
  // The entry of a replaced file stays in the list, so handles already given out do not shift.
  entries_.push_back({file.string(), kind, file, true, size, time});
  return static_cast<uint32_t>(entries_.size());
}

ImageAsset Resources::image(std::string_view path) const { return {find(path, ResourceKind::Image)}; }
AudioClip Resources::audio(std::string_view path) const { return {find(path, ResourceKind::Audio)}; }

std::optional<ResourceKind> Resources::kind_of(std::string_view path) const {
  auto it = by_name_.find(path);
  if (it == by_name_.end()) return std::nullopt;
  // If several kinds share the name, the first by path answers: with "s3.ogg" and "s3.txt" that is
  // Audio.
  return entries_[it->second - 1].kind;
}

const std::filesystem::path* Resources::file_of(ImageAsset image) const {
  const Entry* e = entry(image.id, ResourceKind::Image);
  // Points into entries_, so it is good only until add_file() next grows the list.
  return e ? &e->file : nullptr;
}

const std::filesystem::path* Resources::file_of(AudioClip clip) const {
  const Entry* e = entry(clip.id, ResourceKind::Audio);
  return e ? &e->file : nullptr;
}

std::string_view Resources::name_of(AudioClip clip) const {
  const Entry* e = entry(clip.id, ResourceKind::Audio);
  // The view refers to the entry's own string, so it too must not be kept across add_file().
  return e ? std::string_view(e->name) : std::string_view();
}

}  // namespace velora::platform
