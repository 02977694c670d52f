// AnswerKey: the key of one answer button (play_keys.hpp: 1 or A for the
// first answer, 2 or B for the second, …). Put it on the button's object.
// The key presses the button whenever a tap at its centre would (so not under
// a dialog or the "Paused" card), and while a keyboard is in use the button
// shows its key in a small badge at its top left corner.
#pragma once

#include "platform/engine/component.hpp"
#include "platform/engine/ref.hpp"

namespace velora::platform {

class Object;

class AnswerKey : public Component {
 public:
  explicit AnswerKey(int option) : option_(option) {}
  int option() const { return option_; }

 protected:
  void start() override;
  void update() override;

 private:
  int option_;
  Ref<Object> badge_;
};

}  // namespace velora::platform
