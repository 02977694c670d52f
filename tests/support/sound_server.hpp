// A sound server of a test's own, for hearing the real program: PulseAudio,
// or PipeWire with its PulseAudio layer, in a runtime folder of its own with
// one null sink "t" (48 kHz stereo float) as the default output, whose
// monitor "t.monitor" records exactly what the server plays. Started and
// stopped by pid; never the machine's own server.
//
//   SoundServer server(SoundServer::Kind::PulseAudio, dir);
//   if (!server.running()) GTEST_SKIP() << server.why_not();
//   MonitorRecording heard(server);      // parec on t.monitor
//   ... run the program with server.client_env() ...
//   heard.stop();                        // samples stamped on CLOCK_MONOTONIC
//
// An idle null sink renders two seconds ahead, and a stream that joins it
// then waits those two seconds for its first sound, which no sound card
// does; so a listener on the monitor asking for 5 ms is kept on every sink
// the server makes, as a card's own short buffer.
//
// A client finds the server through XDG_RUNTIME_DIR (and PULSE_SERVER,
// which client_env() sets too). The faults a player meets: the sink taken
// away (unload_sink), the server killed (kill) and started again (start).
#pragma once

#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace velora::testing_support {

using EnvList = std::vector<std::pair<std::string, std::string>>;

// Starts `argv` with `env` added, its standard output and error appended to
// `log` (or to /dev/null when empty). Returns its pid, or -1.
pid_t spawn(const std::vector<std::string>& argv, const EnvList& env, const std::filesystem::path& log);
// Sends `sig` to the pid and waits for it at most `limit_seconds`, then kills it.
void stop_process(pid_t pid, int sig, double limit_seconds = 5);

class SoundServer {
 public:
  enum class Kind { PulseAudio, PipeWire };
  static constexpr int kRate = 48000;

  // Starts the server at once; `dir` must be a folder of the test's own.
  SoundServer(Kind kind, std::filesystem::path dir);
  ~SoundServer();
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;

  const char* name() const { return kind_ == Kind::PulseAudio ? "PulseAudio" : "PipeWire"; }
  bool running() const { return running_; }
  // Why the server is not running, for a skipped test.
  const std::string& why_not() const { return why_not_; }
  // What a client of this server needs in its environment.
  EnvList client_env() const;
  // The folder the clients of this server are told to use as HOME.
  const std::filesystem::path& dir() const { return dir_; }

  // (Re)starts the server with its sink; false with why_not() when it did not come up.
  bool start();
  // Kills the server processes at once, as a crash would.
  void kill();
  // Takes the null sink away (pactl unload-module) and puts one back.
  bool unload_sink();
  bool load_sink();
  // Runs pactl against this server; its exit status, its output in `out`.
  int pactl(const std::vector<std::string>& args, std::string* out = nullptr) const;
  // Underruns of clients' streams that PulseAudio logged ("Implicit
  // underrun" as a stream that ran dry gets data again; a stream waiting
  // for its first data is not one). PipeWire logs none.
  int underruns() const;

 private:
  bool wait_ready(double limit_seconds);
  bool fail(std::string why);
  void keep_sink_short();
  void stop_keeper();

  Kind kind_;
  std::filesystem::path dir_, runtime_;
  std::vector<pid_t> pids_;
  pid_t keeper_ = -1;  // the listener that keeps the sink's latency short
  std::string sink_module_;
  bool running_ = false;
  std::string why_not_;
};

// Records the sink's monitor of a running server from now until stop():
// mono (the mean of both channels) at SoundServer::kRate, with the time of
// every sample on CLOCK_MONOTONIC, the clock of the program's frame log.
//
// Timing: each block that arrives is stamped as it is read. A block is read
// at the earliest when its last sample has been played, so each stamp less
// the samples read until then bounds the recording's start from above. The
// sink's clock runs at its own rate against CLOCK_MONOTONIC (a few hundred
// parts per million apart is common), so the bound is taken every half
// second and a line through those points gives each sample's time.
class MonitorRecording {
 public:
  explicit MonitorRecording(const SoundServer& server);
  ~MonitorRecording();
  MonitorRecording(const MonitorRecording&) = delete;
  MonitorRecording& operator=(const MonitorRecording&) = delete;

  // Waits, at most `limit_seconds`, for the first sound to come in (a
  // sink's monitor can take a second or two); false when none came.
  bool wait_started(double limit_seconds = 10);
  void stop();
  bool recorded() const { return !samples_.empty(); }
  const std::vector<float>& samples() const { return samples_; }
  // CLOCK_MONOTONIC seconds at which sample `n` was played; index of a time.
  double time_of(double n) const { return start_ + n * seconds_per_sample_; }
  double index_at(double seconds) const { return (seconds - start_) / seconds_per_sample_; }

 private:
  void read_all(int fd);

  pid_t pid_ = -1;
  int fd_ = -1;
  std::thread reader_;
  std::atomic<bool> started_{false};
  std::vector<float> samples_;
  double start_ = 0;
  double seconds_per_sample_ = 1.0 / SoundServer::kRate;
};

}  // namespace velora::testing_support
