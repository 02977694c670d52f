// WHControl: the controller of Vadez Ez Evav (game 8, screen "GM8").
//
// Each round the player spins the prize wheel; the slice it stops on gives
// the seconds of the song's beginning that the player may hear (WHLib runs
// the listening and the five options). A right answer leads to a new spin,
// the first wrong one ends the game on the results panel with the number of
// right answers as the score.
//
// The public fields are set by the layout (wh_layout.cpp).
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/ui/graphic.hpp"

namespace velora {

class WHLib;

class WHControl : public platform::Component {
 public:
  platform::Ref<platform::Object> _PlayUI;
  platform::Ref<platform::Object> _Wheel;
  platform::Ref<platform::Object> _Over;
  platform::Ref<WHLib> sLib;
  platform::Ref<platform::Text> txtRound;

 private:
  int roundCount = 0;

 public:
  static constexpr double kAfterSpin = 0.8;
  static constexpr double kAfterAnswer = 0.3;

  void ResetStats();
  // The prize wheel's slice reward: `sc` seconds to listen.
  void resOfSpin(int sc);
  // The answer handling itself: a new round after a right answer, the
  // results panel after a wrong one.
  void procesAnswer(bool crt);

  int round_count() const { return roundCount; }

 protected:
  void start() override;

 private:
  void aNewRound();
  platform::Sequence ListenAfterSpin(float seconds);
  platform::Sequence AnswerSequence(bool crt);
};

}  // namespace velora
