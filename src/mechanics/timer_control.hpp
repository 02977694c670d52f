// TimerControl: the countdown of a timed game. It shrinks a bar, shows the
// whole seconds left, can be paused, resumed and shortened by a penalty, and
// sends "onTimeUp" to the game's controller once when the time is over.
//
// It reads the game clock (seconds of game time, following the time scale)
// and works each frame while `counting`. Bar and text are optional; without
// them the countdown runs on the clock alone.
#pragma once

#include "platform/engine/component.hpp"
#include "platform/engine/ref.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora {

class TimerControl : public platform::Component {
 public:
  // The game controller that receives "onTimeUp".
  platform::Ref<platform::Object> theControl;
  // Full width of the bar; taken from the bar's laid-out width at start.
  float fullScale = 0;
  // The bar: its width shows the time left; its height is never touched.
  platform::Ref<platform::RectTransform> theScale;
  // True while the countdown runs; a game may clear it to stop without a message.
  bool counting = false;
  // Shows the whole seconds left.
  platform::Ref<platform::Text> txtCount;

  // (Re)starts the countdown: the bar full, the text showing the limit's whole seconds.
  void StartCountDown(float limit);
  void onPause();
  // Moves the end later by the length of the pause and redraws.
  void onResume();
  // Shortens the countdown by `amout` seconds, or ends it with "onTimeUp"
  // when that is at least the time left (whether or not it is counting).
  void penaltyTime(float amout);

 protected:
  void start() override;
  void update() override;

 private:
  double now() const;
  void show_time_left();
  void time_up();

  // Clock moments are kept in double, so a long session keeps its precision.
  double endTime = 0;
  double pauseTime = 0;
  float totalTime = 0;
};

}  // namespace velora
