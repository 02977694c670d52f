#include "server/storage_api.hpp"

#include <nlohmann/json.hpp>

#include "platform/util/url.hpp"
#include "server/served_path.hpp"

namespace velora::platform {
namespace {
// Each segment encoded on its own, so the link reads like a plain path.
std::string encode_path(std::string_view path) {
  std::string out;
  while (true) {
    const size_t slash = path.find('/');
    out += percent_encode(path.substr(0, slash));
    if (slash == std::string_view::npos) return out;
    out += '/';
    path.remove_prefix(slash + 1);
  }
}

StorageReply bad_request(std::string text) { return {400, "text/plain; charset=utf-8", std::move(text) + "\n", {}}; }

// An object name is the client's bytes, and need not be UTF-8: JSON gets
// U+FFFD in place of what is not (dump() would throw).
std::string json_text(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

StorageReply storage_api_reply(const std::filesystem::path& root, const std::string& base, std::string_view rest,
                               bool alt_media) {
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos || !rest.substr(slash).starts_with("/o/")) {
    return bad_request("expected /b/BUCKET/o/OBJECT");
  }
  auto bucket = percent_decode(rest.substr(0, slash));
  auto name = percent_decode(rest.substr(slash + 3));
  if (!bucket || !name || bucket->empty() || bucket->find('/') != std::string::npos) {
    return bad_request("malformed bucket or object name");
  }
  // The bucket is one path segment: "..", "." or a slash in it never resolves.
  PathRefusal why = PathRefusal::NotFound;
  auto object = resolve_served_name(root, "storage/" + *bucket + "/" + *name, &why);
  if (!object) {
    const unsigned status = why == PathRefusal::NotFound ? 404 : 403;
    const nlohmann::json error = {
        {"error", {{"code", status}, {"message", "No such object: " + *bucket + "/" + *name}}}};
    return {status, "application/json", json_text(error), {}};
  }
  if (alt_media) return {200, "", "", object->file};
  std::error_code ec;
  const auto size = std::filesystem::file_size(object->file, ec);
  const nlohmann::json metadata = {
      {"kind", "storage#object"},
      {"bucket", *bucket},
      {"name", *name},
      {"size", std::to_string(ec ? 0 : size)},
      {"contentType", std::string(content_type_of(object->file))},
      {"mediaLink", base + "/storage/" + percent_encode(*bucket) + "/" + encode_path(*name)},
  };
  return {200, "application/json", json_text(metadata), {}};
}

}  // namespace velora::platform
