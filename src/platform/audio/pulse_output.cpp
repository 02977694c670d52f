#include "platform/audio/pulse_output.hpp"

#include <SDL2/SDL.h>
#include <pthread.h>
#include <pulse/pulseaudio.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace velora::platform {
namespace {
constexpr size_t kFrameBytes = 2 * sizeof(float);

std::string last_error(pa_context* context) { return pa_strerror(pa_context_errno(context)); }

// The thread that fills the buffers must never wait behind the frame or a
// busy machine: real-time round robin where the system allows it (by the
// process's own limits, else through RealtimeKit, as SDL asks for it), else
// SDL's time-critical niceness. Its work is bounded, a buffer's mix at a
// time. The priority stays low among real-time ones, under the servers'
// own threads (PulseAudio's are at 5 and up, PipeWire's at 88).
void raise_this_thread() {
  constexpr int kRealTimePriority = 4;
  const sched_param realtime{.sched_priority = kRealTimePriority};
  if (pthread_setschedparam(pthread_self(), SCHED_RR, &realtime) == 0) return;
  if (SDL_LinuxSetThreadPriorityAndPolicy(gettid(), SDL_THREAD_PRIORITY_TIME_CRITICAL, SCHED_RR) == 0) return;
  SDL_SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL);
}

// Holds libpulse's lock for a scope on the owner's thread.
class LoopLock {
 public:
  explicit LoopLock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
  ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }
  LoopLock(const LoopLock&) = delete;
  LoopLock& operator=(const LoopLock&) = delete;

 private:
  pa_threaded_mainloop* loop_;
};
}  // namespace

PulseOutput::PulseOutput(PulseOutputDef def) : def_(std::move(def)) {}

Result<std::unique_ptr<PulseOutput>> PulseOutput::connect(PulseOutputDef def) {
  std::unique_ptr<PulseOutput> out(new PulseOutput(std::move(def)));
  if (Status connected = out->connect_context(); !connected) return Error{connected.error()};
  return out;
}

PulseOutput::~PulseOutput() {
  if (!loop_) return;
  {
    LoopLock lock(loop_);
    if (stream_) {
      pa_stream_set_write_callback(stream_, nullptr, nullptr);
      pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
      pa_stream_set_state_callback(stream_, nullptr, nullptr);
      pa_stream_disconnect(stream_);
      pa_stream_unref(stream_);
    }
    if (context_) {
      pa_context_set_state_callback(context_, nullptr, nullptr);
      pa_context_disconnect(context_);
      pa_context_unref(context_);
    }
  }
  pa_threaded_mainloop_stop(loop_);
  pa_threaded_mainloop_free(loop_);
}

// Called with the loop locked; lets the loop's thread run between looks.
bool PulseOutput::wait_until(const std::function<bool()>& done, double limit_seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit_seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    pa_threaded_mainloop_unlock(loop_);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    pa_threaded_mainloop_lock(loop_);
  }
  return true;
}

Status PulseOutput::connect_context() {
  loop_ = pa_threaded_mainloop_new();
  if (!loop_) return Error{"no PulseAudio main loop"};
  pa_proplist* props = pa_proplist_new();
  pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Velora");
  pa_proplist_sets(props, PA_PROP_APPLICATION_ICON_NAME, "velora");
  context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "Velora", props);
  pa_proplist_free(props);
  if (!context_) return Error{"no PulseAudio context"};
  pa_context_set_state_callback(context_, on_context_state, this);
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    return Error{"no sound server: " + last_error(context_)};
  }
  if (pa_threaded_mainloop_start(loop_) < 0) return Error{"the PulseAudio thread did not start"};
  LoopLock lock(loop_);
  wait_until(
      [this] {
        return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) ||
               pa_context_get_state(context_) == PA_CONTEXT_READY;
      },
      0.5);
  if (pa_context_get_state(context_) != PA_CONTEXT_READY) return Error{"no sound server: " + last_error(context_)};
  pa_operation* asked = pa_context_get_server_info(
      context_,
      [](pa_context*, const pa_server_info* info, void* self) {
        if (info)
          static_cast<PulseOutput*>(self)->server_ = std::string(info->server_name) + " " + info->server_version;
      },
      this);
  if (asked) {
    wait_until([asked] { return pa_operation_get_state(asked) != PA_OPERATION_RUNNING; }, 0.5);
    pa_operation_unref(asked);
  }
  return Status::success();
}

Status PulseOutput::start() {
  LoopLock lock(loop_);
  if (stream_) return Error{"the stream was started before"};
  const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(def_.rate), 2};
  pa_proplist* props = pa_proplist_new();
  pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "game");
  stream_ = pa_stream_new_with_proplist(context_, "Velora", &spec, nullptr, props);
  pa_proplist_free(props);
  if (!stream_) return Error{"no sound stream: " + last_error(context_)};
  pa_stream_set_state_callback(stream_, on_stream_state, this);
  pa_stream_set_write_callback(stream_, on_write, this);
  pa_stream_set_underflow_callback(stream_, on_underflow, this);
  // The server is asked to hold one buffer, as SDL asks. Two gave the
  // thread that fills them more time, yet ran dry as often on a busy
  // machine, and PipeWire's layer then said less of its latency than it had.
  constexpr auto kChosenByServer = static_cast<uint32_t>(-1);
  const pa_buffer_attr attr{.maxlength = kChosenByServer,
                            .tlength = static_cast<uint32_t>(static_cast<size_t>(def_.buffer_frames) * kFrameBytes),
                            .prebuf = kChosenByServer,
                            .minreq = kChosenByServer,
                            .fragsize = kChosenByServer};
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
                                                    PA_STREAM_AUTO_TIMING_UPDATE);
  if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
    return Error{"no sound stream: " + last_error(context_)};
  }
  wait_until(
      [this] {
        return !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_)) || pa_stream_get_state(stream_) == PA_STREAM_READY;
      },
      0.5);
  if (pa_stream_get_state(stream_) != PA_STREAM_READY) return Error{"no sound stream: " + last_error(context_)};
  return Status::success();
}

void PulseOutput::on_context_state(pa_context* context, void* self) {
  if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) static_cast<PulseOutput*>(self)->failed_ = true;
}

void PulseOutput::on_stream_state(pa_stream* stream, void* self) {
  if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) static_cast<PulseOutput*>(self)->failed_ = true;
}

void PulseOutput::on_underflow(pa_stream*, void* self) { ++static_cast<PulseOutput*>(self)->underruns_; }

double PulseOutput::heard_after() const {
  // The time until what was written last is heard: when the next buffer,
  // written right behind it, starts to sound.
  pa_usec_t usec = 0;
  int negative = 0;
  if (pa_stream_get_latency(stream_, &usec, &negative) < 0) {
    return static_cast<double>(def_.buffer_frames) / def_.rate;  // no timing from the server yet
  }
  return negative ? 0 : static_cast<double>(usec) * 1e-6;
}

void PulseOutput::on_write(pa_stream* stream, size_t bytes, void* target) {
  auto* self = static_cast<PulseOutput*>(target);
  if (!self->raised_) {
    self->raised_ = true;
    raise_this_thread();
  }
  // Whole buffers, as SDL's callback gives them, as many as the server asks
  // for (it asks in pieces of a quarter buffer on PulseAudio): the stream
  // then holds as much as it did through SDL's device.
  const size_t buffer = static_cast<size_t>(self->def_.buffer_frames) * kFrameBytes;
  size_t left = bytes;
  while (left > 0) {
    void* data = nullptr;
    size_t length = buffer;
    if (pa_stream_begin_write(stream, &data, &length) < 0 || !data) return;
    length = std::min(length, buffer) / kFrameBytes * kFrameBytes;
    if (length == 0) {
      pa_stream_cancel_write(stream);
      return;
    }
    self->def_.render(static_cast<float*>(data), static_cast<int>(length / kFrameBytes), self->heard_after());
    if (pa_stream_write(stream, data, length, nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
    left = left > length ? left - length : 0;
  }
}

}  // namespace velora::platform
