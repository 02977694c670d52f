// The content server against nginx serving the same folder on loopback, in
// the same run, both loaded by wrk:
// - a small file at 1, 16 and 256 keep-alive clients with our limits lifted,
//   and at 1 and 16 with the limits the server ships with: requests a second
//   and p99 latency (goal: at least 0.7x nginx's rate, p99 at most 2x
//   nginx's + 1 ms);
// - the small file at 16 clients that close their connection after each
//   request (goal: at least 0.95x nginx's rate);
// - a 5 MB song at 16 clients: MB/s (goal: at least 0.8x nginx's);
// - one client's p99 on the small file while 1000 other connections trickle
//   their request heads (goal: at most 10 ms), with our limits lifted and at
//   their defaults.
// Our server runs the thread count it ships with; nginx gets as many workers.
// Each run loads the two servers one after the other, ours first on even
// repetitions and nginx first on odd ones, so that a busy moment of the
// machine weighs on both alike; scripts/bench repeats every case and reports
// the median ratio with its spread.
// The benchmark starts nginx
// itself on a free port with a config in a temporary folder, and skips with a
// message when nginx or wrk is missing (scripts/bootstrap --bench installs them).
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "../tests/support/loopback.hpp"
#include "../tests/support/nginx.hpp"
#include "server/content_server.hpp"

extern char** environ;

namespace {
using namespace velora::platform;
using velora::testing_support::find_program;
using velora::testing_support::free_port;
using velora::testing_support::Nginx;

const int kThreads = ContentServerDef{}.threads;  // what the server ships with
constexpr size_t kSmallBytes = 4096;
constexpr size_t kSongBytes = 5'000'000;
constexpr int kTricklers = 1000;
constexpr int kSeconds = 3;

std::string bytes(size_t n) {
  std::string out(n, '\0');
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<char>(i * 131 + i / 997);
  return out;
}

int connect_loopback(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// What wrk measured.
struct Load {
  double requests_per_second = 0;
  double megabytes_per_second = 0;
  double p99_ms = 0;
  double errors = 0;  // replies other than 2xx/3xx: a refused client's rate measures nothing
  bool ok = false;
};

double to_ms(double value, const std::string& unit) {
  if (unit == "us") return value / 1000;
  if (unit == "s") return value * 1000;
  return value;  // ms
}

double to_megabytes(double value, const std::string& unit) {
  if (unit == "KB") return value / 1024;
  if (unit == "GB") return value * 1024;
  if (unit == "B") return value / (1024 * 1024);
  return value;  // MB
}

enum class KeepAlive { Yes, No };

Load run_wrk(const std::filesystem::path& wrk, int clients, const std::string& url, KeepAlive keep = KeepAlive::Yes) {
  const std::string command = wrk.string() + " -t" + std::to_string(std::min(clients, kThreads)) + " -c" +
                              std::to_string(clients) + " -d" + std::to_string(kSeconds) + "s --latency " +
                              (keep == KeepAlive::No ? "-H 'Connection: close' " : "") + url + " 2>&1";
  Load load;
  FILE* out = popen(command.c_str(), "r");
  if (!out) return load;
  char line[512];
  while (fgets(line, sizeof line, out)) {
    double value = 0;
    char unit[8] = "";
    if (sscanf(line, " 99%% %lf%7[a-z]", &value, unit) == 2) load.p99_ms = to_ms(value, unit);
    if (sscanf(line, "Requests/sec: %lf", &value) == 1) {
      load.requests_per_second = value;
      load.ok = true;
    }
    if (sscanf(line, " Non-2xx or 3xx responses: %lf", &value) == 1) load.errors = value;
    if (sscanf(line, "Transfer/sec: %lf%7[A-Za-z]", &value, unit) == 2) {
      load.megabytes_per_second = to_megabytes(value, unit);
    }
  }
  pclose(out);
  return load;
}

// One run of `load` on each server; which goes first alternates with the
// repetition, so neither always meets the machine warmer or busier.
template <class Load_fn>
std::pair<Load, Load> measure_both(Load_fn load) {
  static int runs = 0;
  if (runs++ % 2 == 0) {
    const Load ours = load(true);
    return {ours, load(false)};
  }
  const Load floor = load(false);
  return {load(true), floor};
}

// Connections that send one request-head line a second and never end it,
// each reopened on the next tick when the server has shut it, as a hostile
// client would, so that a server at its limits keeps facing all of them.
class Tricklers {
 public:
  Tricklers(int port, int count) : port_(port) {
    for (int i = 0; i < count; ++i) {
      const int fd = open_one();
      if (fd >= 0) fds_.push_back(fd);
    }
    held_ = fds_.size();
    thread_ = std::thread([this] {
      for (int tick = 0; !stop_; ++tick) {
        for (int& fd : fds_) {
          char byte;
          const ssize_t got = recv(fd, &byte, 1, MSG_DONTWAIT);
          if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
            close(fd);
            fd = open_one();
            ++reopened_;
            if (fd < 0) continue;
          }
          const std::string line = "X-Trickle-" + std::to_string(tick) + ": 1\r\n";
          send(fd, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        for (int i = 0; i < 10 && !stop_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
  }
  ~Tricklers() {
    stop_ = true;
    thread_.join();
    for (int fd : fds_) close(fd);
  }
  size_t size() const { return held_; }
  uint64_t reopened() const { return reopened_; }

 private:
  int open_one() const {
    const int fd = connect_loopback(port_);
    if (fd < 0) return -1;
    const std::string start = "GET /small.bin HTTP/1.1\r\nHost: bench\r\n";
    send(fd, start.data(), start.size(), MSG_NOSIGNAL);
    return fd;
  }

  const int port_;
  std::vector<int> fds_;
  size_t held_ = 0;
  std::atomic<uint64_t> reopened_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The served folder, our server and nginx over it, for the whole run.
struct Bench {
  std::filesystem::path dir;
  std::unique_ptr<ContentServer> ours;
  std::unique_ptr<ContentServer> guarded;  // at the default limits, for the case they are about
  std::unique_ptr<Nginx> nginx;
  std::optional<std::filesystem::path> wrk;
  std::string missing;

  Bench() {
    dir = std::filesystem::temp_directory_path() / ("velora-server-bench-" + std::to_string(getpid()));
    const auto root = dir / "served";
    std::filesystem::create_directories(root);
    std::ofstream(root / "small.bin", std::ios::binary) << bytes(kSmallBytes);
    std::ofstream(root / "song.mp3", std::ios::binary) << bytes(kSongBytes);
    // Limits high enough for the load itself: the benchmark measures serving,
    // the tests check the limits.
    auto started = ContentServer::start(
        {.root = root, .threads = kThreads, .limits = {.max_connections = 4096, .max_connections_per_address = 4096}});
    if (started) ours = std::move(*started);
    auto with_defaults = ContentServer::start({.root = root, .threads = kThreads});
    if (with_defaults) guarded = std::move(*with_defaults);
    const auto program = find_program("nginx", "/usr/sbin:/sbin");
    wrk = find_program("wrk", "/usr/sbin:/sbin");
    if (!program || !wrk) {
      missing = "nginx or wrk is missing (scripts/bootstrap --bench installs nginx-light and wrk)";
      return;
    }
    nginx = std::make_unique<Nginx>(*program, dir / "nginx", kThreads, [&](int port) {
      return "  server { listen 127.0.0.1:" + std::to_string(port) + "; root " + root.string() + "; }\n";
    });
    if (!nginx->ready()) missing = "nginx did not start; see " + (dir / "nginx" / "error.log").string();
  }
  ~Bench() {
    nginx.reset();
    ours.reset();
    guarded.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

Bench& bench() {
  static Bench b;
  return b;
}

bool ready(benchmark::State& state) {
  if (!bench().missing.empty()) {
    state.SkipWithError(bench().missing.c_str());
    return false;
  }
  if (!bench().ours || !bench().guarded) {
    state.SkipWithError("the content server did not start");
    return false;
  }
  return true;
}

void report(benchmark::State& state, const Load& ours, const Load& floor) {
  if (!ours.ok || !floor.ok) state.SkipWithError("wrk gave no figures");
  if (ours.errors > 0 || floor.errors > 0) state.SkipWithError("wrk got error replies (non-2xx or 3xx)");
  state.counters["ours_errors"] = ours.errors;
  state.counters["nginx_errors"] = floor.errors;
  state.counters["ours_rps"] = ours.requests_per_second;
  state.counters["nginx_rps"] = floor.requests_per_second;
  state.counters["rps_ratio"] = floor.requests_per_second > 0 ? ours.requests_per_second / floor.requests_per_second
                                                              : 0;
  state.counters["ours_p99_ms"] = ours.p99_ms;
  state.counters["nginx_p99_ms"] = floor.p99_ms;
}

// Arg 0: clients; arg 1: 0 with our limits lifted, 1 at the shipped limits
// (which give one address 64 connections, so 256 clients from loopback are
// measured lifted only).
void SmallFile(benchmark::State& state) {
  if (!ready(state)) return;
  const int clients = static_cast<int>(state.range(0));
  const ContentServer& server = state.range(1) == 1 ? *bench().guarded : *bench().ours;
  Load ours, floor;
  for (auto _ : state) {
    std::tie(ours, floor) = measure_both([&](bool on_ours) {
      return run_wrk(*bench().wrk, clients, (on_ours ? server.base() : bench().nginx->base()) + "/small.bin");
    });
  }
  report(state, ours, floor);
  state.counters["p99_goal_ms"] = 2 * floor.p99_ms + 1;
}
BENCHMARK(SmallFile)
    ->Args({1, 0})
    ->Args({16, 0})
    ->Args({256, 0})
    ->Args({1, 1})
    ->Args({16, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// A new connection for every request, at the shipped limits.
void SmallFileWithoutKeepAlive(benchmark::State& state) {
  if (!ready(state)) return;
  Load ours, floor;
  for (auto _ : state) {
    std::tie(ours, floor) = measure_both([&](bool on_ours) {
      return run_wrk(*bench().wrk, 16, (on_ours ? bench().guarded->base() : bench().nginx->base()) + "/small.bin",
                     KeepAlive::No);
    });
  }
  report(state, ours, floor);
}
BENCHMARK(SmallFileWithoutKeepAlive)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void Song5MB(benchmark::State& state) {
  if (!ready(state)) return;
  Load ours, floor;
  for (auto _ : state) {
    std::tie(ours, floor) = measure_both([](bool on_ours) {
      return run_wrk(*bench().wrk, 16, (on_ours ? bench().ours->base() : bench().nginx->base()) + "/song.mp3");
    });
  }
  report(state, ours, floor);
  state.counters["ours_MBps"] = ours.megabytes_per_second;
  state.counters["nginx_MBps"] = floor.megabytes_per_second;
  state.counters["MBps_ratio"] = floor.megabytes_per_second > 0 ? ours.megabytes_per_second / floor.megabytes_per_second
                                                                : 0;
}
BENCHMARK(Song5MB)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Arg 0: our server with its limits lifted, like nginx; arg 1: at the default
// limits, where all the tricklers share one address and keep taking each
// other's places.
void SmallFileBeside1000Tricklers(benchmark::State& state) {
  if (!ready(state)) return;
  const bool at_defaults = state.range(0) == 1;
  Load ours, floor;
  size_t held = 0;
  uint64_t reopened = 0;
  for (auto _ : state) {
    std::tie(ours, floor) = measure_both([&](bool on_ours) {
      const std::string base = on_ours ? (at_defaults ? bench().guarded : bench().ours)->base() : bench().nginx->base();
      Tricklers t(std::stoi(base.substr(base.rfind(':') + 1)), kTricklers);
      const Load load = run_wrk(*bench().wrk, 1, base + "/small.bin");
      if (on_ours) {
        held = t.size();
        reopened = t.reopened();
      }
      return load;
    });
  }
  report(state, ours, floor);
  state.counters["tricklers"] = static_cast<double>(held);
  state.counters["ours_reopened"] = static_cast<double>(reopened);
  state.counters["p99_goal_ms"] = 10;
}
BENCHMARK(SmallFileBeside1000Tricklers)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
