// Native alerts: a modal card with a title, a message and one or two
// buttons, drawn above every screen, that reports the chosen button.
//
// The alert is the object "Alert" with its buttons named by their labels
// ("Alert/Try again"). While it is open it swallows every tap meant for the
// screen below. Alerts asked for while one is open wait their turn.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.hpp"

namespace velora::platform {

class Alerts : public EngineSystem {
 public:
  explicit Alerts(Engine& engine) : engine_(engine) {}

  // `on_choice` receives the index of the chosen button (0 = the first).
  void show(std::string title, std::string message, std::vector<std::string> buttons,
            std::function<void(int)> on_choice = {});
  // An alert whose first button destroys something (two buttons): the focus
  // ring starts on the second, the way out.
  void show_destructive(std::string title, std::string message, std::vector<std::string> buttons,
                        std::function<void(int)> on_choice);
  bool is_open() const { return static_cast<bool>(open_); }
  // The title of the alert on screen; empty when none.
  const std::string& open_title() const { return open_title_; }

 private:
  struct Request {
    std::string title, message;
    std::vector<std::string> buttons;
    std::function<void(int)> on_choice;
    bool destructive = false;
  };
  void queue(Request request);
  void present(Request request);
  void choose(int index);

  Engine& engine_;
  Ref<Object> open_;
  std::string open_title_;
  std::function<void(int)> on_choice_;
  std::deque<Request> waiting_;
};

}  // namespace velora::platform
