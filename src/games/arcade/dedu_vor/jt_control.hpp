// JTControl: the controller of Dedu Vor (game 2). The chibi climbs a shaft
// of obstacle groups: every tap stops it and pushes it up and towards the
// tapped half of the screen. Touching a block or dropping out of view ends
// the game; the score is the chibi's height, rounded down, a moment later.
// The camera rises with the chibi and never goes down.
//
// The public fields are set by the screen's layout (dedu_vor_layout.cpp).
#pragma once

#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/resources/resources.hpp"

namespace velora {

class EndGame;
class JTSpawn;

enum class JTState { Loading = 0, ReadyToPlay = 1, Playing = 2, Over = 3 };

class JTControl : public platform::Component {
 public:
  JTState currentState = JTState::Loading;
  platform::Ref<platform::Object> _Loading;
  platform::Ref<platform::Object> _Pregame;
  platform::Ref<platform::Object> _PlayLayout;
  platform::Ref<platform::Object> _Over;
  platform::Ref<JTSpawn> _Spawnner;
  platform::Ref<platform::Object> _TheChibi;
  platform::Ref<platform::Object> _TheCam;
  float jumpForce = 360;
  float sideForce = 50;
  // Element 0: jump; element 1: failure.
  std::vector<platform::AudioClip> soundFX;
  int theScore = 0;

  void readyToPlay(bool first);
  void failCatch();
  void clickRetry();
  // Pushes towards the half of the screen the pointer is on.
  void makeItJump();
  platform::Sequence makeGameOver();
  void hideAll();

 protected:
  void start() override;
  void update() override;

 private:
  void PlaySound(int index);
  // The arrows, Space or a controller's d-pad or A made a jump this frame.
  static bool KeyJump(const platform::Input& input);
  // The side of this jump: the arrow pressed, else the last arrow's for
  // Space and Up, else the half of the screen a pointer pressed.
  bool JumpsRight();
  bool keyedRight_ = true;
};

}  // namespace velora
