// Plain blocking clients for the content server's tests: libcurl's easy
// interface, to see the server's replies as any client would, and a raw
// socket for clients that misbehave on purpose.
#pragma once

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace velora::platform::testing {

struct Reply {
  long status = 0;  // 0: no reply at all
  std::string body;
  std::string content_type;
  curl_off_t length = -1;
  std::string content_range;
  std::map<std::string, std::string> headers;  // names in lower case
  // A header's value, or empty when the reply has none.
  std::string header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? "" : it->second;
  }
};

struct Ask {
  const char* range = nullptr;         // "0-99", as curl's CURLOPT_RANGE
  std::vector<std::string> headers{};  // "If-None-Match: \"x\""
  bool head = false;
  const char* from = nullptr;  // the local address to connect from, "127.0.0.2"
  const char* post = nullptr;  // a POST body
};

inline size_t collect(char* data, size_t size, size_t n, void* out) {
  static_cast<std::string*>(out)->append(data, size * n);
  return size * n;
}

inline size_t header_line(char* data, size_t size, size_t n, void* out) {
  const std::string line(data, size * n);
  const size_t colon = line.find(':');
  if (colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t start = line.find_first_not_of(' ', colon + 1);
    const size_t end = line.find_last_not_of("\r\n");
    (*static_cast<std::map<std::string, std::string>*>(out))[name] = start <= end ? line.substr(start, end - start + 1)
                                                                                  : "";
  }
  return size * n;
}

inline Reply fetch(const std::string& url, const Ask& ask = {}) {
  Reply r;
  CURL* e = curl_easy_init();
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PATH_AS_IS, 1L);  // send "..", do not tidy it away
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &collect);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &r.body);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &header_line);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &r.headers);
  curl_easy_setopt(e, CURLOPT_TIMEOUT, 30L);  // only so that a broken build cannot hang the suite
  if (ask.range) curl_easy_setopt(e, CURLOPT_RANGE, ask.range);
  if (ask.head) curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  if (ask.from) curl_easy_setopt(e, CURLOPT_INTERFACE, ask.from);
  if (ask.post) curl_easy_setopt(e, CURLOPT_POSTFIELDS, ask.post);
  curl_slist* headers = nullptr;
  for (const std::string& h : ask.headers) headers = curl_slist_append(headers, h.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
  curl_easy_perform(e);
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &r.status);
  curl_easy_getinfo(e, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &r.length);
  const char* type = nullptr;
  curl_easy_getinfo(e, CURLINFO_CONTENT_TYPE, &type);
  if (type) r.content_type = type;
  curl_easy_cleanup(e);
  curl_slist_free_all(headers);
  if (auto it = r.headers.find("content-range"); it != r.headers.end()) r.content_range = it->second;
  return r;
}

inline Reply fetch(const std::string& url, const char* range) { return fetch(url, Ask{.range = range}); }

// A raw TCP connection to the server on loopback, for clients that trickle,
// hold connections idle, or read replies byte for byte.
class RawClient {
 public:
  explicit RawClient(int port, const char* from = "127.0.0.1") {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
  }
  ~RawClient() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return connected_; }
  bool send(const std::string& bytes) {
    return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  // What arrives within `wait_ms`; `closed` tells whether the server ended the connection.
  std::string receive(int wait_ms, bool* closed = nullptr) {
    std::string out;
    pollfd p{fd_, POLLIN, 0};
    while (::poll(&p, 1, wait_ms) > 0) {
      char buf[4096];
      const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) {
        if (closed) *closed = true;
        return out;
      }
      out.append(buf, static_cast<size_t>(n));
      wait_ms = 50;  // the rest of a reply follows at once
    }
    if (closed) *closed = false;
    return out;
  }
  // One whole request and its reply, on this connection.
  std::string request(const std::string& path) {
    send("GET " + path + " HTTP/1.1\r\nHost: test\r\n\r\n");
    return receive(10000);
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

}  // namespace velora::platform::testing
