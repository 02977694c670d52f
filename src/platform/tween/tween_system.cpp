/*
 * Runs tweens from pooled slots: add fills a slot and returns a handle, a pass steps the running
 * slots in creation order, and a sweep after the loop frees those that ended. A step turns clock
 * time into a cycle and a fraction, bends the fraction with the curve, and writes the result to
 * the target or hands it to a callback. Ending only marks the record dead and raises its
 * generation, so handles go stale at once while the slot stays reserved until the sweep. Callbacks
 * run in the middle of a pass, which works because records keep their address and running_ is
 * compacted only afterwards.
 */
#include "platform/tween/tween_system.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/object.hpp"
#include "platform/tween/shake_path.hpp"
#include "platform/tween/text_typing.hpp"
#include "platform/ui/graphic.hpp"

namespace velora::platform {
namespace {
// Slot i is entry i % 256 of chunk i / 256: slot 300 is entry 44 of chunk 1.
constexpr uint32_t kChunkSize = 256;

// Comparing with > also turns NaN into 0, since any comparison with NaN is false.
float sanitized_delay(float seconds) { return seconds > 0 ? seconds : 0; }

// Lane by lane: one wide copy of lanes just computed would wait on the
// processor forwarding several narrow stores into one load.
void store_lanes(void* field, const TweenLanes& v, int lanes) {
  auto* out = static_cast<unsigned char*>(field);
  for (int i = 0; i < lanes; ++i) std::memcpy(out + sizeof(float) * static_cast<size_t>(i), &v[i], sizeof(float));
}
}  // namespace

// What every pass reads; kept small so a pass streams through little memory.
struct TweenSystem::Record {
  Ref<Component> target;
  void* field = nullptr;  // the target's field, once started, for a plain store (see channel_field)
  TweenLanes from{};
  TweenLanes to{};
  // Both clocks are stamped, because unscaled() may switch the tween to the other one after add
  // has run.
  double made_at_game = 0;
  double made_at_unscaled = 0;
  float seconds = 0;
  float delay = 0;
  int loops = 1;  // negative: for ever
  int vibrato = 0;
  int lanes = 0;
  // Outlives the tween: add carries it over to the slot's next user, so an old handle cannot match
  // the new tween.
  uint32_t generation = 1;
  uint32_t seed = 0;
  TweenChannel channel = TweenChannel::None;
  TweenMotion motion = TweenMotion::Interpolate;
  Ease ease = Ease::OutQuad;
  Loop loop_mode = Loop::Restart;
  bool unscaled = false;
  bool started = false;
  bool alive = false;
};

// What only some tweens use.
struct TweenSystem::Extras {
  std::string text;        // Type: the target
  std::string start_text;  // Type: the text when the tween started
  std::function<void(float)> on_value;
  std::function<void()> on_complete;
};

struct TweenSystem::Chunk {
  Record records[kChunkSize];
  Extras extras[kChunkSize];
};

// The hook captures this, so the system has to stay alive for as long as the engine runs its
// phases.
TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {
  engine.add_phase_hook(Phase::Tweens, [this] { pass(); });
}

// Defined here because destroying chunks_ needs the complete Chunk type.
TweenSystem::~TweenSystem() = default;

TweenSystem::Record& TweenSystem::at(uint32_t index) {
  return chunks_[index / kChunkSize]->records[index % kChunkSize];
}

TweenSystem::Extras& TweenSystem::extras(uint32_t index) {
  return chunks_[index / kChunkSize]->extras[index % kChunkSize];
}

// Null means the tween has ended, even if its slot already holds another one, whose generation is
// higher.
TweenSystem::Record* TweenSystem::live(uint32_t index, uint32_t generation) {
  if (index / kChunkSize >= chunks_.size()) return nullptr;
  Record& r = at(index);
  return r.alive && r.generation == generation ? &r : nullptr;
}

uint32_t TweenSystem::take_slot() {
  if (free_.empty()) {
    // A new chunk; records never move, so callbacks may add tweens mid-pass.
    const auto base = static_cast<uint32_t>(chunks_.size() * kChunkSize);
    // Growing chunks_ moves only the pointers; the chunks themselves stay where they are.
    chunks_.push_back(std::make_unique<Chunk>());
    // Both lists get room for every slot in the pool, so pushing to them later does not allocate.
    free_.reserve(chunks_.size() * kChunkSize);
    running_.reserve(chunks_.size() * kChunkSize);
    // Pushed from high to low, so that pop_back hands out the lowest index of the chunk first.
    for (uint32_t i = kChunkSize; i > 0; --i) free_.push_back(base + i - 1);
  }
  const uint32_t index = free_.back();
  free_.pop_back();
  return index;
}

TweenHandle TweenSystem::add(TweenDef def) {
  const uint32_t index = take_slot();
  Record& r = at(index);
  const uint32_t generation = r.generation;
  // Replacing the whole record resets what the slot's last tween left behind, such as started,
  // field, delay and loops. Its on_complete was already cleared by the sweep.
  r = Record{.target = def.target,
             .from = def.from,
             .to = def.to,
             .made_at_game = engine_.clock().time(),
             .made_at_unscaled = engine_.clock().unscaled_time(),
             .seconds = def.seconds,
             .vibrato = def.vibrato,
             .lanes = def.motion == TweenMotion::Value ? 1 : lane_count(def.channel),
             .generation = generation,
             .seed = next_seed_++,
             .channel = def.channel,
             .motion = def.motion,
             .ease = def.ease,
             .alive = true};
  Extras& x = extras(index);
  x.text = std::move(def.text);
  x.on_value = std::move(def.on_value);
  running_.push_back(index);
  return TweenHandle(this, index, generation);
}

void TweenSystem::end(Record& r) {
  r.alive = false;
  ++r.generation;  // every handle to it goes stale at once
  ++ended_;
}

// Matches are marked dead but stay in running_, so a callback can call this during a pass without
// disturbing the loop.
void TweenSystem::cancel_on(const Object& target) {
  for (uint32_t index : running_) {
    Record& r = at(index);
    const Component* c = r.target.get();
    if (r.alive && c && &c->object() == &target) end(r);
  }
}

size_t TweenSystem::running_count() const {
  size_t n = 0;
  for (uint32_t index : running_) {
    if (chunks_[index / kChunkSize]->records[index % kChunkSize].alive) ++n;
  }
  return n;
}

void TweenSystem::pass() {
  const double game_now = engine_.clock().time();
  const double unscaled_now = engine_.clock().unscaled_time();
  const size_t n = running_.size();  // tweens made by callbacks wait for the next pass
  // Goes by index because a callback that adds a tween may make running_ reallocate, which would
  // break iterators.
  for (size_t i = 0; i < n; ++i) {
    const uint32_t index = running_[i];
    Record& r = at(index);
    if (!r.alive) continue;
    if (Component* target = r.target.get()) {
      step(index, *target, game_now, unscaled_now);
    } else {
      end(r);  // its target is gone
    }
  }
  recycle_ended();
}

void TweenSystem::recycle_ended() {
  if (ended_ == 0) return;  // the common pass: nothing to sweep
  ended_ = 0;
  // Compacts in place and keeps creation order: with slots 4, 7, 9 running and 7 ended, running_
  // becomes 4, 9 and slot 7 returns to free_.
  size_t kept = 0;
  for (uint32_t index : running_) {
    if (at(index).alive) {
      running_[kept++] = index;
      continue;
    }
    // Drop what the callbacks captured; keep the string storage for reuse.
    at(index).target.reset();
    Extras& x = extras(index);
    x.text.clear();
    x.start_text.clear();
    x.on_value = nullptr;
    x.on_complete = nullptr;
    free_.push_back(index);
  }
  running_.resize(kept);
}

void TweenSystem::step(uint32_t index, Component& target_component, double game_now, double unscaled_now) {
  Record& r = at(index);
  Component* target = &target_component;
  // Negative while the delay runs: made at 10.0 with a delay of 0.5, at 10.3 it is -0.2 and
  // nothing happens yet.
  const double since = (r.unscaled ? unscaled_now - r.made_at_unscaled : game_now - r.made_at_game) - r.delay;
  if (since < 0) return;

  if (!r.started) {
    r.started = true;
    if (r.motion == TweenMotion::Type) {
      Extras& x = extras(index);
      Text& text = static_cast<Text&>(*target);
      x.start_text = text.text;
      // Makes room for the whole target string now, so the text can grow to that length without
      // reallocating.
      text.text.reserve(x.text.size());
    } else if (r.motion != TweenMotion::Value) {
      r.from = read_channel(r.channel, *target);
      r.field = channel_field(r.channel, *target);
    }
  }

  // Where in which cycle the tween is; a zero, negative or NaN duration is
  // at the end of its first cycle at once.
  const double seconds = r.seconds;
  const bool timed = seconds > 0;
  // These defaults stand when the duration is not above zero, so such a tween finishes at once
  // even if its loops are infinite.
  bool finished = true;
  double cycle = 0;
  float local = 1;
  // With 0.5 seconds and 3 loops, since = 0.7 gives cycle 1 and local 0.4, which PingPong turns
  // into progress 0.6. From 1.5 on the tween is finished, at the end of cycle 2.
  if (timed && (r.loops < 0 || since < seconds * r.loops)) {
    finished = false;
    cycle = std::floor(since / seconds);
    local = static_cast<float>(since / seconds - cycle);
  } else if (timed) {
    cycle = r.loops - 1;
  }
  // A finished PingPong tween with an even loop count ends on a backward cycle, so its last write
  // is the start value.
  const bool backwards = r.loop_mode == Loop::PingPong && std::fmod(cycle, 2.0) == 1.0;
  // Linear progress needs no curve.
  const float progress = backwards ? 1 - local : local;
  const float e = r.ease == Ease::Linear ? std::clamp(progress, 0.f, 1.f) : ease(r.ease, progress);

  if (r.motion == TweenMotion::Type) {
    Extras& x = extras(index);
    typed_text(x.start_text, x.text, e, static_cast<Text&>(*target).text);
  } else {
    TweenLanes v = r.from;
    const int lanes = r.lanes;
    for (int i = 0; i < lanes; ++i) {
      // For Shake, `to` is a strength that scales the offset. Otherwise it is the end value: from
      // 10 to 20 at e = 0.25 gives 12.5.
      v[i] = r.motion == TweenMotion::Shake ? r.from[i] + r.to[i] * shake_offset(r.seed, e, r.vibrato, i)
                                            : r.from[i] + (r.to[i] - r.from[i]) * e;
      // Checked on the local copy before anything is stored, so the target keeps its last finite
      // value in every lane.
      if (!std::isfinite(v[i])) {
        spdlog::warn("tween on '{}' ended: its value is not finite", target->object().path());
        end(r);
        return;
      }
    }
    if (r.motion == TweenMotion::Value) {
      // The callback may add or cancel tweens; records never move, and this
      // one is recycled only after the pass.
      if (auto& on_value = extras(index).on_value) on_value(v[0]);
      // The callback may have cancelled this very tween; going on would run on-complete and end
      // the record a second time.
      if (!r.alive) return;
    } else if (r.field) {
      store_lanes(r.field, v, lanes);
    } else {
      write_channel(r.channel, *target, v);
    }
  }

  if (finished) {
    // The callback is moved out and the record ended before the call, so inside it the handle
    // already reports not running.
    std::function<void()> done = std::move(extras(index).on_complete);
    end(r);
    if (done) done();
  }
}

// ------------------------------------------------------------------ handle

TweenHandle TweenHandle::ease(Ease curve) const {
  if (!system_) return *this;
  if (auto* r = system_->live(index_, generation_)) r->ease = curve;
  return *this;
}

TweenHandle TweenHandle::delay(float seconds) const {
  if (!system_) return *this;
  if (auto* r = system_->live(index_, generation_)) r->delay = sanitized_delay(seconds);
  return *this;
}

TweenHandle TweenHandle::loops(int count, Loop mode) const {
  if (!system_) return *this;
  if (auto* r = system_->live(index_, generation_)) {
    r->loops = count < 0 ? kInfinite : (count == 0 ? 1 : count);
    r->loop_mode = mode;
  }
  return *this;
}

TweenHandle TweenHandle::unscaled() const {
  if (!system_) return *this;
  // The tween still counts from its creation, as add stamped this clock too.
  if (auto* r = system_->live(index_, generation_)) r->unscaled = true;
  return *this;
}

TweenHandle TweenHandle::on_complete(std::function<void()> callback) const {
  if (!system_) return *this;
  // The extras are touched only after the live check, since the slot may by now belong to another
  // tween.
  if (system_->live(index_, generation_)) system_->extras(index_).on_complete = std::move(callback);
  return *this;
}

void TweenHandle::cancel() const {
  if (!system_) return;
  if (auto* r = system_->live(index_, generation_)) system_->end(*r);
}

bool TweenHandle::running() const { return system_ && system_->live(index_, generation_) != nullptr; }

}  // namespace velora::platform
