// DownControl: the controller of Rure vazo zid edora (game 0). A ball
// wearing a member photo drops down a zigzag column of blocks; holding a
// half of the screen tilts every block together so the ball rolls off to
// the next one. Each block landed on scores once per placement (the first
// landing brings the score from −1 to 0). Twenty blocks are reused; the
// camera follows the ball down; leaving the column sideways ends the game.
//
// The public fields are set by the screen's layout
// (rure_vazo_zid_edora_layout.cpp).
#pragma once

#include <array>
#include <vector>

#include "core/object_template.hpp"
#include "platform/engine/engine.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/graphic.hpp"

namespace velora {

enum class DownState { Loading = 0, ReadyToPlay = 1, Playing = 2, Over = 3 };

class DownControl : public platform::Component {
 public:
  DownState currentState = DownState::Loading;
  platform::Ref<platform::Object> _Loading;
  platform::Ref<platform::Object> _Pregame;
  platform::Ref<platform::Object> _PlayLayout;
  platform::Ref<platform::Object> _PlayUI;
  platform::Ref<platform::Object> _Over;
  platform::Ref<platform::Text> _ScoreTxt;
  platform::Ref<platform::Object> _TheCharacter;
  platform::Ref<platform::Object> _TheCam;
  platform::Ref<platform::Object> _ContainerOfPool;
  ObjectTemplate _PRFBlock;
  platform::Ref<platform::Object> _SmokeFX;
  std::vector<platform::Ref<platform::Object>> _BlockPool;
  std::vector<platform::ImageAsset> mbimg;
  bool _FingerHolding = false;
  float _RTAngleOnHold = 4;  // degrees per frame
  float _DistanceOfBL = 1.2f;
  std::array<float, 3> _XChoicesForBlock{-1.8f, 0, 1.8f};
  int _AmountOfPool = 20;
  int theScore = -1;
  float _TheAngle = 0;
  float _NextXForBlock = 0;
  float _NextYForBlock = 1;
  // Element 0: landing; element 1: ball lost.
  std::vector<platform::AudioClip> soundFX;

  // The ball is lost beyond this distance from the middle of the column.
  static constexpr float kColumnHalfWidth = 3.2f;

  void CallPreload();
  platform::Sequence RunThePreload();
  void OneMoreBlockMeet();
  void TheBallDie();
  void PosiThisBlock(platform::Object& theBL);
  void AllBlockRotateToAngle();
  void CallContainersToHided();
  void ClickQuit();
  platform::Sequence makeGameOver();

 protected:
  void start() override;
  void update() override;

 private:
  void PlaySound(int index);
  void ShowScore();
};

}  // namespace velora
