#include "platform/net/cloud_storage.hpp"

#include <nlohmann/json.hpp>

#include "platform/net/url.hpp"

namespace velora::platform {

Result<StorageLocation> StorageLocation::from_root(std::string_view root) {
  constexpr std::string_view kScheme = "gs://";
  if (!root.starts_with(kScheme)) return Error{"a bucket root starts with gs://, not " + std::string(root)};
  std::string_view rest = root.substr(kScheme.size());
  const size_t slash = rest.find('/');
  StorageLocation location;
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
  return LinkRequest(http_.get_text(metadata_address(object)));
}

HttpState LinkRequest::state() const {
  if (!reply_.done()) return HttpState::Pending;
  read_reply();
  return error_.empty() ? HttpState::Completed : HttpState::Faulted;
}

const std::string& LinkRequest::link() const {
  read_reply();
  return link_;
}

const std::string& LinkRequest::error() const {
  read_reply();
  return error_;
}

Result<std::string> media_link_of(std::string_view reply) {
  const auto j = nlohmann::json::parse(reply, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) return Error{"the storage reply is not a JSON object"};
  auto media = j.find("mediaLink");
  if (media == j.end() || !media->is_string()) return Error{"the storage reply has no mediaLink"};
  std::string link = media->get<std::string>();
  const std::string scheme = url_scheme(link);
  if (scheme != "http" && scheme != "https") {
    return Error{"the storage reply's mediaLink is not a web address: " + link};
  }
  return link;
}

void LinkRequest::read_reply() const {
  if (read_ || !reply_.done()) return;
  read_ = true;
  if (!reply_.ok()) {
    error_ = reply_.error();
    return;
  }
  auto link = media_link_of(reply_.text());
  if (link) link_ = std::move(*link);
  else error_ = link.error();
}

}  // namespace velora::platform
