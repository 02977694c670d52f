// Messages by name: the loose coupling between a screen's controllers.
//
// A component registers handlers with on("onTimeUp", fn), where fn takes no
// argument or one int, float or std::string. engine.send(obj, name, arg)
// reaches every component of that object that has a handler of that name.
// An int reaches a float handler and the other way round; any other mismatch
// is logged and skipped.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <variant>

namespace velora::platform {

using MessageArg = std::variant<std::monostate, int, float, std::string>;
using MessageHandler = std::function<void(const MessageArg&)>;

namespace detail {
template <class F>
struct handler_arg : handler_arg<decltype(&F::operator())> {};
template <class C, class R>
struct handler_arg<R (C::*)() const> {
  using type = void;
};
template <class C, class R, class A>
struct handler_arg<R (C::*)(A) const> {
  using type = std::remove_cvref_t<A>;
};
template <class C, class R>
struct handler_arg<R (C::*)()> {
  using type = void;
};
template <class C, class R, class A>
struct handler_arg<R (C::*)(A)> {
  using type = std::remove_cvref_t<A>;
};

// False when the argument cannot reach a handler of type A.
template <class A>
bool convert_arg(const MessageArg& arg, A& out) {
  if constexpr (std::is_same_v<A, int> || std::is_same_v<A, float>) {
    if (auto* i = std::get_if<int>(&arg)) {
      out = static_cast<A>(*i);
      return true;
    }
    if (auto* f = std::get_if<float>(&arg)) {
      out = static_cast<A>(*f);
      return true;
    }
    return false;
  } else {
    static_assert(std::is_same_v<A, std::string>, "handlers take int, float, std::string or nothing");
    if (auto* s = std::get_if<std::string>(&arg)) {
      out = *s;
      return true;
    }
    return false;
  }
}
void log_bad_message_arg(const std::string& name);
}  // namespace detail

template <class F>
MessageHandler make_handler(std::string name, F fn) {
  using A = typename detail::handler_arg<F>::type;
  if constexpr (std::is_void_v<A>) {
    return [fn = std::move(fn)](const MessageArg&) mutable { fn(); };
  } else {
    return [fn = std::move(fn), name = std::move(name)](const MessageArg& arg) mutable {
      A value{};
      if (detail::convert_arg(arg, value)) fn(std::move(value));
      else detail::log_bad_message_arg(name);
    };
  }
}

}  // namespace velora::platform
