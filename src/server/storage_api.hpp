// The cloud-storage JSON API subset the content server answers:
// GET {api}/b/BUCKET/o/NAME gives the object's metadata, whose "mediaLink"
// is its address on this server; with ?alt=media, the object itself.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velora::platform {

struct StorageReply {
  unsigned status = 200;
  std::string content_type = "application/json";
  std::string body;
  std::filesystem::path media;  // when set, the reply is this file instead
};

// `rest` is the raw target after "{api}/b/": "BUCKET/o/ENCODED-NAME".
StorageReply storage_api_reply(const std::filesystem::path& root, const std::string& base, std::string_view rest,
                               bool alt_media);

}  // namespace velora::platform
