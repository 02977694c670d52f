// MMControl: the controller of DuduviRuri (game 4), a memory game. Sixteen
// face-down cards hide eight pairs of member photos; the player turns two at
// a time. A pair is removed and scores through ScoreCombo (base 2000, with
// its combo bonus); a miss breaks the combo and turns both back. When all
// eight pairs are found, the time on TimerUp gives a bonus of
// 60000 − milliseconds spent, when under a minute, added to the combo score.
//
// The public fields are set by the screen's layout (duduvi_ruri_layout.cpp).
#pragma once

#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/engine/engine.hpp"
#include "platform/resources/resources.hpp"

namespace velora {

class MMPreload;
class ScoreCombo;
class TimerUp;

class MMControl : public platform::Component {
 public:
  platform::Ref<platform::Object> _Loading;
  platform::Ref<platform::Object> _Pregame;
  platform::Ref<platform::Object> _PlayLayout;
  platform::Ref<platform::Object> _Over;
  platform::Ref<platform::Object> _PlayUI;
  platform::Ref<MMPreload> _Preload;
  bool playing = false;
  int correctCount = 0;
  int tapCount = 0;  // cards face up in the current attempt: 0 or 1
  int pick1 = 0;
  int pick2 = 0;
  platform::ImageAsset defFlip;  // the card back
  // The face of each card and the card itself, by card index.
  std::vector<platform::ImageAsset> sourceImage;
  std::vector<platform::Ref<platform::Object>> flipItems;
  platform::Ref<platform::AudioSource> sPLayer;
  platform::Ref<TimerUp> _Timer;
  platform::Ref<ScoreCombo> _Combo;

  static constexpr int kPointBase = 2000;
  static constexpr float kTurnHalf = 0.2f;  // edge on, or back flat
  static constexpr float kShowPair = 0.5f;  // both faces up before the verdict
  static constexpr float kBonusLimit = 60;  // seconds under which time earns a bonus
  static constexpr float kResultsDelay = 0.4f;

  // Points for finishing in `seconds`: 60000 − whole milliseconds, 0 from a minute on.
  static int TimeBonus(float seconds);

  void completePreload(std::vector<platform::Ref<platform::Object>> items, std::vector<platform::ImageAsset> source);
  void clickStart();
  void ClickReplay();
  platform::Sequence onPick(int picked);
  platform::Sequence makeGameOver();
  void hideAll();

 protected:
  void start() override;
  void update() override;

 private:
  // The card under a pointer that is down this frame; -1 when none.
  int CardUnderPointer();
  void TurnEdgeOn(int card);
  // Puts `sprite` on the card and turns it flat again.
  void TurnFlat(int card, platform::ImageAsset sprite);
};

}  // namespace velora
