/*
 * Runs a game as a loop of states. RunThePreload resets everything, lays the blocks and leaves the
 * ball falling in ReadyToPlay; the first press or steering key moves on to Playing; leaving the
 * column runs makeGameOver, after which CallPreload can begin again. PosiThisBlock shares one
 * cursor (_NextXForBlock, _NextYForBlock) between its calls, so each block lands one row below the
 * block placed before it. update() acts on the camera, the loss test and the tilt only as
 * currentState allows, which keeps it out of the way of the two sequences.
 */
#include "games/arcade/rure_vazo_zid_edora/down_control.hpp"

#include <algorithm>
#include <charconv>

#include "core/my_utils.hpp"
#include "games/arcade/common/arcade_look.hpp"
#include "games/arcade/rure_vazo_zid_edora/down_block_trigger.hpp"
#include "hub/end_game.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/input/input.hpp"
#include "platform/input/play_keys.hpp"
#include "platform/input/screen_pointer.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/tween/tween.hpp"
#include "platform/world/camera.hpp"
#include "platform/world/pool_spawner.hpp"
#include "platform/world/sprite_renderer.hpp"
#include "platform/world/transform.hpp"

namespace velora {
using platform::Object;
using platform::Transform;

namespace {
constexpr platform::Vec3 kCameraStart{0, 0, -50};
// Straight above the first block, which RunThePreload puts at (0, 1), so the ball lands on it
// without any steering.
constexpr platform::Vec3 kBallStart{0, 2, 0};
// Has to equal the depth in kCameraStart, or the first follow step would also move the camera in
// depth.
constexpr float kCameraZ = -50;
// The camera starts to follow once the ball is below this height, staying 1 below it.
constexpr float kFollowBelow = 1;

Transform* transform_of(const platform::Ref<Object>& o) { return o ? o->get<Transform>() : nullptr; }

// The plus marker's chance for a block placed at `next_y` (the next block's height).
int plus_percent(float next_y) {
  if (next_y <= -80) return 20;
  if (next_y <= -35) return 15;
  if (next_y <= -15) return 10;
  return 0;
}
}  // namespace

void DownControl::start() {
  if (platform::Camera* cam = platform::Camera::main(engine())) _TheCam = &cam->object();
  run(RunThePreload());
}

void DownControl::CallPreload() { run(RunThePreload()); }

// The ball is not under any of these panels, so callers have to switch it on and off themselves.
void DownControl::CallContainersToHided() {
  for (auto* panel : {&_Loading, &_Pregame, &_PlayUI, &_PlayLayout, &_Over}) {
    if (Object* o = panel->get()) o->set_active(false);
  }
}

platform::Sequence DownControl::RunThePreload() {
  // Set before the first wait, so update() neither starts play nor tests for a loss while the
  // pieces are being moved.
  currentState = DownState::Loading;
  _FingerHolding = false;
  CallContainersToHided();
  if (_Loading) _Loading->set_active(true);
  co_await platform::end_of_frame();

  if (Transform* cam = transform_of(_TheCam)) cam->set_position(kCameraStart);
  if (Transform* ball = transform_of(_TheCharacter)) {
    ball->set_position(kBallStart);
    ball->local_rotation = {};
  }
  // Without this the ball would begin a replay with the speed and spin it had when it was lost.
  if (auto* body = _TheCharacter ? _TheCharacter->get<platform::Rigidbody2D>() : nullptr) {
    body->set_velocity({0, 0});
    body->set_angular_velocity(0);
  }
  if (auto* face = _TheCharacter ? _TheCharacter->find_child("Face") : nullptr) {
    if (auto* photo = face->get<platform::SpriteRenderer>()) wear_member_picture(*photo, mbimg, engine().random());
  }
  theScore = -1;
  _TheAngle = 0;
  _NextXForBlock = 0;
  _NextYForBlock = 1;

  // The blocks are made on the first preload only; a replay finds the pool filled and just places
  // the same blocks again. Twenty blocks 1.2 apart span 22.8 units, so rows are already waiting
  // well below the view.
  if (_BlockPool.empty() && _PRFBlock) {
    for (int i = 0; i < _AmountOfPool; ++i) {
      Object& block = _PRFBlock(engine());
      if (_ContainerOfPool) block.set_parent(_ContainerOfPool.get());
      block.set_name("Block");
      if (auto* trigger = block.get<DownBlockTrigger>()) trigger->dControl = this;
      _BlockPool.push_back(&block);
    }
  }
  for (const auto& block : _BlockPool) {
    if (block) PosiThisBlock(*block);
  }
  // _TheAngle is back at 0 here, which levels blocks left tilted by the last game; PosiThisBlock
  // does not touch rotation.
  AllBlockRotateToAngle();
  co_await platform::end_of_frame();

  // Switched on only after the blocks are in place, as the ball starts to fall before the player
  // presses anything.
  if (_TheCharacter) _TheCharacter->set_active(true);
  if (_Loading) _Loading->set_active(false);
  if (_PlayLayout) _PlayLayout->set_active(true);
  if (_PlayUI) _PlayUI->set_active(true);
  ShowScore();
  if (_Pregame) _Pregame->set_active(true);
  currentState = DownState::ReadyToPlay;
}

// Places the block at the cursor, then moves the cursor on. From the start the rows go (0, 1),
// (±1.8, −0.2), (0, −1.4), and so on: a side at random after the middle, the middle after a side.
void DownControl::PosiThisBlock(Object& theBL) {
  if (auto* t = theBL.get<Transform>()) t->local_position = {_NextXForBlock, _NextYForBlock, 0};
  auto* trigger = theBL.get<DownBlockTrigger>();
  if (trigger) trigger->_Counted = false;
  _NextYForBlock -= _DistanceOfBL;

  // The exact float comparison holds because the cursor's x is only ever 0 or a value copied from
  // this array. If the array had no 0, nothing would be found and the blocks would stack in one
  // straight column.
  const auto at = std::find(_XChoicesForBlock.begin(), _XChoicesForBlock.end(), _NextXForBlock);
  if (at != _XChoicesForBlock.end()) {
    const auto i = at - _XChoicesForBlock.begin();
    if (i == 1) {
      _NextXForBlock = _XChoicesForBlock[engine().random().range(0, 2) == 0 ? 0 : 2];
    } else {
      _NextXForBlock = _XChoicesForBlock[1];
    }
  }
  // The cursor has already moved down, so the chance comes from the row below: the block at −14.6
  // is the first to get 10 percent, as the next height is −15.8.
  if (trigger) trigger->ShouldIHavePlus(plus_percent(_NextYForBlock));
}

void DownControl::AllBlockRotateToAngle() {
  for (const auto& block : _BlockPool) {
    if (Transform* t = transform_of(block)) t->local_rotation = {0, 0, _TheAngle};
  }
}

void DownControl::update() {
  platform::Engine& e = engine();
  auto& input = e.system<platform::Input>();
  // The arrow keys and a d-pad tilt the blocks as a finger held on that half does.
  const bool left_key = platform::steer_held(input, platform::Steer::Left);
  const bool right_key = platform::steer_held(input, platform::Steer::Right);
  if (currentState == DownState::ReadyToPlay || currentState == DownState::Playing) input.claim_play();
  const bool key_down = platform::steer_pressed(input, platform::Steer::Left) ||
                        platform::steer_pressed(input, platform::Steer::Right);
  const bool pressed = world_press_this_frame(e).has_value();
  if (pressed || key_down) {
    // The press that starts the game goes on to the next test, so a finger tilts the blocks from
    // that same frame.
    if (currentState == DownState::ReadyToPlay) {
      if (_Pregame) _Pregame->set_active(false);
      currentState = DownState::Playing;
    }
    // Only the pointer sets this flag, since only a pointer release clears it; keys are read as
    // held in each frame.
    if (currentState == DownState::Playing && pressed) _FingerHolding = true;
  }
  if (currentState == DownState::ReadyToPlay || currentState == DownState::Playing) {
    const Transform* ball = transform_of(_TheCharacter);
    Transform* cam = transform_of(_TheCam);
    if (ball && cam) {
      // Follow the drawn ball, blended between steps, so the view does not judder.
      const platform::Vec3 at = ball->drawn_position();
      // At height 1 this gives 0, the camera's starting height, so following begins without a
      // jump; a ball at 0.4 puts the camera at −0.6.
      if (at.y < kFollowBelow) cam->set_position({0, at.y - kFollowBelow, kCameraZ});
      const float x = ball->position().x;
      if (x < -kColumnHalfWidth || x > kColumnHalfWidth) TheBallDie();
    }
  }
  if (currentState == DownState::Playing && (_FingerHolding || left_key || right_key)) {
    // A single held key decides the side, even against a finger. With no key or both, the pointer
    // decides, and the exact middle counts as right.
    const bool right_half = left_key != right_key ? right_key
                                                  : platform::screen_pixel_x(e, input.position().x) >=
                                                        static_cast<float>(platform::half_screen_width_pixels(e));
    if (right_half) {
      _TheAngle -= _RTAngleOnHold;
    } else {
      _TheAngle += _RTAngleOnHold;
    }
    // The angle adds up while held and stays on release: five frames on the right from 0 leave the
    // blocks at −20.
    AllBlockRotateToAngle();
  }
  // Cleared last, so a tap pressed and released within one frame still tilts once.
  if (platform::pointer_released_this_frame(e)) _FingerHolding = false;
}

void DownControl::OneMoreBlockMeet() {
  ++theScore;
  ShowScore();
  PlaySound(0);
  if (!_SmokeFX) return;
  Object* puff = engine().system<platform::PoolSpawner>().next(*_SmokeFX);
  const Transform* ball = transform_of(_TheCharacter);
  if (!puff || !ball) return;
  // Moved before it is switched on, so the puff does not show at the place of its previous use.
  if (auto* t = puff->get<Transform>()) t->set_position(ball->position());
  puff->set_active(true);
}

void DownControl::TheBallDie() {
  PlaySound(1);
  run(makeGameOver());
}

platform::Sequence DownControl::makeGameOver() {
  // Stops update() from following the ball, which would overwrite the camera position during the
  // shake, and from reporting the loss again.
  currentState = DownState::Over;
  _FingerHolding = false;
  if (Transform* cam = transform_of(_TheCam)) platform::tween::shake(*cam, {0.4f, 0.4f, 0}, 0.2f, 10);
  co_await platform::wait(0.5f);
  CallContainersToHided();
  if (_TheCharacter) _TheCharacter->set_active(false);
  co_await platform::wait(0.2f);
  // The score is handed over before the panel is shown.
  if (EndGame* results = _Over ? _Over->get<EndGame>() : nullptr) results->showTheOver(theScore);
  if (_Over) _Over->set_active(true);
}

void DownControl::ClickQuit() { MyUtils::toHome(); }

void DownControl::ShowScore() {
  if (!_ScoreTxt) return;
  char digits[16];
  // Sixteen characters hold any 32-bit int (at most 11 with the sign). No terminator is written,
  // so the text is assigned by its end pointer.
  const auto end = std::to_chars(digits, digits + sizeof digits, theScore).ptr;
  _ScoreTxt->text.assign(digits, end);
}

void DownControl::PlaySound(int index) {
  auto* source = object().get<platform::AudioSource>();
  if (!source || index >= static_cast<int>(soundFX.size())) return;
  source->set_clip(soundFX[index]);
  source->play();
}

}  // namespace velora
