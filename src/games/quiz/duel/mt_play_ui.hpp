// MT_PlayUI: one player's half of the duel screen: the score and its bar,
// the countdown between questions, the four answer buttons and the overlay
// shown when the other player answered first.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora {

class MT_Control;

class MT_PlayUI : public platform::Component {
 public:
  platform::Ref<MT_Control> mControl;
  int myID = 0;
  int otID = 1;
  platform::Ref<platform::RectTransform> _ScoreScale;
  platform::Ref<platform::Text> sTxt;
  platform::Ref<platform::Text> nextCountdown;
  platform::Ref<platform::Object> _NextAlertGroup;
  platform::Ref<platform::Object> _SongQuestion;
  platform::Ref<platform::Object> _LossTurn;
  // The overlay's words: what the other player's answer did to this one.
  platform::Ref<platform::Image> _LossPill;
  platform::Ref<platform::Text> _LossWords;
  std::array<platform::Ref<platform::Text>, 4> _SAnswer{};
  std::array<platform::Ref<platform::Image>, 4> _SAns{};
  // 0: neutral, 1: right pick, 2: wrong pick.
  std::array<platform::Color, 3> _ANsColor{};

  void UserAnswer(int theID);
  void ChangeAnAnswerColor(bool itCorrect, int itID);
  void ResetBackColor();
  // Shows _LossTurn: the other player answered first. Its words say what
  // that did here: "Too slow!" when they were right, a point for this
  // player when they picked wrong.
  void ShowTheOtherAnswered(bool theyWereRight);
};

}  // namespace velora
