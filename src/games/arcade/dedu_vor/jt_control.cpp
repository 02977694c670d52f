/*
 * Runs a round as a small state machine: ReadyToPlay, Playing, Over. start and clickRetry ask the
 * spawner to set up, and readyToPlay puts the chibi and camera at their starting places. From then
 * on update turns presses into jumps and lets the camera follow the climb. A block hit or a fall
 * out of view leads through failCatch to makeGameOver, which shows the results. Object references
 * are tested before use, so a part that isn't set is skipped.
 */
#include "games/arcade/dedu_vor/jt_control.hpp"

#include <cmath>

#include "games/arcade/dedu_vor/jt_spawn.hpp"
#include "hub/end_game.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/input/input.hpp"
#include "platform/input/play_keys.hpp"
#include "platform/input/screen_pointer.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/tween/tween.hpp"
#include "platform/world/camera.hpp"
#include "platform/world/sprite_renderer.hpp"
#include "platform/world/transform.hpp"

namespace velora {
using platform::BodyType;
using platform::Rigidbody2D;
using platform::Transform;
using platform::Vec3;

namespace {
constexpr Vec3 kChibiStart{0, -2, 0};
constexpr Vec3 kCameraStart{0, 0, -30};
constexpr float kCameraZ = -50;
// Equal to the starting distance (camera at 0, chibi at -2), so the view begins to move without a
// jump as soon as the chibi rises.
constexpr float kCameraAboveChibi = 2;
constexpr float kPlayScale = 0.25f;
constexpr float kShrinkSeconds = 0.2f;

Transform* transform_of(const platform::Ref<platform::Object>& o) { return o ? o->get<Transform>() : nullptr; }
Rigidbody2D* body_of(const platform::Ref<platform::Object>& o) { return o ? o->get<Rigidbody2D>() : nullptr; }
}  // namespace

void JTControl::start() {
  if (platform::Camera* cam = platform::Camera::main(engine())) _TheCam = &cam->object();
  // Comes before the spawner's set-up, since hiding everything afterwards would undo what
  // readyToPlay shows.
  hideAll();
  if (_Spawnner) _Spawnner->letSetUp(true);
}

void JTControl::hideAll() {
  for (auto* panel : {&_Loading, &_Pregame, &_PlayLayout, &_Over}) {
    if (platform::Object* o = panel->get()) o->set_active(false);
  }
}

void JTControl::readyToPlay(bool first) {
  if (_Loading) _Loading->set_active(false);
  if (_PlayLayout) _PlayLayout->set_active(true);
  currentState = JTState::ReadyToPlay;
  if (Transform* t = transform_of(_TheChibi)) {
    // Undoes the shrinking to a quarter from the round before.
    t->local_scale = {1, 1, 1};
    t->set_position(kChibiStart);
  }
  if (Rigidbody2D* body = body_of(_TheChibi)) body->set_velocity({0, 0});
  if (Transform* cam = transform_of(_TheCam)) cam->set_position(kCameraStart);
  theScore = 0;
  // The hint belongs to the first round; a retry goes without it.
  if (first && _Pregame) _Pregame->set_active(true);
}

void JTControl::update() {
  auto& input = engine().system<platform::Input>();
  if (currentState == JTState::ReadyToPlay || currentState == JTState::Playing) input.claim_play();
  if (world_press_this_frame(engine()) || KeyJump(input)) {
    if (currentState == JTState::Playing) {
      makeItJump();
    } else if (currentState == JTState::ReadyToPlay) {
      if (_Pregame) _Pregame->set_active(false);
      // The body has to be Dynamic before makeItJump, because a Kinematic one doesn't respond to
      // forces.
      if (Rigidbody2D* body = body_of(_TheChibi)) body->set_type(BodyType::Dynamic);
      if (Transform* t = transform_of(_TheChibi))
        platform::tween::scale(*t, {kPlayScale, kPlayScale, 1}, kShrinkSeconds);
      currentState = JTState::Playing;
      makeItJump();
    }
  }
  if (currentState != JTState::Playing) return;
  const auto* sprite = _TheChibi ? _TheChibi->get<platform::SpriteRenderer>() : nullptr;
  // The camera never follows downwards, so a falling chibi leaves the view. With the layout's
  // sizes that is about 3.5 units below its highest point: 3 to the lower edge and 0.5 for half
  // the picture.
  if (sprite && !sprite->is_visible()) {
    failCatch();
    return;
  }
  Transform* chibi = transform_of(_TheChibi);
  Transform* cam = transform_of(_TheCam);
  if (!chibi || !cam) return;
  // The drawn height, blended between physics steps, keeps the view still around the chibi.
  const float height = chibi->drawn_position().y;
  // Moves the camera up only. At a chibi height of 1 the camera goes to 3; when the chibi drops
  // back to 0.5, the test 0.5 > 1 fails and the view stays.
  if (height > cam->position().y - kCameraAboveChibi) cam->set_position({0, height + kCameraAboveChibi, kCameraZ});
}

void JTControl::makeItJump() {
  Rigidbody2D* body = body_of(_TheChibi);
  if (!body) return;
  // Clearing the speed first makes every jump equally strong, however fast the chibi was falling.
  body->set_velocity({0, 0});
  const float side = JumpsRight() ? sideForce : -sideForce;
  body->add_force({side, jumpForce}, platform::ForceMode::Force);
  PlaySound(0);
}

bool JTControl::KeyJump(const platform::Input& input) {
  using platform::Steer;
  return platform::steer_pressed(input, Steer::Left) || platform::steer_pressed(input, Steer::Right) ||
         platform::steer_pressed(input, Steer::Up) || platform::tap_pressed(input);
}

// Keys are tested before the pointer, and Right before Left if both are pressed in one frame. A
// tap goes right when it lies beyond the middle of the screen, and exactly on the middle it goes
// left. Taps don't change the remembered arrow direction.
bool JTControl::JumpsRight() {
  platform::Engine& e = engine();
  const auto& input = e.system<platform::Input>();
  if (platform::steer_pressed(input, platform::Steer::Right)) {
    keyedRight_ = true;
  } else if (platform::steer_pressed(input, platform::Steer::Left)) {
    keyedRight_ = false;
  } else if (KeyJump(input)) {
    // Space and Up jump the way the last arrow did.
  } else {
    return platform::screen_pixel_x(e, input.position().x) > static_cast<float>(platform::half_screen_width_pixels(e));
  }
  return keyedRight_;
}

void JTControl::failCatch() {
  // Once makeGameOver has set the state to Over, further contacts or the fall out of view end
  // here, so a round is lost once.
  if (currentState != JTState::Playing) return;
  PlaySound(1);
  run(makeGameOver());
}

platform::Sequence JTControl::makeGameOver() {
  currentState = JTState::Over;
  // This stops the chibi for a moment, but the body stays Dynamic during the half second below and
  // gravity acts on it again.
  if (Rigidbody2D* body = body_of(_TheChibi)) body->set_velocity({0, 0});
  if (Transform* cam = transform_of(_TheCam)) platform::tween::shake(*cam, {0.4f, 0.4f, 0}, 0.2f, 10);
  co_await platform::wait(0.5f);
  hideAll();
  if (Rigidbody2D* body = body_of(_TheChibi)) body->set_type(BodyType::Kinematic);
  co_await platform::wait(0.2f);
  // Looked up again after the waits instead of keeping a pointer across them.
  const Transform* chibi = transform_of(_TheChibi);
  // The height at this moment, not the highest one reached, rounded down: 7.8 gives 7 and -2.4
  // gives -3.
  theScore = chibi ? static_cast<int>(std::floor(chibi->position().y)) : 0;
  // The results are filled in before the panel is shown.
  if (EndGame* results = _Over ? _Over->get<EndGame>() : nullptr) results->showTheOver(theScore);
  if (_Over) _Over->set_active(true);
}

void JTControl::clickRetry() {
  if (_Over) _Over->set_active(false);
  // The camera goes down before the groups are placed again: the spawner
  // recycles every group below the camera each frame, and under the old,
  // high camera it would throw the low groups straight to the top.
  if (Transform* cam = transform_of(_TheCam)) {
    // Ends a shake that may still be running, which could otherwise move the camera away from its
    // start again.
    platform::tween::cancel(cam->object());
    cam->set_position(kCameraStart);
  }
  if (_Spawnner) _Spawnner->letSetUp(false);
}

void JTControl::PlaySound(int index) {
  auto* source = object().get<platform::AudioSource>();
  // A missing source or too short a clip list means silence, not a failure.
  if (!source || index >= static_cast<int>(soundFX.size())) return;
  source->set_clip(soundFX[index]);
  source->play();
}

}  // namespace velora
