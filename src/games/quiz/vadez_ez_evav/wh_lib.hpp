// WHLib: the question source of Vadez Ez Evav. It draws the song order
// once, prepares each question (clip and five option labels), runs the
// listening phase, in which the clip's beginning plays for the seconds won
// on the wheel while a countdown shows what is left (and then 0.4 s more),
// and takes the player's pick.
//
// The clip and the two answer sounds play on its own object's audio source.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/engine/engine.hpp"
#include "platform/ui/graphic.hpp"

namespace velora {

class WHControl;

class WHLib : public platform::Component {
 public:
  std::vector<std::string> libNames;
  std::vector<int> rdArray;
  int qCount = 0;
  int correctChoice = 0;
  std::array<platform::Ref<platform::Text>, 5> answerTXT{};
  platform::Ref<platform::Text> txtPrepListen;
  platform::Ref<platform::Text> countdown;
  // 0: right answer, 1: wrong answer.
  std::array<platform::AudioClip, 2> soundFX{};
  platform::Ref<platform::Object> _Listenning;
  platform::Ref<platform::Object> _Answers;
  platform::Ref<platform::Object> _Verdict;  // after a pick: right, or which song it was
  platform::Ref<platform::Text> verdictTxt;
  platform::Ref<platform::Object> _PLButton;
  platform::Ref<WHControl> wControl;

 private:
  float playTime = 0;
  double endTimePlay = 0;
  bool mPlaying = false;

 public:
  // The clip keeps playing this long after the countdown shows "0"; the
  // options come this long after it stops.
  static constexpr double kPlayAfterZero = 0.4;
  static constexpr double kOptionsAfterStop = 0.3;

  void callSetUp();
  void callPrepNext();
  void callShowListen(float seconds);
  void callToPlay();
  void userPick(int up);

 protected:
  void update() override;

 private:
  platform::AudioSource* player() const;
  platform::Sequence EndListening();
};

// "4.053": whole seconds, a point, milliseconds as three digits.
std::string countdown_text(double seconds_left);
// The shortest decimal form of a number of seconds: 5 gives "5", 2.5 "2.5".
std::string seconds_text(float seconds);

}  // namespace velora
