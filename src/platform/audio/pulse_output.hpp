// PulseOutput: the mixer's sound going to a PulseAudio server, or to
// PipeWire's PulseAudio layer, on a playback stream of the mixer's own.
//
//   auto out = PulseOutput::connect({.rate = 48000, .buffer_frames = 512, .render = fill});
//   if (!out) ...;                     // no server: open SDL's device instead
//   if (!(*out)->start()) ...;         // a server without an output: wait for one
//
// Why not SDL's device: SDL's PulseAudio driver keeps its stream to itself,
// and with it what a rhythm game needs to know of the server, how long a
// written buffer waits before it is heard. SDL says one buffer. PulseAudio
// comes close to that; PipeWire's layer holds a stream a period longer and
// says so only to the stream's owner (pa_stream_get_latency). So the mixer
// owns the stream and asks the server, before each buffer it writes, when
// that buffer's first frame will sound. Nothing is ever recorded.
//
// Threads. The server's requests for sound come on libpulse's own thread
// (made real-time on its first request where the system allows), which
// calls `render` for each buffer; every other call is the owner's. The
// stream or its server going away is seen by playing(), never by a call
// that blocks; the owner then closes this output and opens another.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/util/result.hpp"

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace velora::platform {

struct PulseOutputDef {
  int rate = 48000;         // frames a second of float stereo; the server converts
  int buffer_frames = 512;  // frames a render call fills; the server is asked to hold about that much
  // Fills `frames` stereo float frames; `heard_after` is the seconds from now
  // until the first of them is heard, as the server reckons.
  std::function<void(float* out, int frames, double heard_after)> render;
};

class PulseOutput {
 public:
  // Connects to the default server, never starting one; the reason when
  // none answers within about half a second.
  static Result<std::unique_ptr<PulseOutput>> connect(PulseOutputDef def);
  // Starts the stream on the server's default output; the reason when the
  // server has none or refuses. Once only.
  Status start();
  ~PulseOutput();
  PulseOutput(const PulseOutput&) = delete;
  PulseOutput& operator=(const PulseOutput&) = delete;

  // False once the stream or its server went away.
  bool playing() const { return !failed_; }
  // The server's name and version, for the log.
  const std::string& server() const { return server_; }
  // Times the stream ran dry since it opened.
  int underruns() const { return underruns_; }

 private:
  explicit PulseOutput(PulseOutputDef def);
  Status connect_context();
  bool wait_until(const std::function<bool()>& done, double limit_seconds);
  static void on_context_state(pa_context* context, void* self);
  static void on_stream_state(pa_stream* stream, void* self);
  static void on_write(pa_stream* stream, size_t bytes, void* self);
  static void on_underflow(pa_stream* stream, void* self);
  double heard_after() const;

  PulseOutputDef def_;
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  std::string server_;
  bool raised_ = false;  // libpulse's thread: its priority asked for
  std::atomic<bool> failed_{false};
  std::atomic<int> underruns_{0};
};

}  // namespace velora::platform
