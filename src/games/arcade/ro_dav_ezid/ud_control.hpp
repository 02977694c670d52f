// UDControl: the controller of Ro dav Ezid (game 3). A character wearing a
// member photo moves only up or down at 6 units a second; the first press
// starts the game going up, and every later press reverses it. A coin waits
// alternately at the top (3.5) and the bottom (−3.5); each one collected
// scores a point and sends it to the other end. Monsters cross in seven
// lanes (UDSpawn); touching one ends the game and the coins go to the
// results panel.
//
// The public fields are set by the screen's layout (ro_dav_ezid_layout.cpp).
#pragma once

#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/graphic.hpp"

namespace velora {

class UDSpawn;

enum class UDState { Loading = 0, Preparing = 1, Playing = 2, Over = 3 };

class UDControl : public platform::Component {
 public:
  UDState currentState = UDState::Loading;
  platform::Ref<platform::Object> _Instruct;
  platform::Ref<platform::Object> _Playlayout;
  platform::Ref<platform::Object> _Over;
  platform::Ref<platform::Object> _Character;
  platform::Ref<platform::Object> _TheCoin;
  platform::Ref<UDSpawn> _Spawnner;
  platform::Ref<platform::Text> _ScoreTxt;
  int theScore = 0;
  // Element 0: a coin; element 1: a hit.
  std::vector<platform::AudioClip> soundFX;
  std::vector<platform::ImageAsset> mbPhoto;
  static constexpr float moveSpeed = 6.0f;
  bool goingUp = true;

  static constexpr float kCoinHeight = 3.5f;
  static constexpr platform::Vec3 kCharacterStart{0, -2, 0};
  static constexpr float kWaitingScale = 0.5f;
  static constexpr float kPlayingScale = 0.25f;
  static constexpr float kShrinkTime = 0.3f;
  static constexpr float kResultsDelay = 0.8f;

  void PreloadComplete();
  void aCoinCollected();
  void imHit();
  void clickReplay();
  platform::Sequence makeGameOver();

 protected:
  void start() override;
  void update() override;

 private:
  void PlaySound(size_t index);
};

}  // namespace velora
