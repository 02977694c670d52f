// TimerUp: the elapsed timer of a game. It counts up from a start moment on
// the game clock and shows minutes and seconds ("0 : 07", "12 : 00"); the game
// asks it for the time spent.
#pragma once

#include "platform/engine/component.hpp"
#include "platform/engine/ref.hpp"
#include "platform/ui/graphic.hpp"

namespace velora {

class TimerUp : public platform::Component {
 public:
  // Shows the elapsed time; may be absent.
  platform::Ref<platform::Text> display;

  // Starts counting from `st`, a game-clock value (callers pass the clock now).
  void StartToCount(double st);
  // Seconds since the start moment, counting or not.
  float getTimeSpent() const;

 protected:
  void update() override;

 private:
  bool counting = false;  // nothing sets it back
  double startTime = 0;
};

}  // namespace velora
