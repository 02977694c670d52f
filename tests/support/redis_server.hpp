// A real redis-server for a test or a benchmark: on a free loopback port, in
// its own temporary folder, with the append-only file on (as deployed), and
// stopped by its pid. When redis-server is not installed, available() is
// false and the caller skips with reason().
#pragma once

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "loopback.hpp"

namespace velora::testing_support {

// How the Redis keeps what it is told: as deployed (an append-only file), or
// as Redis's stock settings (snapshots now and then) or less.
struct RedisPersistence {
  bool append_only = true;
  std::string snapshots;  // Redis's "save" setting; empty: none
};

class RedisServer {
 public:
  explicit RedisServer(RedisPersistence persistence = {}) : persistence_(std::move(persistence)) {
    const auto program = find_program("redis-server");
    if (!program) {
      reason_ = "redis-server is not installed (scripts/bootstrap --test installs it)";
      return;
    }
    executable_ = program->string();
    folder_ = std::filesystem::temp_directory_path() /
              ("velora-redis-" + std::to_string(getpid()) + "-" + std::to_string(next_folder()++));
    std::filesystem::create_directories(folder_);
    // Another process may take the free port before Redis binds it: try a few.
    for (int attempt = 0; attempt < 3 && pid_ <= 0; ++attempt) {
      port_ = free_port();
      start();
    }
  }
  ~RedisServer() {
    stop();
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  RedisServer(const RedisServer&) = delete;
  RedisServer& operator=(const RedisServer&) = delete;

  bool available() const { return pid_ > 0; }
  const std::string& reason() const { return reason_; }
  int port() const { return port_; }
  std::string url() const { return "redis://127.0.0.1:" + std::to_string(port_); }

  // Kills it at once (no chance to write anything more) and starts it again
  // on the same folder and port, as after a crash.
  void crash_and_restart() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    start();
  }

 private:
  RedisPersistence persistence_;

  static int& next_folder() {
    static int n = 0;
    return n;
  }

  bool answers() const {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port_));
    bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    if (ok) {
      const char ping[] = "PING\r\n";
      char reply[8] = {};
      ok = write(s, ping, sizeof ping - 1) == sizeof ping - 1 && read(s, reply, 5) == 5 &&
           std::string(reply, 5) == "+PONG";
    }
    close(s);
    return ok;
  }

  void start() {
    const std::vector<std::string> args{executable_,
                                        "--port",
                                        std::to_string(port_),
                                        "--bind",
                                        "127.0.0.1",
                                        "--dir",
                                        folder_.string(),
                                        "--save",
                                        persistence_.snapshots,
                                        "--appendonly",
                                        persistence_.append_only ? "yes" : "no",
                                        "--appendfsync",
                                        "everysec",
                                        "--daemonize",
                                        "no",
                                        "--logfile",
                                        (folder_ / "redis.log").string()};
    pid_ = fork();
    if (pid_ == 0) {
      std::vector<char*> argv;
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(executable_.c_str(), argv.data());
      _exit(127);
    }
    // Ready once it answers a PING; give up after ~10 s of tries.
    for (int attempt = 0; attempt < 1000; ++attempt) {
      if (answers()) return;
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;  // already gone: never signal a reused pid
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    reason_ = "redis-server did not start; see " + (folder_ / "redis.log").string();
    stop();
  }

  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  std::string executable_;
  std::filesystem::path folder_;
  int port_ = 0;
  pid_t pid_ = -1;
  std::string reason_;
};

}  // namespace velora::testing_support
