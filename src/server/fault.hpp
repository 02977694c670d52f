// The faults a test makes the content server answer with, to drive every
// failure path of a client against a real socket. A test installs a
// RequestFilter (ContentServerDef::filter); a server started without one
// never looks for a fault at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace velora::platform {

struct Fault {
  enum class Kind {
    Status,         // answers `status` with a short body
    SlowBody,       // sends the body at `bytes_per_second`
    CutConnection,  // announces the full length, sends half, closes
    WrongLength,    // announces more bytes than it sends, then closes
    GarbageJson,    // answers 200 with a body that is not JSON
    RedirectLoop,   // redirects every request to itself
    Redirect,       // redirects to `location`
  };
  Kind kind = Kind::Status;
  int status = 500;
  int bytes_per_second = 1024;
  std::string location;

  static Fault of(Kind kind) {
    Fault f;
    f.kind = kind;
    return f;
  }
  static Fault status_code(int status) {
    Fault f = of(Kind::Status);
    f.status = status;
    return f;
  }
  static Fault slow_body(int bytes_per_second) {
    Fault f = of(Kind::SlowBody);
    f.bytes_per_second = bytes_per_second;
    return f;
  }
  static Fault redirect(std::string location) {
    Fault f = of(Kind::Redirect);
    f.location = std::move(location);
    return f;
  }
};

// Asked once for each file request, on any of the server's threads.
class RequestFilter {
 public:
  virtual ~RequestFilter() = default;
  // The fault to answer a request for the decoded `path` with, if any.
  virtual std::optional<Fault> fault_for(std::string_view path) = 0;
};

}  // namespace velora::platform
