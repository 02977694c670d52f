// The reply to a GET or HEAD of a served file, from the request's
// conditional and Range headers: 304 when the client's copy is current, 416
// when no asked range can be met, 206 with one range or a multipart body for
// several, else 200. A cached file answers from memory (its whole reply
// prepared once and shared); a streamed one goes out by sendfile, or through
// reads of only the ranged bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "server/file_cache.hpp"

struct MHD_Response;

namespace velora::platform {

// Header values of the request, empty when absent.
struct FileConditions {
  std::string_view range;
  std::string_view if_range;
  std::string_view if_none_match;
  std::string_view if_modified_since;
};

struct FileReply {
  unsigned status = 200;
  MHD_Response* response = nullptr;
  bool shared = false;      // the cache's prepared reply: the caller must not destroy it
  uint64_t body_bytes = 0;  // what the body carries (a HEAD reply sends none of it)
};

// Builds `entry.whole` and the headers every reply of the file carries.
void prepare_whole_reply(CachedFile& entry);

FileReply reply_from_cache(const std::shared_ptr<const CachedFile>& entry, const FileConditions& conditions,
                           std::string_view boundary);
// `fd` is open on `meta.file`; the reply owns it from here on.
FileReply reply_from_file(int fd, const FileMeta& meta, const FileConditions& conditions, std::string_view boundary);

// ETag, Last-Modified and Accept-Ranges of a file on a reply.
void add_validators(MHD_Response* response, const FileMeta& meta);

}  // namespace velora::platform
