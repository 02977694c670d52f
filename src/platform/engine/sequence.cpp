#include "platform/engine/sequence.hpp"

#include <spdlog/spdlog.h>
#include <algorithm>
#include <exception>
#include <limits>

#include "platform/engine/component.hpp"
#include "platform/time/frame_clock.hpp"

namespace velora::platform {

void Sequence::promise_type::unhandled_exception() {
  // A failing sequence ends; the frame loop goes on.
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    spdlog::error("sequence ended by an exception: {}", e.what());
  } catch (...) {
    spdlog::error("sequence ended by an unknown exception");
  }
}

void WaitAwaiter::await_suspend(Sequence::Handle h) {
  SequenceState& s = *h.promise().state;
  const FrameClock& clock = s.scheduler->clock();
  s.kind = kind;
  s.suspended_frame = clock.frame();
  s.predicate = std::move(predicate);
  if (kind == WaitKind::GameTime) s.wake_at = clock.time() + seconds;
  if (kind == WaitKind::RealTime) s.wake_at = clock.unscaled_time() + seconds;
  s.scheduler->note_wait(s);
}

bool Sequence::ChildAwaiter::await_suspend(Handle parent) {
  SequenceState& p = *parent.promise().state;
  SequenceState* c = p.scheduler->start_child(child, p);
  child = {};
  return c != nullptr;  // a child that ended at once does not suspend the parent
}

SequenceScheduler::~SequenceScheduler() {
  for (auto& s : states_) s->handle.destroy();
}

SequenceId SequenceScheduler::start(Sequence sequence, Component& owner) {
  auto state = std::make_unique<SequenceState>();
  SequenceState& s = *state;
  s.handle = sequence.release();
  s.scheduler = this;
  s.owner = &owner;
  s.owner_raw = &owner;
  s.id = next_id_++;
  s.handle.promise().state = &s;
  states_.push_back(std::move(state));
  resume(s);
  return SequenceId{s.id};
}

SequenceState* SequenceScheduler::start_child(Sequence::Handle child, SequenceState& parent) {
  auto state = std::make_unique<SequenceState>();
  SequenceState& s = *state;
  s.handle = child;
  s.scheduler = this;
  s.owner = parent.owner;
  s.owner_raw = parent.owner_raw;
  s.id = next_id_++;
  s.handle.promise().state = &s;
  states_.push_back(std::move(state));
  resume(s);
  if (s.done || s.stopped) return nullptr;
  s.parent = &parent;
  parent.child = &s;
  parent.kind = WaitKind::Child;
  parent.suspended_frame = clock_.frame();
  note_wait(parent);
  return &s;
}

void SequenceScheduler::resume(SequenceState& s) {
  s.running = true;
  s.handle.resume();
  s.running = false;
  if (s.handle.done() && !s.done) {
    s.done = true;
    ++ended_;
    if (s.parent) {
      s.parent->child = nullptr;
      s.parent = nullptr;
    }
  }
}

void SequenceScheduler::mark_stopped(SequenceState& s) {
  if (s.stopped || s.done) return;
  s.stopped = true;
  ++ended_;
  if (s.child) mark_stopped(*s.child);
  if (s.parent) {
    s.parent->child = nullptr;
    s.parent = nullptr;
  }
}

void SequenceScheduler::stop(SequenceId id) {
  for (auto& s : states_) {
    if (s->id == id.value) mark_stopped(*s);
  }
}

void SequenceScheduler::stop_owned_by(const Component& owner) {
  for (auto& s : states_) {
    if (s->owner_raw == &owner) mark_stopped(*s);
  }
}

bool SequenceScheduler::is_running(SequenceId id) const {
  return std::any_of(states_.begin(), states_.end(),
                     [&](const auto& s) { return s->id == id.value && !s->stopped && !s->done; });
}

size_t SequenceScheduler::live_count() const {
  return static_cast<size_t>(
      std::count_if(states_.begin(), states_.end(), [](const auto& s) { return !s->stopped && !s->done; }));
}

bool SequenceScheduler::ready(const SequenceState& s) const {
  if (clock_.frame() <= s.suspended_frame) return false;  // never twice in one frame
  switch (s.kind) {
    case WaitKind::GameTime:
      return clock_.time() >= s.wake_at;
    case WaitKind::RealTime:
      return clock_.unscaled_time() >= s.wake_at;
    case WaitKind::NextFrame:
      return true;
    case WaitKind::Predicate:
      return !s.predicate || s.predicate();
    case WaitKind::Child:
      return s.child == nullptr;
    case WaitKind::EndOfFrame:
      return false;
  }
  return false;
}

void SequenceScheduler::note_wait(const SequenceState& s) {
  switch (s.kind) {
    case WaitKind::GameTime:
      next_game_wake_ = std::min(next_game_wake_, s.wake_at);
      break;
    case WaitKind::RealTime:
      next_real_wake_ = std::min(next_real_wake_, s.wake_at);
      break;
    case WaitKind::EndOfFrame:
      end_of_frame_waits_ = true;
      break;
    case WaitKind::NextFrame:
    case WaitKind::Predicate:
    case WaitKind::Child:
      polled_waits_ = true;
      break;
  }
}

void SequenceScheduler::resume_timed() {
  // Nothing is due before the earliest wake-up, unless something waits on a
  // frame, a predicate or a child: then every frame looks.
  if (!polled_waits_ && clock_.time() < next_game_wake_ && clock_.unscaled_time() < next_real_wake_) return;
  polled_waits_ = false;
  next_game_wake_ = next_real_wake_ = std::numeric_limits<double>::infinity();
  // Index loop: resuming may start new sequences, which append. The owner is
  // asked only of a sequence due to run: one whose owner goes is stopped by
  // the engine anyway (stop_owned_by), so waiting ones cost no lookup.
  for (size_t i = 0; i < states_.size(); ++i) {
    SequenceState& s = *states_[i];
    if (s.stopped || s.done || s.running) continue;
    // A predicate is game code: it runs only for a live owner.
    if (s.kind != WaitKind::Predicate && !ready(s)) {
      note_wait(s);  // still waiting: its wake-up counts for the next frames
      continue;
    }
    const Component* owner = s.owner.get();
    if (!owner || !owner->can_run_sequences()) {
      mark_stopped(s);
      continue;
    }
    if (s.kind != WaitKind::Predicate || ready(s)) {
      resume(s);  // a new wait notes itself
    } else {
      note_wait(s);
    }
  }
}

void SequenceScheduler::resume_end_of_frame() {
  if (!end_of_frame_waits_) return;
  end_of_frame_waits_ = false;  // set again by any that waits anew
  for (size_t i = 0; i < states_.size(); ++i) {
    SequenceState& s = *states_[i];
    if (s.stopped || s.done || s.running || s.kind != WaitKind::EndOfFrame) continue;
    // Awaited during this same end-of-frame pass: that is the next frame's end.
    if (s.suspended_frame == clock_.frame() && s.resumed_end_frame == clock_.frame()) {
      end_of_frame_waits_ = true;
      continue;
    }
    const Component* owner = s.owner.get();
    if (!owner || !owner->can_run_sequences()) {
      mark_stopped(s);
      continue;
    }
    s.resumed_end_frame = clock_.frame();
    resume(s);
  }
}

void SequenceScheduler::collect() {
  if (ended_ == 0) return;  // the common frame: nothing ended
  ended_ = 0;
  std::erase_if(states_, [this](const std::unique_ptr<SequenceState>& s) {
    if (!(s->stopped || s->done)) return false;
    if (s->running) {
      ++ended_;  // freed by a later collect, once it has left its frame
      return false;
    }
    s->handle.destroy();
    return true;
  });
}

}  // namespace velora::platform
