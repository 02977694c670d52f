// Start-up: from exec to the first drawn frame, the game beside a bare SDL
// program (bare_window.cpp) measured in the same run, alternated run by run.
//
// In a window (needs DISPLAY) the first frame is the first SDL_RenderPresent,
// stamped by a preloaded shim (startup_stamp.cpp) that ends the process there.
// Headless there is no present: each program runs one frame (--frames 1) and
// its end is the mark, so the game's saving and shutting down count against
// it. A first start begins in an empty data folder (the stores are created);
// a returning start in one that an earlier headless run left. Each figure is
// the median of kRuns runs; "cpu" is the processor time the child spent
// (user + system, every thread), from wait4.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "child_folder.hpp"

extern char** environ;

namespace {
namespace fs = std::filesystem;

constexpr int kRuns = 7;

double now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double cpu_ms(const rusage& u) {
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

struct Start {
  double first_frame_ms = 0;  // exec → the mark
  double cpu_ms = 0;
};

// Runs `argv` to its first present (window) or its end (headless).
std::optional<Start> start_once(const std::vector<std::string>& argv, bool window) {
  int stamp[2];
  if (pipe2(stamp, O_CLOEXEC) != 0) return std::nullopt;
  // Only the write end goes to the child.
  fcntl(stamp[1], F_SETFD, 0);
  std::vector<std::string> env_strings;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (!entry.starts_with("LD_PRELOAD=") && !entry.starts_with("VELORA_STARTUP_STAMP_FD="))
      env_strings.push_back(entry);
  }
  if (window) {
    env_strings.push_back(std::string("LD_PRELOAD=") + VELORA_STARTUP_STAMP);
    env_strings.push_back("VELORA_STARTUP_STAMP_FD=" + std::to_string(stamp[1]));
  }
  std::vector<char*> args, env;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (std::string& e : env_strings) env.push_back(e.data());
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const double started = now_ms();
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(stamp[1]);
  if (spawned != 0) {
    close(stamp[0]);
    return std::nullopt;
  }
  int64_t presented_ns = 0;
  const bool stamped = window && read(stamp[0], &presented_ns, sizeof presented_ns) == sizeof presented_ns;
  close(stamp[0]);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return std::nullopt;
  const double ended = now_ms();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || (window && !stamped)) return std::nullopt;
  const double mark = window ? static_cast<double>(presented_ns) / 1e6 : ended;
  return Start{mark - started, cpu_ms(usage)};
}

std::vector<std::string> game_argv(bool window, const fs::path& data) {
  std::vector<std::string> argv = {VELORA_BINARY, "--data-dir", data.string(), "--seed", "7"};
  if (window) argv.insert(argv.end(), {"--window", "540x960"});
  else argv.insert(argv.end(), {"--headless", "--frames", "1"});
  return argv;
}

std::vector<std::string> bare_argv(bool window) {
  if (window) return {VELORA_BARE_WINDOW};
  return {VELORA_BARE_WINDOW, "--headless", "--frames", "1"};
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

enum class Folder { Empty, Returning };

void FirstFrame(benchmark::State& state, bool window, Folder kind) {
  if (window && !getenv("DISPLAY")) {
    state.SkipWithError("no display");
    return;
  }
  std::vector<double> ours, bare, ours_cpu, bare_cpu;
  for (auto _ : state) {
    for (int run = 0; run < kRuns; ++run) {
      velora::bench::ChildFolder folder("velora-startup-bench");
      if (kind == Folder::Returning && !start_once(game_argv(false, folder.path), false)) {
        state.SkipWithError("the run that fills the data folder failed");
        return;
      }
      const auto game = start_once(game_argv(window, folder.path), window);
      const auto floor = start_once(bare_argv(window), window);
      if (!game || !floor) {
        state.SkipWithError("a child did not reach its first frame");
        return;
      }
      ours.push_back(game->first_frame_ms);
      bare.push_back(floor->first_frame_ms);
      ours_cpu.push_back(game->cpu_ms);
      bare_cpu.push_back(floor->cpu_ms);
    }
  }
  const double o = median(ours), b = median(bare);
  state.counters["ours_ms"] = o;
  state.counters["bare_ms"] = b;
  state.counters["ratio"] = o / b;
  state.counters["over_bare_ms"] = o - b;
  state.counters["ours_cpu_ms"] = median(ours_cpu);
  state.counters["bare_cpu_ms"] = median(bare_cpu);
}

void register_all() {
  for (const bool window : {true, false})
    for (const auto& [name, kind] :
         {std::pair{"FirstStart", Folder::Empty}, std::pair{"Returning", Folder::Returning}}) {
      const std::string full = std::string("FirstFrame/") + (window ? "Window/" : "Headless/") + name;
      benchmark::RegisterBenchmark(full.c_str(), FirstFrame, window, kind)
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
    }
}
const bool g_registered = (register_all(), true);

}  // namespace
