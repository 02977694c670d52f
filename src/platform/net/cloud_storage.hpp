// Cloud-storage client: locations in a bucket and the download link of an
// object, over the JSON API subset  GET {api}/b/{bucket}/o/{encoded name}.
//
//   auto songs = StorageLocation::from_root("gs://velora-fan-content");
//   LinkRequest link = storage.download_link(songs->child("VeloraBand").child("nb4.mp3"));
//   co_await until([this] { return link_.done(); });
//   if (link_.ok()) song_ = http.get_file(link_.link(), path, link_.size());
//
// The object name is percent-encoded whole ('/' too). A reply that is not a
// JSON object with an http(s) "mediaLink" is a fault, like a failed request;
// it is read on the network's worker, never on the frame, and one longer
// than kStorageReplyMaxBytes is a fault before it is held whole.
// The object's "size" (decimal text, as the API writes it, or a number) is
// passed on with the link, so that a download can be checked against it
// even when the file's server does not say how long the body is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/http_client.hpp"
#include "platform/util/result.hpp"

namespace velora::platform {

class StorageLocation {
 public:
  // "gs://BUCKET" or "gs://BUCKET/some/folder".
  static Result<StorageLocation> from_root(std::string_view root);
  // The location `name` inside this one; empty names and "." / ".." are skipped.
  StorageLocation child(std::string_view name) const;

  const std::string& bucket() const { return bucket_; }
  // The object path inside the bucket, '/'-separated; empty at the root.
  const std::string& path() const { return path_; }

 private:
  std::string bucket_, path_;
};

// What a storage reply says of an object.
struct StorageObject {
  std::string link;             // "mediaLink": always an http(s) address
  std::optional<int64_t> size;  // "size" in bytes, when the reply gives it
};

// The longest storage reply read: one object's metadata is under a kilobyte.
inline constexpr int64_t kStorageReplyMaxBytes = 64 * 1024;

// The object in a storage reply; an error when it has no http(s) "mediaLink"
// or a "size" that is not a byte count.
Result<StorageObject> storage_object_of(std::string_view reply);

class LinkRequest {
 public:
  LinkRequest() = default;
  explicit LinkRequest(HttpRequest reply) : reply_(std::move(reply)) {}

  // Completed with a link, or faulted; pending until the reply is delivered.
  HttpState state() const;
  bool done() const { return state() != HttpState::Pending; }
  bool ok() const { return state() == HttpState::Completed; }
  const std::string& link() const;
  // The object's size from the reply; nullopt when it gives none.
  std::optional<int64_t> size() const;
  const std::string& error() const;

 private:
  void read_reply() const;
  HttpRequest reply_;
  mutable bool read_ = false;
  mutable StorageObject object_;
  mutable std::string error_;
};

class CloudStorage {
 public:
  // `api` is the JSON API base, e.g. "http://127.0.0.1:47800/storage/v1".
  CloudStorage(HttpClient& http, std::string api) : http_(http), api_(std::move(api)) {}

  // The address a link request for `object` asks.
  std::string metadata_address(const StorageLocation& object) const;
  LinkRequest download_link(const StorageLocation& object);

 private:
  HttpClient& http_;
  std::string api_;
};

}  // namespace velora::platform
