// Showing and hiding a layout object through its Ref: an object that is
// gone (or was never set) is skipped, as the quiz screens hide and show
// their panels from timed sequences that may outlive them.
#pragma once

#include <type_traits>

#include "platform/engine/engine.hpp"

namespace velora {

inline void set_shown(const platform::Ref<platform::Object>& object, bool shown) {
  if (platform::Object* o = object.get()) o->set_active(shown);
}

template <class C>
requires std::is_base_of_v<platform::Component, C>
void set_shown(const platform::Ref<C>& component, bool shown) {
  if (C* c = component.get()) c->object().set_active(shown);
}

}  // namespace velora
