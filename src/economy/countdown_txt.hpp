// CountdownTxt: a running countdown in minutes and seconds on a collect
// button ("1:15", "0:5": plain integers, no leading zeros). It counts on game
// time and, when it reaches zero, stops and tells its FlowerManager that the
// button may be used again.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/engine.hpp"
#include "platform/ui/graphic.hpp"

namespace velora {

class FlowerManager;

class CountdownTxt : public platform::Component {
 public:
  platform::Ref<platform::Text> myDisplay;
  bool imCounting = false;
  // The free collect's countdown (true) or the video's (false).
  bool imFree = true;

 private:
  float endTimeCount = 0;  // game time at which the countdown ends

 public:
  platform::Ref<FlowerManager> cManager;

  // Counts `tleft` seconds of game time from now.
  void CallCounting(float tleft);
  // The text keeps what it last showed.
  void CallStopCount();
  void ChangeText(std::string_view theString);

  // "M:S" of `seconds_left`: whole minutes, then whole seconds of the minute.
  // Short enough for the string's own buffer, so a frame allocates nothing.
  static std::string format_left(double seconds_left);

 protected:
  void update() override;
};

}  // namespace velora
