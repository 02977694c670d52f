// A real nginx for a test or a benchmark: on a free loopback port, with its
// configuration, pid, temporary files and log in its own folder, stopped by
// its pid. The caller gives the sites (server and upstream blocks of the
// http section) for the port nginx listens on.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "loopback.hpp"

extern char** environ;

namespace velora::testing_support {

inline std::optional<std::filesystem::path> nginx_program() { return find_program("nginx", "/usr/sbin:/sbin"); }

class Nginx {
 public:
  using Sites = std::function<std::string(int port)>;

  Nginx(const std::filesystem::path& program, const std::filesystem::path& dir, int workers, const Sites& sites)
      : dir_(dir) {
    port_ = free_port();
    std::filesystem::create_directories(dir);
    const std::string d = dir.string();
    std::ofstream(dir / "nginx.conf")
        << "worker_processes " << workers << ";\n"
        << "daemon off;\npid " << d << "/nginx.pid;\nerror_log " << d << "/error.log;\n"
        << "events { worker_connections 4096; }\n"
        << "http {\n  access_log off;\n  sendfile on;\n  tcp_nopush on;\n  keepalive_requests 100000;\n"
        << "  open_file_cache max=1000;\n  default_type application/octet-stream;\n"
        << "  client_body_temp_path " << d << "/body;\n  proxy_temp_path " << d << "/proxy;\n"
        << "  fastcgi_temp_path " << d << "/fastcgi;\n  uwsgi_temp_path " << d << "/uwsgi;\n"
        << "  scgi_temp_path " << d << "/scgi;\n"
        << sites(port_) << "}\n";
    const std::string conf = (dir / "nginx.conf").string();
    const std::string log = (dir / "error.log").string();
    std::vector<std::string> args = {program.string(), "-c", conf, "-p", d, "-e", log};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
    // Ready once it accepts a connection (bounded, in case it cannot start).
    for (int i = 0; i < 500 && pid_ > 0; ++i) {
      if (accepts(port_)) {
        ready_ = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~Nginx() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  Nginx(const Nginx&) = delete;
  Nginx& operator=(const Nginx&) = delete;

  bool ready() const { return ready_; }
  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::filesystem::path error_log() const { return dir_ / "error.log"; }

 private:
  std::filesystem::path dir_;
  pid_t pid_ = -1;
  int port_ = 0;
  bool ready_ = false;
};

}  // namespace velora::testing_support
