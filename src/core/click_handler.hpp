// Binding a button to a controller's handler without a dangling pointer:
//
//   ui::button(panel, "pickAGroup2", place, "Online", click_handler(hub, &HomeControl::pickAGroup, 2));
//
// The handler holds a Ref, so a click that arrives after the controller is
// gone does nothing.
#pragma once

#include <functional>
#include <utility>

#include "platform/engine/ref.hpp"

namespace velora {

template <class T, class... Params, class... Args>
std::function<void()> click_handler(T& target, void (T::*handler)(Params...), Args... args) {
  return [target = platform::Ref<T>(&target), handler, args...] {
    if (T* t = target.get()) (t->*handler)(args...);
  };
}

}  // namespace velora
