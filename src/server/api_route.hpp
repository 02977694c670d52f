// A JSON API mounted on the content server under a path prefix (the shared
// leaderboards live at "/leaderboards/v1"). The server reads the request,
// refuses a body over `max_body` bytes with 413 itself, and hands the rest to
// the handler, which may run on any of the server's threads at once: a
// handler must be thread-safe.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace velora::platform {

struct ApiRequest {
  std::string method;                          // "GET", "POST", …
  std::string path;                            // decoded, below the route's prefix: "/boards/Leaderboard3/top"
  std::map<std::string, std::string> query;    // decoded parameters: {"n", "10"}
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  std::string client_address;  // the peer, or the client a trusted proxy names: for per-address limits
};

struct ApiReply {
  int status = 200;
  std::string content_type = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // e.g. Retry-After
};

using ApiHandler = std::function<ApiReply(const ApiRequest&)>;

struct ApiRoute {
  std::string prefix;  // "/leaderboards/v1"
  ApiHandler handler;
  size_t max_body = 4096;
};

}  // namespace velora::platform
