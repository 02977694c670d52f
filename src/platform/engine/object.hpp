// Object: a named node of the screen hierarchy that carries components.
//
// Objects are created and destroyed through the Engine. Each has a name
// (game logic finds objects by name), a parent and children, an active flag,
// a layer and a tag. An object is active in the hierarchy when it and all its
// parents are active; only then do its components update. A root object can
// be kept across screen switches.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/component.hpp"
#include "platform/engine/ref.hpp"

namespace velora::platform {

class Engine;

class Object : public Tracked {
 public:
  ~Object() override;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  Engine& engine() const { return *engine_; }

  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  // Moves the object under `parent` (nullptr: make it a root), as last child.
  void set_parent(Object* parent);
  Object* root();
  // "Canvas/Panel/Button": names from the root down.
  std::string path() const;
  // The first descendant whose path ends with `suffix` ("Panel/Button"), depth first.
  Object* find_child(std::string_view suffix);

  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void set_active(bool active);

  int layer = 0;
  std::string tag;

  // True from the moment destroy() is asked for; the object goes at frame end.
  bool destroying() const { return destroying_; }
  bool kept_across_screens() const { return kept_; }

  template <class T, class... Args>
  requires std::is_base_of_v<Component, T> T& add(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& c = *owned;
    attach(std::move(owned));
    return c;
  }
  template <class T>
  T* get() const {
    for (const auto& c : components_) {
      if (c->destroyed()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  Object(Engine& engine, std::string name);
  void attach(std::unique_ptr<Component> component);
  void refresh_active(bool parent_active);

  std::string name_;
  Engine* engine_;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool destroying_ = false;
  bool swept_ = false;  // its on_destroy callbacks have run; freed this sweep
  bool kept_ = false;
};

// True when the names of `o` and its parents, read upwards, end with the
// names of `suffix` ("Panel/Button" matches ".../Panel/Button").
bool object_path_ends_with(const Object& o, std::string_view suffix);

}  // namespace velora::platform
