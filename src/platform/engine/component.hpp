// Component: behaviour attached to an Object.
//
// Override the callbacks you need. Order within a frame: fixed_update (zero
// or more times), start (once, before the first update, when the object is
// active), update, late_update. on_enable / on_disable follow the object's
// active-in-hierarchy state and the component's own enabled flag;
// on_destroy runs once, at the end of the frame in which it was destroyed.
// After that nothing of the component runs again.
//
// Liveness is kept on the component as it changes (enabled flag, object
// activation, destroy), so a frame reads a flag instead of asking the
// object. A component that leaves update, fixed_update or late_update as
// the base one is taken off that callback's list after its first call.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/message.hpp"
#include "platform/engine/ref.hpp"
#include "platform/engine/sequence.hpp"

namespace velora::platform {

class Object;
class Engine;

class Component : public Tracked {
 public:
  ~Component() override = default;

  Object& object() const { return *object_; }
  Engine& engine() const { return *engine_; }

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  bool is_live() const { return live_; }
  bool destroyed() const { return destroyed_; }
  // Its sequences run while it is not destroyed and its object is active.
  bool can_run_sequences() const;

  // Registers a handler for the message `name` (see message.hpp).
  template <class F>
  void on(std::string name, F fn) {
    MessageHandler h = make_handler(name, std::move(fn));
    handlers_.emplace_back(std::move(name), std::move(h));
  }
  // Calls the handler for `name`; false when this component has none.
  bool receive(const std::string& name, const MessageArg& arg);

  // Runs a sequence owned by this component (see sequence.hpp). A sequence
  // run on an inactive object does not start, as it would stop at once.
  SequenceId run(Sequence sequence);
  void stop(SequenceId id);
  void stop_all_sequences();

 protected:
  Component() = default;
  virtual void start() {}
  virtual void update() { wants_update_ = false; }
  virtual void fixed_update() { wants_fixed_update_ = false; }
  virtual void late_update() { wants_late_update_ = false; }
  virtual void on_enable() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}

 private:
  friend class Object;
  friend class Engine;
  // What is_live() reports, worked out afresh from the object.
  bool compute_live() const;

  Object* object_ = nullptr;
  Engine* engine_ = nullptr;  // the object's, kept here for the update path
  std::vector<std::pair<std::string, MessageHandler>> handlers_;
  bool enabled_ = true;
  bool started_ = false;
  bool enable_notified_ = false;  // on_enable ran and on_disable has not
  bool destroyed_ = false;
  bool live_ = false;  // compute_live(), kept up to date by the engine
  bool wants_update_ = true, wants_fixed_update_ = true, wants_late_update_ = true;
};

}  // namespace velora::platform
