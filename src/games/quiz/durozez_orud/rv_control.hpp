// RVControl: the controller of Durozez Orud (game 9, screen "GM9").
//
// Each round a song clip plays backwards from 9 s into it towards its start
// while the player picks its title; the pick slides into the chosen box, the
// clip plays forwards from its start and the verdict comes with a Next
// button. The first wrong answer ends the game on the results panel, with
// the rounds answered right as the score. A clip shorter than 9 s plays
// backwards from its end; a missing clip leaves the round silent.
//
// The public fields are set by the layout (rv_layout.cpp).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/engine/engine.hpp"
#include "platform/ui/graphic.hpp"

namespace velora {

class RVSongLib;

class RVControl : public platform::Component {
 public:
  platform::Ref<platform::Object> _Pregame;
  platform::Ref<platform::Object> _PlayUI;
  platform::Ref<platform::Object> _Over;
  platform::Ref<RVSongLib> sLib;

 private:
  int round = 1;
  int theCORRECT = 0;
  bool canPick = false;
  bool wtResult = false;
  platform::Ref<platform::AudioSource> mPlayer;

 public:
  // The option buttons and their labels, in option order.
  std::vector<platform::Ref<platform::Object>> answer;
  std::vector<platform::Ref<platform::Text>> sNames;
  // The chosen box: right after a pick, right answer, wrong answer.
  std::array<platform::Color, 3> aColor{};
  platform::Ref<platform::Text> _RoundTxt;
  platform::Ref<platform::Text> _ChosenTxt;
  platform::Ref<platform::Text> _PickedName;
  platform::Ref<platform::Object> _ICReverse;
  platform::Ref<platform::Object> _ICNormal;
  platform::Ref<platform::Object> _ChosenOBJ;
  platform::Ref<platform::Object> _AnswerContainer;
  platform::Ref<platform::Object> _NextBTN;
  // The pause screen with the resume control.
  platform::Ref<platform::Object> _PauseScreen;

  // Where backward play starts, seconds into the clip.
  static constexpr double kReverseFrom = 9.0;
  // The chosen box's offset from the option it starts on, and where it slides to.
  static constexpr float kChosenOffset = 180;
  // The waits of a round, seconds of play: the banner, then from the pick to
  // the slide, to the forward clip and to the verdict. Together they are the
  // shortest a round can take, which bounds the score of a long run.
  static constexpr double kBannerTime = 1.2;
  static constexpr double kBeforeSlide = 0.4;
  static constexpr double kBeforeForward = 0.6;
  static constexpr double kBeforeVerdict = 0.6;

  void PreloadComplete();
  void CallANewRound();
  void receiveQuestion(std::vector<std::string> choices, int correct, platform::AudioClip theSong);
  void userAnswer(int pick);
  void ClickNext();
  void clickPause();
  void clickResume();

  int current_round() const { return round; }
  int correct_option() const { return theCORRECT; }

 protected:
  void start() override;
  void update() override;

 private:
  platform::Sequence RoundSequence();
  platform::Sequence AnswerSequence(int pick);
  platform::Sequence GameOverSequence();
  // Waits `seconds` of game time not counting time spent paused.
  platform::Sequence PlayTime(double seconds);
  double play_clock() const;

  bool resume_playback_ = false;  // the clip was playing when the game was paused
  bool resume_pick_ = false;      // the options were open when the game was paused
  bool paused_ = false;
  double paused_for_ = 0;  // game seconds spent paused, in all
};

}  // namespace velora
