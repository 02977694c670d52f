/*
 * Links objects into a tree, finds them by the tail of their path and carries activity down to
 * their components. Every object sits either in its parent's child list or in the engine's roots,
 * and moving it updates both sides. A change of parent or of the own flag ends in refresh_active,
 * which caches the combined state and tells the engine which components are live.
 */
#include "platform/engine/object.hpp"

#include <algorithm>

#include "platform/engine/engine.hpp"

namespace velora::platform {

Object::Object(Engine& engine, std::string name) : Tracked(engine.handles_), name_(std::move(name)), engine_(&engine) {}

Object::~Object() = default;

void Object::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // Handle, object and engine are set before component_added, so the engine receives a fully
  // linked component.
  c.track(engine_->handles_);
  c.object_ = this;
  c.engine_ = engine_;
  components_.push_back(std::move(component));
  engine_->component_added(c);
}

void Object::set_parent(Object* parent) {
  if (parent == parent_ || parent == this) return;
  for (Object* p = parent; p; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  // Bound before parent_ changes, as it must name the list the object is leaving.
  auto& old_list = parent_ ? parent_->children_ : engine_->roots_;
  old_list.erase(std::remove(old_list.begin(), old_list.end(), this), old_list.end());
  parent_ = parent;
  (parent_ ? parent_->children_ : engine_->roots_).push_back(this);
  refresh_active(parent_ ? parent_->active_in_hierarchy_ : true);
}

Object* Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

std::string Object::path() const {
  std::string p = name_;
  for (const Object* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

namespace {
bool path_ends_with(const Object& o, std::string_view suffix) {
  // Compare name by name from the end, so "Alert/Try again" matches
  // ".../Alert/Try again" but not ".../MyAlert/Try again".
  const Object* node = &o;
  while (true) {
    const size_t slash = suffix.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? suffix : suffix.substr(slash + 1);
    if (!node || node->name() != last) return false;
    if (slash == std::string_view::npos) return true;
    // For "Alert/Try again", the first pass compares "Try again" with the object, the second
    // "Alert" with its parent.
    suffix = suffix.substr(0, slash);
    node = node->parent();
  }
}

Object* find_in(Object& o, std::string_view suffix) {
  for (Object* child : o.children()) {
    if (child->destroying()) continue;
    // The match climbs past the starting object, so the suffix may include its name too.
    if (path_ends_with(*child, suffix)) return child;
    if (Object* hit = find_in(*child, suffix)) return hit;
  }
  return nullptr;
}
}  // namespace

bool object_path_ends_with(const Object& o, std::string_view suffix) { return path_ends_with(o, suffix); }

Object* Object::find_child(std::string_view suffix) { return find_in(*this, suffix); }

void Object::set_active(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  refresh_active(parent_ ? parent_->active_in_hierarchy_ : true);
}

void Object::refresh_active(bool parent_active) {
  const bool now = parent_active && active_self_;
  // Descendants depend only on this cached flag, so an unchanged one ends the walk here.
  if (now == active_in_hierarchy_) return;
  active_in_hierarchy_ = now;
  // Indexed, so the loop stays valid if a call inside adds a component.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyed_) continue;
    if (!now) engine_->sequences().stop_owned_by(c);
    engine_->set_component_live(c, now && c.enabled_ && !destroying_);
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->refresh_active(now);
}

}  // namespace velora::platform
