// Component: behaviour attached to an Object.
//
// Override the callbacks you need. Order within a frame: fixed_update (zero
// or more times), start (once, before the first update, when the object is
// active), update, late_update. on_enable / on_disable follow the object's
// active-in-hierarchy state and the component's own enabled flag;
// on_destroy runs once, at the end of the frame in which it was destroyed.
// After that nothing of the component runs again.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/message.hpp"
#include "platform/engine/ref.hpp"
#include "platform/sequence/sequence.hpp"

namespace velora::platform {

class Object;
class Engine;

class Component : public Tracked {
 public:
  ~Component() override = default;

  Object& object() const { return *object_; }
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  bool is_live() const;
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
  virtual void update() {}
  virtual void fixed_update() {}
  virtual void late_update() {}
  virtual void on_enable() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}

 private:
  friend class Object;
  friend class Engine;
  Object* object_ = nullptr;
  std::vector<std::pair<std::string, MessageHandler>> handlers_;
  bool enabled_ = true;
  bool started_ = false;
  bool enable_notified_ = false;  // on_enable ran and on_disable has not
  bool destroyed_ = false;
};

}  // namespace velora::platform
