// Timed sequences: C++20 coroutines that wait between their steps.
//
//   Sequence Fader::fade_out(float seconds) {
//     co_await wait(0.5f);          // game time; a wait of 0 resumes next frame
//     co_await until([this] { return ready_; });
//     co_await end_of_frame();
//   }
//   ...  run(fade_out(2.f));        // inside a Component
//
// A sequence starts running at once, up to its first wait. It belongs to the
// component that ran it and stops when that component is destroyed or its own
// object is deactivated; hiding any other object never stops it. Stopping
// only marks the sequence; its frame is freed later at a safe point, never
// from inside itself. Awaiting another Sequence runs it as a child and
// resumes the parent when the child ends.
//
// Write sequences as member coroutines taking parameters by value (g++ 12
// miscompiles some coroutine lambdas that capture).
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/ref.hpp"

namespace velora::platform {

class Component;
class FrameClock;
struct SequenceState;

class Sequence {
 public:
  struct promise_type {
    SequenceState* state = nullptr;  // set when the sequence is run
    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Sequence& operator=(Sequence&&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();  // never run
  }
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  // co_await child(): runs the child under the same owner, resumes when it ends.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

 private:
  explicit Sequence(Handle h) : handle_(h) {}
  Handle handle_;
};

// What a suspended sequence waits for.
enum class WaitKind : uint8_t { GameTime, RealTime, NextFrame, EndOfFrame, Predicate, Child };

struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h);
  void await_resume() const noexcept {}
};

inline WaitAwaiter wait(double seconds) { return {WaitKind::GameTime, seconds, {}}; }
inline WaitAwaiter wait_realtime(double seconds) { return {WaitKind::RealTime, seconds, {}}; }
inline WaitAwaiter next_frame() { return {WaitKind::NextFrame, 0, {}}; }
inline WaitAwaiter end_of_frame() { return {WaitKind::EndOfFrame, 0, {}}; }
inline WaitAwaiter until(std::function<bool()> predicate) { return {WaitKind::Predicate, 0, std::move(predicate)}; }

// Identifies a running sequence so its owner can stop it.
struct SequenceId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

struct SequenceState {
  Sequence::Handle handle;
  class SequenceScheduler* scheduler = nullptr;
  Ref<Component> owner;
  Component* owner_raw = nullptr;  // compared only, never dereferenced
  uint64_t id = 0;
  WaitKind kind = WaitKind::NextFrame;
  double wake_at = 0;
  uint64_t suspended_frame = 0;
  uint64_t resumed_end_frame = 0;
  std::function<bool()> predicate;
  SequenceState* parent = nullptr;  // waiting on this one
  SequenceState* child = nullptr;   // this one waits on it
  bool running = false, stopped = false, done = false;
};

class SequenceScheduler {
 public:
  explicit SequenceScheduler(const FrameClock& clock) : clock_(clock) {}
  ~SequenceScheduler();

  // Takes the sequence over and runs it up to its first wait.
  SequenceId start(Sequence sequence, Component& owner);
  void stop(SequenceId id);
  void stop_owned_by(const Component& owner);
  bool is_running(SequenceId id) const;

  // Frame phases.
  void resume_timed();  // game/real time, next frame, predicates, children
  void resume_end_of_frame();
  // Frees the frames of stopped and finished sequences.
  void collect();

  const FrameClock& clock() const { return clock_; }
  SequenceState* start_child(Sequence::Handle child, SequenceState& parent);
  // `s` has just begun to wait (the awaiters tell), so the frames know when
  // anything can be due without looking at every sequence.
  void note_wait(const SequenceState& s);
  size_t live_count() const;

 private:
  void resume(SequenceState& s);
  void mark_stopped(SequenceState& s);
  bool ready(const SequenceState& s) const;

  const FrameClock& clock_;
  std::vector<std::unique_ptr<SequenceState>> states_;
  uint64_t next_id_ = 1;
  size_t ended_ = 0;  // stopped or done since the last collect
  bool end_of_frame_waits_ = false;
  bool polled_waits_ = false;                       // next frame, predicate or child: looked at every frame
  double next_game_wake_ = 0, next_real_wake_ = 0;  // the earliest timed wake-ups
};

}  // namespace velora::platform
