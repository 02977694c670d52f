/*
 * Runs a private sound server as child processes and records what its sink plays. Starting kills
 * whatever ran before, spawns the daemons with an environment that points into the test's folder,
 * polls with pactl until they answer, then checks the sink and attaches a listener to it. Any step
 * that fails kills the processes again and leaves a reason behind. A recording forks its own parec
 * and reads its pipe on a thread, which fits the sample clock once the pipe closes; samples and
 * times are therefore to be read only after stop().
 */
#include "support/sound_server.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace velora::testing_support {
namespace {
// Used both inside a `-L` option and as a single pactl argument, so both kinds of server get the
// same sink.
constexpr const char* kSinkArgs = "sink_name=t rate=48000 format=float32le channels=2";

double monotonic_seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (access((std::filesystem::path(folder) / program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

void sleep_seconds(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }
}  // namespace

pid_t spawn(const std::vector<std::string>& argv, const EnvList& env, const std::filesystem::path& log) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // Runs in the child only, so the test's own environment stays as it was.
  for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
  const int out = log.empty() ? open("/dev/null", O_WRONLY) : open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (out >= 0) {
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
  }
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  // Reached only when the program could not be executed. `_exit` skips the exit handlers and
  // buffered output copied from the test process, and 127 is what a shell reports for a command
  // not found.
  _exit(127);
}

void stop_process(pid_t pid, int sig, double limit_seconds) {
  // A failed fork gives -1, and kill() with 0 or -1 would signal a whole process group or every
  // process it may reach.
  if (pid <= 0) return;
  ::kill(pid, sig);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit_seconds);
  while (std::chrono::steady_clock::now() < end) {
    // Also reaps the child, so that no zombie is left behind.
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    sleep_seconds(0.01);
  }
  ::kill(pid, SIGKILL);
  // May block without a limit, since SIGKILL cannot be caught or ignored.
  waitpid(pid, nullptr, 0);
}

SoundServer::SoundServer(Kind kind, std::filesystem::path dir)
    : kind_(kind), dir_(std::move(dir)), runtime_(dir_ / "runtime") {
  std::filesystem::create_directories(runtime_);
  // A runtime folder is expected to be open to its owner alone.
  std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
  // No client of ours may start a server of its own when this one is away.
  std::ofstream(dir_ / "client.conf") << "autospawn = no\n";
  start();
}

SoundServer::~SoundServer() { kill(); }

EnvList SoundServer::client_env() const {
  return {{"XDG_RUNTIME_DIR", runtime_.string()},
          {"PULSE_SERVER", "unix:" + (runtime_ / "pulse" / "native").string()},
          {"PULSE_CLIENTCONFIG", (dir_ / "client.conf").string()}};
}

bool SoundServer::fail(std::string why) {
  // Stored before kill(), which leaves the reason untouched, so why_not() still tells it
  // afterwards.
  why_not_ = std::move(why);
  kill();
  return false;
}

bool SoundServer::start() {
  // Makes a restart the same as a first start: no old process may still hold the sockets in the
  // runtime folder.
  kill();
  const std::filesystem::path log = dir_ / "server.log";
  EnvList env = client_env();
  env.emplace_back("HOME", dir_.string());
  if (kind_ == Kind::PulseAudio) {
    if (!on_path("pulseaudio") || !on_path("pactl")) return fail("pulseaudio or pactl is not installed");
    pids_.push_back(
        spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--log-level=debug", "-L",
               "module-native-protocol-unix auth-anonymous=1", "-L", std::string("module-null-sink ") + kSinkArgs},
              env, log));
    if (!wait_ready(10)) return fail("pulseaudio did not start (see " + log.string() + ")");
  } else {
    for (const char* p : {"dbus-daemon", "pipewire", "wireplumber", "pipewire-pulse", "pactl"}) {
      if (!on_path(p)) return fail(std::string(p) + " is not installed");
    }
    // The session manager that links streams to sinks needs a session bus.
    const std::string bus = "unix:path=" + (runtime_ / "bus").string();
    // A socket left by a killed bus would end the wait below at once, before the new bus is there.
    std::filesystem::remove(runtime_ / "bus");
    pids_.push_back(spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + bus}, env, log));
    // Added after the bus itself is spawned, so just the three PipeWire processes get it.
    env.emplace_back("DBUS_SESSION_BUS_ADDRESS", bus);
    // Waits at most 200 * 10 ms = 2 s. Running out is not reported here; wait_ready() decides
    // whether the server came up.
    for (int i = 0; i < 200 && !std::filesystem::exists(runtime_ / "bus"); ++i) sleep_seconds(0.01);
    pids_.push_back(spawn({"pipewire"}, env, log));
    sleep_seconds(0.2);
    pids_.push_back(spawn({"wireplumber"}, env, log));
    pids_.push_back(spawn({"pipewire-pulse"}, env, log));
    if (!wait_ready(10)) return fail("pipewire-pulse did not answer (see " + log.string() + ")");
    if (!load_sink()) return fail("pipewire-pulse made no null sink (see " + log.string() + ")");
  }
  std::string sinks;
  pactl({"list", "short", "sinks"}, &sinks);
  // The short list is separated by tabs, so this matches a sink named exactly "t" and not one that
  // merely contains the letter.
  if (sinks.find("\tt\t") == std::string::npos) return fail(std::string(name()) + " has no sink t: " + sinks);
  std::string modules;
  pactl({"list", "short", "modules"}, &modules);
  std::stringstream lines(modules);
  for (std::string line; std::getline(lines, line);) {
    // The module's number is the first column. A sink loaded from the command line never reported
    // one, so it is looked up here for unload_sink().
    if (line.find("module-null-sink") != std::string::npos) sink_module_ = line.substr(0, line.find('\t'));
  }
  running_ = true;
  why_not_.clear();
  keep_sink_short();
  return true;
}

void SoundServer::keep_sink_short() {
  stop_keeper();
  // It records next to nothing (8-bit mono at 8 kHz) into a file, and its
  // first data says the sink has rendered on the short latency.
  const std::filesystem::path kept = dir_ / "keeper.raw";
  std::filesystem::remove(kept);
  keeper_ = spawn(
      {"parec", "-d", "t.monitor", "--raw", "--latency-msec=5", "--format=u8", "--rate=8000", "--channels=1"},
      client_env(), kept);
  std::error_code ignored;
  for (int i = 0; i < 250 && std::filesystem::file_size(kept, ignored) == 0; ++i) sleep_seconds(0.02);
}

void SoundServer::stop_keeper() {
  // Its recording is of no use to anyone, so there is no need to let it finish.
  if (keeper_ > 0) stop_process(keeper_, SIGKILL);
  keeper_ = -1;
}

bool SoundServer::wait_ready(double limit_seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit_seconds);
  while (std::chrono::steady_clock::now() < end) {
    // pactl exits with 0 only once the server has answered, so this tests the connection and not
    // just that a process exists.
    if (pactl({"info"}) == 0) return true;
    sleep_seconds(0.05);
  }
  return false;
}

void SoundServer::kill() {
  stop_keeper();
  // The last started first: the layers before the server they sit on.
  for (auto it = pids_.rbegin(); it != pids_.rend(); ++it) stop_process(*it, SIGKILL);
  pids_.clear();
  running_ = false;
}

bool SoundServer::unload_sink() {
  const bool unloaded = !sink_module_.empty() && pactl({"unload-module", sink_module_}) == 0;
  // The listener was attached to the sink's monitor, which is gone; load_sink() starts a new one.
  stop_keeper();
  return unloaded;
}

bool SoundServer::load_sink() {
  std::string id;
  if (pactl({"load-module", "module-null-sink", kSinkArgs}, &id) != 0) return false;
  // pactl prints the new module's number and a line end, which must not become part of the
  // argument to unload-module.
  sink_module_ = id.substr(0, id.find_first_of("\r\n"));
  if (pactl({"set-default-sink", "t"}) != 0) return false;
  // During start() the flag is still false, and start() attaches the listener itself as its last
  // step.
  if (running_) keep_sink_short();
  return true;
}

int SoundServer::pactl(const std::vector<std::string>& args, std::string* out) const {
  const std::filesystem::path answer = dir_ / "pactl.out";
  // spawn() appends, so an old answer would be read as part of the new one. All calls share this
  // file and must not overlap.
  std::filesystem::remove(answer);
  std::vector<std::string> argv{"pactl"};
  argv.insert(argv.end(), args.begin(), args.end());
  const pid_t pid = spawn(argv, client_env(), answer);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  if (out) {
    std::ifstream in(answer);
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A pactl ended by a signal counts as -1, like one that could not be started.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int SoundServer::underruns() const {
  std::ifstream in(dir_ / "server.log");
  int count = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.find("Implicit underrun of") != std::string::npos) ++count;
  }
  return count;
}

MonitorRecording::MonitorRecording(const SoundServer& server) {
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    for (const auto& [k, v] : server.client_env()) setenv(k.c_str(), v.c_str(), 1);
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    // Standard output already holds a copy of the write end, so both original descriptors can go.
    close(fds[1]);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDERR_FILENO);
    execlp("parec", "parec", "-d", "t.monitor", "--raw", "--format=float32le", "--rate=48000", "--channels=2",
           "--latency-msec=5", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The reader sees the end of the stream only when no write end is open, so the parent must give
  // up its own.
  close(fds[1]);
  fd_ = fds[0];
  reader_ = std::thread([this] { read_all(fd_); });
}

MonitorRecording::~MonitorRecording() { stop(); }

bool MonitorRecording::wait_started(double limit_seconds) {
  for (int i = 0; i < static_cast<int>(limit_seconds * 100) && !started_; ++i) sleep_seconds(0.01);
  return started_;
}

void MonitorRecording::stop() {
  // The order matters: ending parec closes the pipe, which ends the reader's loop, and only after
  // the join may the descriptor be closed. A second call does nothing, so the destructor may
  // follow an explicit stop().
  if (pid_ > 0) stop_process(pid_, SIGTERM);
  pid_ = -1;
  if (reader_.joinable()) reader_.join();
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

void MonitorRecording::read_all(int fd) {
  std::vector<float> block(4096);
  size_t pending_bytes = 0;  // of a frame split between two reads
  std::vector<char> carry(8);
  // Per half second of samples: the earliest bound on the start, and where it was taken.
  struct Bound {
    double start = 1e300;
    double at = 0;
  };
  std::vector<Bound> bounds;
  constexpr size_t kSpan = SoundServer::kRate / 2;
  for (;;) {
    char* bytes = reinterpret_cast<char*>(block.data());
    // The bytes of an unfinished frame go to the front, so the next read completes it and the
    // channels stay paired. A read that makes 20 bytes gives two frames of 8 and carries 4 over.
    std::copy(carry.begin(), carry.begin() + static_cast<std::ptrdiff_t>(pending_bytes), bytes);
    const ssize_t n = read(fd, bytes + pending_bytes, block.size() * sizeof(float) - pending_bytes);
    if (n <= 0) break;
    const double now = monotonic_seconds();
    started_ = true;
    const size_t have = pending_bytes + static_cast<size_t>(n);
    const size_t frames = have / (2 * sizeof(float));
    for (size_t i = 0; i < frames; ++i) samples_.push_back((block[2 * i] + block[2 * i + 1]) / 2);
    pending_bytes = have - frames * 2 * sizeof(float);
    std::copy(bytes + frames * 2 * sizeof(float), bytes + have, carry.begin());
    const double read = static_cast<double>(samples_.size());
    const size_t span = samples_.size() / kSpan;
    if (span >= bounds.size()) bounds.resize(span + 1);
    // 24000 samples read by 100.5 s put the start at 100.0 s. A late read can only push this
    // later, so the smallest value in a span is the closest.
    const double start = now - read / SoundServer::kRate;
    if (start < bounds[span].start) bounds[span] = {start, read};
  }
  // The last span may be a fragment; a line through the others.
  if (bounds.size() > 2) bounds.pop_back();
  std::erase_if(bounds, [](const Bound& b) { return b.start > 1e299; });
  if (bounds.empty()) return;
  double mean_at = 0, mean_start = 0;
  for (const Bound& b : bounds) {
    mean_at += b.at / static_cast<double>(bounds.size());
    mean_start += b.start / static_cast<double>(bounds.size());
  }
  double covariance = 0, variance = 0;
  for (const Bound& b : bounds) {
    covariance += (b.at - mean_at) * (b.start - mean_start);
    variance += (b.at - mean_at) * (b.at - mean_at);
  }
  // A least-squares slope. A single point has no variance, and the nominal rate is then kept.
  const double drift = variance > 0 ? covariance / variance : 0;  // seconds of start per sample
  start_ = mean_start - drift * mean_at;
  // Sample n sounds at its start on the line, start_ + drift * n, plus n / kRate, so the drift
  // adds to the time per sample. A start that moves 0.1 ms later over 48000 samples makes them
  // last 1.0001 s.
  seconds_per_sample_ = 1.0 / SoundServer::kRate + drift;
}

}  // namespace velora::testing_support
