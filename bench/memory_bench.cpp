// Peak memory (resident set) of the game on a screen, each screen in a
// process of its own, beside a bare SDL program's in the same run
// (bare_window.cpp): in a window (needs DISPLAY) for the hub, the puzzle and
// the rhythm game, and headless, with a screenshot at the end, for every
// screen. Each child's peak comes from the kernel (wait4's ru_maxrss).
// "peak_MB" is the child's; "over_bare_MB" what it holds beyond the bare
// program of the same kind.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "child_folder.hpp"

extern char** environ;

namespace {

// Runs `argv` to its end; the child's peak resident set in MB, or a negative value on failure.
double peak_mb(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Scripts that bring a screen to its heaviest state: the hub with its tiles
// shown, a rhythm song downloaded and being played.
const std::map<std::string, std::string> kScripts = {
    {"Home", "frames 60\ntap ClickAcceptGDPR\nwait 10\n"},
    {"GM11",
     "wait-until active _Container 20\nframes 10\ntap ClickMe\nframes 5\ntap Alert/YEAH\n"
     "wait-until inactive _DownloadDialog 60\nframes 10\ntap ClickMe\nwait 10\n"},
};

double game_peak(const std::string& screen, bool headless) {
  velora::bench::ChildFolder folder("velora-memory-bench");
  std::vector<std::string> argv = {VELORA_BINARY, "--scene", screen, "--data-dir", folder.path.string(), "--seed", "7"};
  if (headless) {
    argv.insert(argv.end(), {"--headless", "--screenshot", (folder.path / "shot.png").string()});
  } else {
    argv.insert(argv.end(), {"--window", "540x960"});
  }
  const auto script = kScripts.find(screen);
  std::ofstream(folder.path / "run.txt") << (script != kScripts.end() ? script->second : "wait 10\n");
  argv.insert(argv.end(), {"--script", (folder.path / "run.txt").string()});
  return peak_mb(argv);
}

double bare_peak(bool headless) {
  std::vector<std::string> argv = {VELORA_BARE_WINDOW};
  if (headless) argv.emplace_back("--headless");
  return peak_mb(argv);
}

void PeakMemory(benchmark::State& state, std::string screen, bool headless) {
  if (!headless && !getenv("DISPLAY")) {
    state.SkipWithError("no display");
    return;
  }
  double peak = -1, bare = -1;
  for (auto _ : state) {
    peak = game_peak(screen, headless);
    bare = bare_peak(headless);
  }
  if (peak < 0 || bare < 0) {
    state.SkipWithError("a child did not run to its end");
    return;
  }
  state.counters["peak_MB"] = peak;
  state.counters["bare_MB"] = bare;
  state.counters["over_bare_MB"] = peak - bare;
}

void register_all() {
  for (const char* screen : {"Home", "GM10", "GM11"}) {
    benchmark::RegisterBenchmark((std::string("PeakMemory/Window/") + screen).c_str(), PeakMemory, screen, false)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  for (const char* screen :
       {"Home", "GM0", "GM1", "GM2", "GM3", "GM4", "GM5", "GM6", "GM7", "GM8", "GM9", "GM10", "GM11", "Multi"}) {
    benchmark::RegisterBenchmark((std::string("PeakMemory/Headless/") + screen).c_str(), PeakMemory, screen, true)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
}
const bool g_registered = (register_all(), true);

}  // namespace
