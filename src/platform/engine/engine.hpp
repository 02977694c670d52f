// Engine: owns the objects, runs the frame, switches screens.
//
// One frame, in this order:
//   input → fixed steps (fixed_update, then the physics hook) → start of new
//   components → update → sequences resumed by time or next frame →
//   late_update → tweens → drawing → end-of-frame sequences →
//   deferred destroys → a requested screen switch.
// Later modules (input, physics, tweens, drawing) plug into their phase with
// add_phase_hook. Destroying is deferred to the end of the frame, so a
// component may destroy itself or its own object from any callback.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/engine/message.hpp"
#include "platform/engine/object.hpp"
#include "platform/engine/ref.hpp"
#include "platform/engine/screens.hpp"
#include "platform/engine/sequence.hpp"
#include "platform/random/random.hpp"
#include "platform/time/frame_clock.hpp"
#include "platform/time/wall_clock.hpp"

namespace velora::platform {

class Store;
class Resources;
class Services;

enum class Phase { Input, FixedStep, Tweens, Draw, Count };

// A module that lives as long as its engine (tweens, audio, physics, drawing).
// Made on first use by Engine::system<T>(), which passes the engine to T's
// constructor; there it typically adds its phase hooks.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
};

struct EngineDef {
  // Headless: every frame covers exactly 1/target_fps, and the wall clock is
  // driven by the frame clock from `start_time` (or the OS time at start).
  bool headless = true;
  std::optional<WallTime> start_time;
  std::optional<uint64_t> seed;
  Store* store = nullptr;          // required
  Resources* resources = nullptr;  // required
  Services* services = nullptr;    // required
};

class Engine {
 public:
  explicit Engine(const EngineDef& def);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of the running program, for the static helpers of game code.
  // Aborts with a message when no engine is running.
  static Engine& current();
  static bool has_current();

  // --- objects ---
  Object& create(std::string name, Object* parent = nullptr);
  // Deferred to the end of the frame; the object and its children go, with
  // on_disable / on_destroy of their components. Empty refs are ignored.
  void destroy(Ref<Object> object);
  // As destroy() for every reader at once (lookups, updates, messages, taps),
  // but the object is freed only once `seconds` of unscaled time have passed,
  // or at a screen switch when it is not kept: till then the UI may still
  // draw its picture going (ui::pop_out).
  void destroy_after(Ref<Object> object, double seconds);
  void destroy(Component& component);
  // First live object named `name`, in hierarchy order (inactive ones too).
  Object* find(std::string_view name) const;
  // Objects whose path ends with `suffix` ("Alert/Try again"), in hierarchy order.
  std::vector<Object*> find_all_by_path(std::string_view suffix) const;
  void keep_across_screens(Object& object);
  const std::vector<Object*>& roots() const { return roots_; }
  // Visits every live object in hierarchy order.
  void visit(const std::function<void(Object&)>& fn) const;

  // --- messages ---
  // Calls the handler `name` of every component of `target`; returns how many
  // ran. A destroyed or inactive target receives nothing. send() logs a warning
  // when nobody received the message; send_optional() needs no receiver.
  int send(Ref<Object> target, const std::string& name, MessageArg arg = {});
  int send_optional(Ref<Object> target, const std::string& name, MessageArg arg = {});

  // --- screens ---
  ScreenTable& screens() { return screens_; }
  // The switch happens at the end of the frame; unknown names are logged and ignored.
  void load_screen(std::string_view name);
  void load_screen(int index);
  // Builds the screen at once (start-up and tests); objects not kept go first.
  void switch_screen_now(int index);
  bool switch_pending() const { return requested_screen_.has_value(); }
  const std::string& screen_name() const { return screen_name_; }
  int screen_index() const { return screen_index_; }

  // --- the frame ---
  void step_frame();  // headless: a frame of exactly 1/target_fps
  void step_frame(double real_seconds);
  void add_phase_hook(Phase phase, std::function<void()> hook);
  // Asks the main loop to end after this frame with `exit_code`.
  void request_quit(int exit_code = 0);
  bool quit_requested() const { return quit_code_.has_value(); }
  int exit_code() const { return quit_code_.value_or(0); }
  bool headless() const { return headless_; }
  // How far game time has run past the last fixed step, 0…1 of a step:
  // the blend factor for drawing moving bodies between two steps.
  float fixed_alpha() const;

  // --- services every module shares ---
  FrameClock& clock() { return clock_; }
  WallClock& wall() { return wall_; }
  Random& random() { return random_; }
  Store& store() { return *store_; }
  Resources& resources() { return *resources_; }
  Services& services() { return *services_; }
  SequenceScheduler& sequences() { return sequences_; }

  // The engine's one instance of a module, made on first use. Modules are
  // destroyed after every object, in reverse order of creation.
  template <class T>
  requires std::is_base_of_v<EngineSystem, T> T& system() {
    for (auto& [type, ptr] : systems_) {
      if (type == std::type_index(typeid(T))) return static_cast<T&>(*ptr);
    }
    auto made = std::make_unique<T>(*this);
    T& ref = *made;
    systems_.emplace_back(std::type_index(typeid(T)), std::move(made));
    return ref;
  }
  template <class T>
  T* find_system() {
    for (auto& [type, ptr] : systems_) {
      if (type == std::type_index(typeid(T))) return static_cast<T*>(ptr.get());
    }
    return nullptr;
  }

 private:
  friend class Object;
  friend class Component;
  void component_added(Component& c);
  void set_component_live(Component& c, bool live);
  void run_starts();
  void run_fixed_steps();
  void for_each_live(std::vector<Component*>& list, void (Component::*callback)(), bool Component::*wanted);
  void run_hooks(Phase phase);
  void destroy_now(Object& object);
  void mark_destroying(Object& object);
  // Hands lingering objects to the sweep: those due, or all of them (`every`)
  // but the kept ones unless `kept_too`.
  void release_lingering(bool every, bool kept_too);
  void sweep_destroyed();
  int deliver(Ref<Object> target, const std::string& name, const MessageArg& arg);

  // First, so it closes last: every object and component gives its handle back.
  HandleTable handles_;
  FrameClock clock_;
  WallClock wall_;
  Random random_;
  Store* store_;
  Resources* resources_;
  Services* services_;
  SequenceScheduler sequences_;
  ScreenTable screens_;
  bool headless_;

  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Object*> roots_;
  // In creation order, which is update order; each holds what may still
  // want that callback (see component.hpp).
  std::vector<Component*> updating_, fixed_updating_, late_updating_;
  std::vector<Component*> pending_start_;
  std::vector<Component*> start_batch_, start_waiting_;  // scratch of run_starts
  std::vector<Ref<Object>> pending_destroy_;
  struct Lingering {
    Ref<Object> object;
    double until;  // unscaled clock
  };
  std::vector<Lingering> lingering_;
  std::vector<Component*> pending_component_destroy_;
  // A deque: a hook that adds a hook must not move the one that is running.
  std::deque<std::function<void()>> hooks_[static_cast<int>(Phase::Count)];
  double fixed_accumulator_ = 0;
  std::optional<int> requested_screen_;
  std::string screen_name_;
  int screen_index_ = -1;
  std::optional<int> quit_code_;
  Engine* previous_ = nullptr;
  std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> systems_;
};

}  // namespace velora::platform
