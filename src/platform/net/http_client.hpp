// HTTP client: GET as text, as a decoded image, or into a file with progress.
//
//   HttpRequest photo = http.get_image(url);
//   co_await until([this] { return photo_.done(); });
//   if (photo_.ok()) sprite = (picture_ = photo_.take_image()).asset();
//
// Transfers run on one worker thread (libcurl multi); decoding, file writes
// and fsync happen there too. drain() delivers what finished, once a frame on
// the main thread, so a request's state changes only between frames and the
// frame never waits for the network.
//
// Addresses are fetched only when they are http or https; redirects are
// followed a limited number of times and only to http/https; TLS peers and
// host names are verified. Local files are read by path (read_image,
// read_text), never by an address handed in, so a link from a feed or a
// listing can never reach the disk. Offline, the network is refused and
// local files are still read. An HTTP status of 300 or more is a fault. A download to a file
// is written through a durable file (util/durable_file.hpp), so a partial
// file never takes the final name. It counts as whole only when its length is
// known and matches: the announced Content-Length, a chunked body that ended
// properly, or the size the caller expects (a storage listing's). A body
// that just stops, with nothing to measure it by, may have been cut short:
// that is a fault.
#pragma once

#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/image_codec.hpp"
#include "platform/render/runtime_image.hpp"
#include "platform/settings/settings.hpp"

namespace velora::platform {

struct HttpLimits {
  double connect_timeout = 10;  // seconds
  double timeout = 300;         // seconds for the whole transfer
  int low_speed_bytes = 1024;   // bytes a second, held for low_speed_time…
  double low_speed_time = 15;   // …seconds, below which a transfer is abandoned
  int64_t max_bytes = 64 << 20;
  int max_redirects = 5;

  static HttpLimits from(const Settings& settings);
};

enum class HttpState { Pending, Completed, Faulted };

// How a text reply is taken (get_text, post_text).
struct TextReply {
  // The largest body accepted, fitting the reply's kind (a board page is
  // kilobytes); 0: the client's limit. A longer reply faults as soon as it
  // passes the cap, so no more than the cap is ever held.
  int64_t max_bytes = 0;
  // Run on the worker on the whole body, which is then dropped: the frame
  // never parses a reply nor holds its text. Its value: HttpRequest::reply<T>().
  std::function<std::any(std::string_view body)> read;
};

// Whether a downloaded file, whole and still under its temporary name, is
// what it should be: the reason it is not, empty when it is. Run on the
// worker before the file takes its name (a song must decode as audio).
using FileCheck = std::function<std::string(const std::filesystem::path& file)>;

namespace detail {
struct HttpTransfer;
}

// One request. Move-only; dropping a pending request cancels it.
class HttpRequest {
 public:
  HttpRequest() = default;
  explicit HttpRequest(std::shared_ptr<detail::HttpTransfer> transfer) : transfer_(std::move(transfer)) {}
  HttpRequest(HttpRequest&&) noexcept = default;
  HttpRequest& operator=(HttpRequest&& other) noexcept;
  ~HttpRequest();

  // An empty request (never sent) is not done and never will be.
  bool valid() const { return static_cast<bool>(transfer_); }
  HttpState state() const;
  bool done() const { return state() != HttpState::Pending; }
  bool ok() const { return state() == HttpState::Completed; }
  // The HTTP status of the reply; 0 without one (no connection, file:).
  long status() const;
  // Why it faulted; empty otherwise.
  const std::string& error() const;
  // Faulted because the body, fully received, is not a picture: the one
  // fault that says something about a file read (not about the network).
  bool undecodable() const;
  // The body of a completed text request taken without a reader.
  const std::string& text() const;
  // What TextReply::read made of the body; null before completion, after a
  // fault, or for another type.
  template <class T>
  const T* reply() const {
    return ok() ? std::any_cast<T>(&reply_value()) : nullptr;
  }
  // The picture of a completed image request; empty after the first take.
  RuntimeImage take_image();
  // Bytes received so far and the announced total, as of the last drain.
  int64_t bytes_received() const;
  std::optional<int64_t> total_bytes() const;
  // 0…1: received / total (0 while the total is unknown), 1 once completed.
  float progress() const;
  // Stops a pending transfer; it faults with "cancelled" and leaves no file.
  void cancel();

 private:
  const std::any& reply_value() const;
  std::shared_ptr<detail::HttpTransfer> transfer_;
};

class HttpClient {
 public:
  // `images` decodes the pictures of get_image and read_image, on the
  // worker; it must outlive the client.
  explicit HttpClient(const ImageCodec& images, HttpLimits limits = {});
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpRequest get_text(std::string url, TextReply reply = {});
  // POSTs `body` with extra header lines ("Name: value"); the reply as text.
  // http and https only, and a redirect is a fault (it would drop the body).
  HttpRequest post_text(std::string url, std::string body, std::vector<std::string> headers = {}, TextReply reply = {});
  HttpRequest get_image(std::string url);
  // A local file, through the same worker (reads and decoding off the frame).
  HttpRequest read_text(const std::filesystem::path& file);
  HttpRequest read_image(const std::filesystem::path& file);
  // `expected_bytes`: the size the file must have, when the caller knows it;
  // `check`: what the file must be besides whole.
  HttpRequest get_file(std::string url, std::filesystem::path destination,
                       std::optional<int64_t> expected_bytes = std::nullopt, FileCheck check = {});

  // Offline, every request to the network faults at once, as with no
  // network at all; local files are still read.
  void set_offline(bool offline) { offline_ = offline; }
  bool offline() const { return offline_; }
  const HttpLimits& limits() const { return limits_; }

  // Main thread, once a frame: delivers finished transfers and progress.
  void drain();
  // Requests sent and not yet delivered.
  size_t pending() const { return active_.size(); }
  // Requests the worker has finished that the next drain() will deliver.
  size_t awaiting_delivery() const;

 private:
  struct Worker;
  HttpRequest submit(std::shared_ptr<detail::HttpTransfer> transfer, bool local = false);

  const ImageCodec& images_;
  HttpLimits limits_;
  bool offline_ = false;
  std::vector<std::shared_ptr<detail::HttpTransfer>> active_;     // main thread
  std::vector<std::shared_ptr<detail::HttpTransfer>> delivered_;  // reused by drain
  std::unique_ptr<Worker> worker_;
};

}  // namespace velora::platform
