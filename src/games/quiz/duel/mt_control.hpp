// MT_Control: the two-player duel (screen "Multi").
//
// Two players face each other over one screen. Once both have said they are
// ready, a three-second countdown runs, a song plays and the same four
// titles appear on both halves. The first to answer answers for both: right
// wins the point, wrong gives it to the other player. First to five wins.
//
// Each half answers from taps on its buttons (at the touch, so two fingers
// race fairly) and from its own keys: Q W E R for player 0 (bottom) and
// Y U I O for player 1 (top), as play_keys.hpp has them. Taps reach the
// game in the order of their input events; keys are read by frame, so
// within one frame a tap comes before a key, and player 0's keys before
// player 1's.
//
// The public fields are set by the layout (mt_layout.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/input/play_keys.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora {

class MT_PlayUI;
class MT_Question;

class MT_Control : public platform::Component {
 public:
  platform::Ref<platform::Object> _Pregame;
  platform::Ref<platform::Object> _PlayUI;
  platform::Ref<platform::Object> _Over;
  std::array<bool, 2> uReady{};
  std::array<platform::Ref<platform::Object>, 2> _PNot{};
  std::array<platform::Ref<platform::Object>, 2> _PReady{};
  std::array<platform::Ref<MT_PlayUI>, 2> _UIManagers{};
  platform::Ref<platform::RectTransform> _WNCircle;
  // The canvas scaler's reference resolution.
  platform::Vec2 cvScaler = platform::kCanvasSize;

 private:
  float scStep = 0;

 public:
  std::array<platform::Ref<platform::Object>, 2> _Winner{};

 private:
  bool countingToNextQuestion = false;
  bool canAnswer = false;
  double endOfCounter = 0;
  float delayToNext = 3;
  std::array<int, 2> _Score{};
  int32_t thePointOfWinning = 5;
  int32_t _CurrentCorrectChoice = 0;

 public:
  platform::Ref<MT_Question> qControl;
  // 0: right answer, 1: wrong answer, 2: end of the duel.
  std::array<platform::AudioClip, 3> sFX{};

 private:
  platform::Ref<platform::AudioSource> mPlayer;

 public:
  // The answer keys of each player, by option, and each
  // player's controller buttons by option (play_keys.hpp).
  static constexpr const auto& kAnswerKeys = platform::kDuelKeys;
  static constexpr const auto& kAnswerButtons = platform::kDuelPads;

  // Half of the canvas width that the circle leaves free, shared out over
  // the points needed to win; the screen is given in pixels.
  static float score_step(float reference_height, float screen_width, float screen_height, float circle_width,
                          int points_to_win);

  void ClickPreReady(int pid);
  void AnUserAnswer(int ansID, int otID, int uPick);
  void ClickRetry();
  void ClickQuit();
  void LetShowTheQuestion(std::vector<std::string> theOptions, int theCRR, platform::AudioClip theMus);

  int score_of(int player) const { return _Score[static_cast<size_t>(player)]; }
  bool answering() const { return canAnswer; }
  int correct_choice() const { return _CurrentCorrectChoice; }
  float score_step() const { return scStep; }

 protected:
  void start() override;
  void update() override;

 private:
  void ResetStats();
  void CallThePregame();
  void CallTheNextQuestion();
  platform::Sequence NextQuestion();
  platform::Sequence ShowAndCheckScore(int pID);
  void TheGameOver(int winONE);
  void poll_answer_keys();
  void play_sound(platform::AudioClip clip);
};

}  // namespace velora
