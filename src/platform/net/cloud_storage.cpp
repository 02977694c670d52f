/*
 * Builds storage addresses and turns an object's metadata reply into a download link. A
 * StorageLocation grows its path segment by segment; download_link asks for that object's metadata
 * and has storage_object_of parse it. The LinkRequest copies the outcome into its own fields on
 * the first query after the request is done; until then its link and error are empty.
 */
#include "platform/net/cloud_storage.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "platform/util/url.hpp"

namespace velora::platform {

Result<StorageLocation> StorageLocation::from_root(std::string_view root) {
  constexpr std::string_view kScheme = "gs://";
  if (!root.starts_with(kScheme)) return Error{"a bucket root starts with gs://, not " + std::string(root)};
  std::string_view rest = root.substr(kScheme.size());
  const size_t slash = rest.find('/');
  StorageLocation location;
  // Without a slash the count is npos, so substr takes all of the rest as the bucket.
  location.bucket_ = std::string(rest.substr(0, slash));
  if (location.bucket_.empty()) return Error{"no bucket name in " + std::string(root)};
  if (slash == std::string_view::npos) return location;
  rest.remove_prefix(slash + 1);
  while (!rest.empty()) {
    const size_t next = rest.find('/');
    location = location.child(rest.substr(0, next));
    rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
  }
  return location;
}

// An empty name, "." or ".." gives back the same location, so ".." does not climb. A slash inside
// a name is kept as it stands, since the splitting is done in from_root.
StorageLocation StorageLocation::child(std::string_view name) const {
  StorageLocation c = *this;
  if (name.empty() || name == "." || name == "..") return c;
  if (!c.path_.empty()) c.path_ += '/';
  c.path_ += name;
  return c;
}

std::string CloudStorage::metadata_address(const StorageLocation& object) const {
  return api_ + "/b/" + percent_encode(object.bucket()) + "/o/" + percent_encode(object.path());
}

LinkRequest CloudStorage::download_link(const StorageLocation& object) {
  return LinkRequest(http_.get_text(
      metadata_address(object), {.max_bytes = kStorageReplyMaxBytes,
                                 .read = [](std::string_view reply) -> std::any { return storage_object_of(reply); }}));
}

HttpState LinkRequest::state() const {
  // Pending has to be ruled out first, as an empty error_ would otherwise read as success.
  if (!reply_.done()) return HttpState::Pending;
  read_reply();
  return error_.empty() ? HttpState::Completed : HttpState::Faulted;
}

const std::string& LinkRequest::link() const {
  read_reply();
  return object_.link;
}

std::optional<int64_t> LinkRequest::size() const {
  read_reply();
  return object_.size;
}

const std::string& LinkRequest::error() const {
  read_reply();
  return error_;
}

namespace {
// The API writes sizes as decimal text; a plain number is taken as well.
std::optional<int64_t> byte_count(const nlohmann::json& size) {
  // Clamped before the cast, so a value above INT64_MAX does not turn negative.
  if (size.is_number_unsigned()) return static_cast<int64_t>(std::min<uint64_t>(size.get<uint64_t>(), INT64_MAX));
  if (!size.is_string()) return std::nullopt;
  const auto& text = size.get_ref<const std::string&>();
  int64_t n = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The whole text must be a number: "12" gives 12, while "12kB" stops early and "-5" is negative,
  // so both give nullopt.
  if (ec != std::errc{} || end != text.data() + text.size() || n < 0) return std::nullopt;
  return n;
}
}  // namespace

Result<StorageObject> storage_object_of(std::string_view reply) {
  const auto j = nlohmann::json::parse(reply, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) return Error{"the storage reply is not a JSON object"};
  auto media = j.find("mediaLink");
  if (media == j.end() || !media->is_string()) return Error{"the storage reply has no mediaLink"};
  StorageObject object;
  object.link = media->get<std::string>();
  const std::string scheme = url_scheme(object.link);
  if (scheme != "http" && scheme != "https") {
    return Error{"the storage reply's mediaLink is not a web address: " + object.link};
  }
  // A missing size is accepted and stays unset, but one that is present and unreadable fails the
  // whole reply.
  if (auto size = j.find("size"); size != j.end()) {
    object.size = byte_count(*size);
    if (!object.size) return Error{"the storage reply's size is not a byte count: " + size->dump()};
  }
  return object;
}

void LinkRequest::read_reply() const {
  // The copy happens once, so strings handed out by reference after that are not rewritten by
  // later queries.
  if (read_ || !reply_.done()) return;
  read_ = true;
  if (!reply_.ok()) {
    error_ = reply_.error();
    return;
  }
  const auto* object = reply_.reply<Result<StorageObject>>();
  if (object && *object) object_ = **object;
  else error_ = object ? object->error() : "the storage reply was not read";
}

}  // namespace velora::platform
