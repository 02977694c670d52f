// A tiny HTTP server on loopback for the replies a real server must never
// send but a broken network can deliver: each path gets a canned reply, sent
// byte for byte as written (status line, headers, body, cut wherever the
// test cuts it), after which the connection is closed.
//
//   RawHttpServer server({{"/half", "HTTP/1.1 200 OK\r\n\r\nhalf a bo"}});
//   client.get_file(server.url("/half"), file);
//
// "{base}" in a reply is replaced by the server's own address, so a storage
// listing can point at another of its replies. Unknown paths get a 404. The
// first `silent` requests of a path are read and closed without a byte of
// reply, as a server that lets a connection go. One connection at a time,
// on its own thread, port chosen by the system.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>

namespace velora::testing_support {

class RawHttpServer {
 public:
  explicit RawHttpServer(std::map<std::string, std::string> replies, std::map<std::string, int> silent = {})
      : replies_(std::move(replies)), silent_(std::move(silent)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    base_ = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    for (auto& [path, reply] : replies_) {
      for (size_t at; (at = reply.find("{base}")) != std::string::npos;) reply.replace(at, 6, base_);
    }
    thread_ = std::thread([this] { serve(); });
  }
  ~RawHttpServer() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
  }
  RawHttpServer(const RawHttpServer&) = delete;
  RawHttpServer& operator=(const RawHttpServer&) = delete;

  // Empty when the server could not listen.
  const std::string& base() const { return base_; }
  std::string url(const std::string& path) const { return base_ + path; }
  int requests() const { return requests_; }

 private:
  void serve() {
    while (!stopping_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (::poll(&waiting, 1, 20) <= 0) continue;
      const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) continue;
      answer(connection);
      ::close(connection);
    }
  }

  void answer(int connection) {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
      pollfd readable{connection, POLLIN, 0};
      if (::poll(&readable, 1, 2000) <= 0) return;
      const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      head.append(buffer, static_cast<size_t>(n));
    }
    ++requests_;
    const size_t start = head.find(' ') + 1;
    const std::string path = head.substr(start, head.find(' ', start) - start);
    if (auto quiet = silent_.find(path); quiet != silent_.end() && quiet->second > 0) {
      --quiet->second;
      return;
    }
    const auto found = replies_.find(path);
    const std::string reply = found != replies_.end()
                                  ? found->second
                                  : "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    for (size_t sent = 0; sent < reply.size();) {
      const ssize_t n = ::send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
    ::shutdown(connection, SHUT_WR);
  }

  std::map<std::string, std::string> replies_;
  std::map<std::string, int> silent_;  // the serving thread's only
  int listener_ = -1;
  std::string base_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
};

}  // namespace velora::testing_support
