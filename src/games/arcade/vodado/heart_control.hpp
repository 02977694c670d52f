// HeartControl: the controller of Vodado (game 1). Two copies of a member
// photo: the sample shows one to three hearts and turns slowly; the player
// taps the same positions on the play photo. Finding all of a round's
// hearts scores a point and brings a new round with more tilt and faster
// turning. The first right tap starts a 45 s countdown; during play each
// wrong tap costs a second. At the end the completed rounds go to the
// results panel.
//
// The public fields are set by the screen's layout (vodado_layout.cpp).
#pragma once

#include <optional>

#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/graphic.hpp"

namespace velora {

class HeartMem;
class TimerControl;

enum class HeartState { Loading = 0, ReadyToPlay = 1, Playing = 2, Over = 3 };

class HeartControl : public platform::Component {
 public:
  HeartControl();

  HeartState currentState = HeartState::Loading;
  platform::Ref<HeartMem> _SampleHeart;
  platform::Ref<HeartMem> _PlayHeart;
  platform::Ref<platform::Object> _Pregame;
  platform::Ref<platform::Object> _PlayUI;
  platform::Ref<platform::Object> _Over;
  platform::Ref<platform::Text> _ScoreTxt;
  platform::Ref<platform::Text> _CountdownTxt;
  std::vector<platform::ImageAsset> mbIMG;
  platform::Ref<TimerControl> theTimer;
  static constexpr float _GameDuration = 45.0f;
  int theScore = 0;
  int roundCount = 0;
  int _TotalShownHearts = 1;
  int _TotalClickedHeart = 0;
  std::vector<bool> _ChosenHeart;
  // Element 0: right tap; element 1: wrong tap.
  std::vector<platform::AudioClip> soundFX;

  void ResetTheGame();
  void AHeartClicked(int hid);
  void onTimeUp();
  void ClickQuit();

 protected:
  void start() override;

 private:
  platform::Sequence MakeARound();
  platform::Sequence ShowTheResults();
  void ShowScore();
  void PlaySound(int index);
  platform::ImageAsset DrawAPhoto();

  // The first round's photo, drawn when the game is set up and shown in both
  // frames at once, so they never show empty while the round waits.
  std::optional<platform::ImageAsset> firstPhoto_;
};

}  // namespace velora
