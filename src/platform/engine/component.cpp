/*
 * Ties a component's own flags to its object's state and passes the work on to the engine.
 * Enabling goes through the engine, which stores liveness and makes the callbacks; sequences go to
 * its scheduler with this component as owner.
 */
#include "platform/engine/component.hpp"

#include <spdlog/spdlog.h>

#include "platform/engine/engine.hpp"
#include "platform/engine/object.hpp"

namespace velora::platform {

bool Component::compute_live() const {
  return enabled_ && !destroyed_ && !object_->destroying() && object_->active_in_hierarchy();
}

bool Component::can_run_sequences() const {
  // enabled_ is left out on purpose: disabling a component does not stop its sequences.
  return !destroyed_ && !object_->destroying() && object_->active_in_hierarchy();
}

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  engine().set_component_live(*this, compute_live());
}

bool Component::receive(const std::string& name, const MessageArg& arg) {
  for (auto& [handler_name, handler] : handlers_) {
    // The first handler registered under a name takes the message; a later one with the same name
    // is not reached.
    if (handler_name == name) {
      handler(arg);
      return true;
    }
  }
  return false;
}

SequenceId Component::run(Sequence sequence) {
  if (destroyed_ || object_->destroying() || !object_->active_in_hierarchy()) {
    spdlog::warn("sequence not started: object '{}' is inactive or destroyed", object_->path());
    // The empty id tells the caller that nothing was started.
    return {};
  }
  return engine().sequences().start(std::move(sequence), *this);
}

void Component::stop(SequenceId id) { engine().sequences().stop(id); }

void Component::stop_all_sequences() { engine().sequences().stop_owned_by(*this); }

namespace detail {
void log_bad_message_arg(const std::string& name) {
  spdlog::warn("message '{}' carried an argument its handler cannot take", name);
}
}  // namespace detail

}  // namespace velora::platform
