// UnlockInvitation: the hub's card that invites to the entrance quiz, and
// what the hub shows when the quiz is passed.
//
// The card tells where the player stands: the bare invitation before the
// first right answer; after that the progress kept ("3 / 10"), and, when
// the quiz has just closed on a wrong answer, a line that says so. The
// tenth right answer brings a short celebration over the hub as every game
// unlocks: a card that pops in with confetti and a fanfare, and goes after
// kCelebrationSeconds without holding a tap.
#pragma once

#include "hub/confetti.hpp"
#include "platform/engine/engine.hpp"
#include "platform/ui/graphic.hpp"

namespace velora {

class UnlockInvitation : public platform::Component {
 public:
  platform::Ref<platform::Text> heading;
  platform::Ref<platform::Text> body;
  platform::Ref<platform::Object> celebration;  // the card shown at the unlock, over the hub
  platform::Ref<Confetti> confetti;

  static constexpr float kCelebrationSeconds = 2.4f;

  void ShowProgress(int answered, bool lastWasWrong);
  void Celebrate();

 protected:
  void start() override;

 private:
  platform::Sequence CelebrateForAWhile();
};

}  // namespace velora
