// NameControl: Zure Vuzuv (game 6, screen GM6). One member photo and one
// name under it; the player says whether the name is the person's. Half the
// questions, drawn at random, show another member's name.
//
// Each right answer scores through the combo counter and turns the photo to
// the next one (it turns edge-on, then back with the new photo); the first
// right answer starts the 30 s countdown. The first wrong answer, or the end
// of the countdown, ends the game on the results panel after 0.3 s. Within a
// pass of 21 questions every member shows once; each pass has a fresh order.
//
// The public fields are set by the screen's layout (name_layout.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mechanics/score_combo.hpp"
#include "mechanics/timer_control.hpp"
#include "platform/engine/engine.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/graphic.hpp"

namespace velora {

class NameControl : public platform::Component {
 public:
  platform::Ref<ScoreCombo> _Combo;
  platform::Ref<TimerControl> _Timer;
  static constexpr float tForThisQuiz = 30;
  platform::Ref<platform::Object> _PlayUI;
  platform::Ref<platform::Object> _Over;

 private:
  std::vector<std::string> mNames;

 public:
  // One photo per member, in the order of MyCommon::_Members.
  std::vector<platform::ImageAsset> mImages;
  platform::Ref<platform::Image> thePhoto;
  // The frame that carries the photo: the turn after a right answer turns
  // it whole, frame and picture; without one, the photo turns alone.
  platform::Ref<platform::RectTransform> _PhotoCard;
  platform::Ref<platform::Text> theName;
  // Look only: the photo's frame glows this colour as it turns after a
  // right answer (the name under it stays as it is, readable to the last letter).
  platform::Ref<platform::Image> _RightGlow;
  platform::Color _RightFlash{};
  // Look only: the tick on the frame's corner while it glows, as every quiz
  // marks a right answer.
  platform::Ref<platform::Object> _RightMark;

  // How long the photo takes to turn edge-on, and back.
  static constexpr float kTurnSeconds = 0.4f;
  static constexpr float kOverDelay = 0.3f;

  NameControl();

  // A new game: score 0, the countdown full but not running, the first question shown.
  void ResetTheGame();
  // true: the player says the name is the person's. Ignored while an answer runs.
  void UserAnswer(bool pk);
  void onTimeUp();
  // The name shown belongs to the photo (what a "yes" would say).
  bool name_is_right() const { return _CurrentIsCorrect; }

 protected:
  void start() override;

 private:
  void PrepareNextQuestion();
  platform::Sequence CheckAnswer(bool up);
  platform::Sequence MakeGameOver();

  bool waitingForFirst = true;
  bool _CurrentIsCorrect = false;
  bool canAnswer = false;
  platform::ImageAsset wtImage;
  std::string wtName;
  int32_t qCount = 0;
  std::vector<int> rdOrder;
};

}  // namespace velora
