// The content server: serves the generated online content (promotion feed,
// reward photos, probe and policy pages, cloud-storage objects) and the
// cloud-storage JSON API subset, from one folder, on loopback.
//
//   auto server = ContentServer::start({.root = content / "served"});   // port 0: any free port
//   resources.set_server_base(server.value()->base());
//
// GET /some/file          the file root/some/file; text files (html, xml,
//                         txt, json) have "{server}" replaced by base()
// GET {api}/b/B/o/NAME    JSON metadata of root/storage/B/NAME (NAME
//                         percent-encoded, '/' as %2F) whose "mediaLink" is
//                         its address on this server; ?alt=media sends it
// ANY PREFIX/...          a mounted API (ContentServerDef::apis)
// Files answer GET and HEAD with Content-Type, Content-Length, ETag and
// Last-Modified; If-None-Match and If-Modified-Since give 304; Range gives
// 206 (one range, or multipart/byteranges for several, merged and at most
// 16) or 416. A path that leaves the root ("..", an encoded slash or
// backslash, a symlink anywhere on the way) is refused.
//
// It is event-driven (libmicrohttpd, epoll, a pool of `threads`): files up to
// 256 KiB are answered from memory, larger ones by sendfile, and the limits
// of ServerLimits keep many, slow or hostile clients from starving the rest.
// One access-log line per request at debug level; a stats line when it stops.
//
// Tests install a filter that picks faults per request (see Fault) to
// exercise every failure path of the client against a real socket.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/util/result.hpp"
#include "server/api_route.hpp"
#include "server/fault.hpp"
#include "server/server_limits.hpp"
#include "server/trusted_proxies.hpp"

namespace velora::platform {

struct ContentServerDef {
  std::filesystem::path root{};  // the served folder
  std::string host = "127.0.0.1";
  int port = 0;  // 0: the system picks a free port
  std::string api_path = "/storage/v1";
  int threads = 8;
  std::vector<ApiRoute> apis{};  // JSON APIs mounted under their prefixes
  ServerLimits limits{};
  // Tests only: what to fault (fault.hpp). Without it no request is checked.
  std::shared_ptr<RequestFilter> filter{};
  // Front ends whose X-Forwarded-For names the client (trusted_proxies.hpp);
  // their own connections are not held to the per-address limit.
  TrustedProxies trusted_proxies{};
  // A warning the stats line carries for as long as it holds (empty: none),
  // e.g. a leaderboard store that persists nothing.
  std::function<std::string()> stats_warning{};
};

class ContentServer {
 public:
  // Binds and starts serving on its own threads; an error when the port is
  // taken or the root is not a folder.
  static Result<std::unique_ptr<ContentServer>> start(ContentServerDef def);
  ~ContentServer();
  ContentServer(const ContentServer&) = delete;
  ContentServer& operator=(const ContentServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT", no trailing slash.
  const std::string& base() const { return base_; }

  uint64_t requests() const { return requests_; }

 private:
  struct Impl;
  explicit ContentServer(ContentServerDef def);

  int port_ = 0;
  std::string base_;
  std::atomic<uint64_t> requests_{0};
  std::unique_ptr<Impl> impl_;  // last: it stops serving before the fields above go
};

}  // namespace velora::platform
