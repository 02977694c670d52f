// SongGame: Vora Zazer (game 5, screen GM5). A song clip plays and the
// player picks its title from the answer buttons, as many songs as fit into
// 30 seconds. A right pick scores through the combo counter, a wrong one
// only breaks the combo; 0.4 s after each pick the next song plays. When the
// countdown ends the game ends on the results panel, 0.4 s later.
//
// SongQuiz (song_quiz.hpp) makes the questions and judges the picks; the
// public fields are set by the screen's layout (song_layout.cpp).
#pragma once

#include "mechanics/score_combo.hpp"
#include "mechanics/timer_control.hpp"
#include "platform/engine/engine.hpp"

namespace velora {

class SongQuiz;

class SongGame : public platform::Component {
 public:
  platform::Ref<SongQuiz> qManager;
  platform::Ref<ScoreCombo> _Combo;
  platform::Ref<TimerControl> _Timer;
  static constexpr float tForThisQuiz = 30;
  platform::Ref<platform::Object> _Pregame;
  platform::Ref<platform::Object> _PlayUI;
  platform::Ref<platform::Object> _Over;

  // The coloured pick stays this long before the next song.
  static constexpr float kNextDelay = 0.4f;
  static constexpr float kOverDelay = 0.4f;

  SongGame();

  void ClickPlay();
  // From "UserAnswer": scores the pick and asks for the next question.
  void UserAnswer(bool corrct);
  void onTimeUp();

 protected:
  void start() override;

 private:
  void hide_panels();
  platform::Sequence NextQuestion(bool corrct);
  platform::Sequence EndTheGame();
};

}  // namespace velora
