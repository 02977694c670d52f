// The tween runner: one per engine, run in the frame's tween phase (after
// late_update, before drawing). Game code starts tweens through the calls of
// tween.hpp; this header is what they build on.
//
// Timing. A tween counts from the game-clock moment it was made (or the
// unscaled clock, when asked), so under time scale 0 it stands still. After
// its delay it reads its start value from the target (so it moves from
// wherever the target is then) and writes the eased value each pass; when
// its time is up it writes the end value, runs its on-complete callback
// once and ends. A tween made during a pass (in a callback) first runs on
// the next pass. A zero, negative or NaN duration jumps to the end value on
// the first pass after the delay.
//
// Faults end a tween silently: a destroyed target (tweens hold a Ref, so
// they die with it), a cancel, or a value that would not be finite (NaN or
// infinite end values: nothing is written). None of these runs on-complete.
//
// Memory: records live in a pool of fixed chunks and are reused; a pass
// allocates nothing. Callbacks and texts are stored once, when set.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/tween/ease.hpp"
#include "platform/tween/tween_channel.hpp"

namespace velora::platform {

class TweenSystem;

enum class Loop : uint8_t {
  Restart,   // every cycle runs from the start value to the end value
  PingPong,  // odd cycles run back, with the curve mirrored
};
// A loop count that never ends.
inline constexpr int kInfinite = -1;

// Refers to one tween; cheap to copy. Once the tween has ended (completed,
// cancelled, or its target gone) every call is a harmless no-op. A handle
// must not outlive its engine.
class TweenHandle {
 public:
  TweenHandle() = default;  // refers to nothing

  // Settings return the handle so they chain; set them when the tween is made.
  TweenHandle ease(Ease curve) const;
  // Seconds (on the tween's clock) before it starts; negative or NaN counts as 0.
  TweenHandle delay(float seconds) const;
  // `count` cycles in all (kInfinite or any negative: for ever; 0 counts as 1).
  // The end value of the last cycle stays; on-complete never runs for ever-loops.
  TweenHandle loops(int count, Loop mode = Loop::Restart) const;
  // Runs on the unscaled clock (menus while the game is paused).
  TweenHandle unscaled() const;
  TweenHandle on_complete(std::function<void()> callback) const;

  // Ends the tween where it is, without on-complete.
  void cancel() const;
  bool running() const;

 private:
  friend class TweenSystem;
  TweenHandle(TweenSystem* system, uint32_t index, uint32_t generation)
      : system_(system), index_(index), generation_(generation) {}
  TweenSystem* system_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

enum class TweenMotion : uint8_t {
  Interpolate,  // start value → `to`
  Shake,        // start value + a dying wobble of strength `to` (see shake_path.hpp)
  Type,         // the target Text's string → `text` (see text_typing.hpp)
  Value,        // `from` → `to` lane 0, handed to `on_value`
};

// One tween, as the calls of tween.hpp describe it.
struct TweenDef {
  Ref<Component> target{};  // written to, and the tween's lifetime; the owner for Value
  TweenChannel channel = TweenChannel::None;
  TweenMotion motion = TweenMotion::Interpolate;
  TweenLanes to{};
  TweenLanes from{};  // Value only; other motions read the target
  float seconds = 0;
  Ease ease = Ease::OutQuad;
  int vibrato = 10;    // Shake: points visited over the run
  std::string text{};  // Type: the target string
  std::function<void(float)> on_value{};
};

class TweenSystem : public EngineSystem {
 public:
  explicit TweenSystem(Engine& engine);
  ~TweenSystem() override;

  TweenHandle add(TweenDef def);
  // Ends every tween whose target is a component of `target` (no on-complete).
  void cancel_on(const Object& target);
  // Tweens not yet ended.
  size_t running_count() const;
  // One pass over every tween; the engine runs it in its tween phase.
  void pass();

 private:
  friend class TweenHandle;
  struct Record;
  struct Extras;
  struct Chunk;
  Record* live(uint32_t index, uint32_t generation);
  Record& at(uint32_t index);
  Extras& extras(uint32_t index);
  uint32_t take_slot();
  void step(uint32_t index, Component& target, double game_now, double unscaled_now);
  void end(Record& r);
  void recycle_ended();

  Engine& engine_;
  std::vector<std::unique_ptr<Chunk>> chunks_;
  std::vector<uint32_t> running_;  // slot indices in creation order
  std::vector<uint32_t> free_;
  size_t ended_ = 0;  // records ended since the last sweep
  uint32_t next_seed_ = 1;
};

}  // namespace velora::platform
