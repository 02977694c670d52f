/*
 * Runs a round through its states. start and clickReplay ask the spawner to prepare the enemies;
 * PreloadComplete then resets the scene and waits in Preparing. The first press in update starts
 * the spawner and enters Playing, where each further press turns the character round.
 * aCoinCollected scores and moves the coin, while imHit stops the spawner and runs makeGameOver,
 * which shows the results after a delay.
 */
#include "games/arcade/ro_dav_ezid/ud_control.hpp"

#include "core/my_utils.hpp"
#include "core/sound_board.hpp"
#include "games/arcade/common/arcade_look.hpp"
#include "games/arcade/ro_dav_ezid/ud_spawn.hpp"
#include "hub/end_game.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/engine/object.hpp"
#include "platform/input/input.hpp"
#include "platform/input/play_keys.hpp"
#include "platform/input/screen_pointer.hpp"
#include "platform/tween/tween.hpp"
#include "platform/world/camera.hpp"
#include "platform/world/sprite_renderer.hpp"
#include "platform/world/transform.hpp"

namespace velora {
using platform::Object;
using platform::Transform;

namespace {
constexpr float kShakeTime = 0.2f;
constexpr float kShakeStrength = 0.5f;
constexpr int kShakeVibrato = 10;

Transform* transform_of(const platform::Ref<Object>& o) { return o ? o->get<Transform>() : nullptr; }
}  // namespace

void UDControl::start() {
  if (_Spawnner) _Spawnner->PrepareEnemies(true);
}

void UDControl::PreloadComplete() {
  if (_Over) _Over->set_active(false);
  if (_Playlayout) _Playlayout->set_active(true);
  if (_Instruct) _Instruct->set_active(true);
  // Hidden so that the last round's score doesn't show; aCoinCollected writes the new text before
  // showing it again.
  if (_ScoreTxt) _ScoreTxt->object().set_active(false);
  // The character sets off upwards, so the first coin has to be at the top.
  if (Transform* coin = transform_of(_TheCoin)) coin->set_position({0, kCoinHeight, 0});
  if (Object* character = _Character.get()) {
    if (auto* sprite = character->get<platform::SpriteRenderer>())
      wear_member_picture(*sprite, mbPhoto, engine().random());
    if (Transform* t = character->get<Transform>()) {
      // A shrink still running from the last round would overwrite the waiting scale set below.
      platform::tween::cancel(*character);
      t->set_position(kCharacterStart);
      t->local_scale = {kWaitingScale, kWaitingScale, 1};
    }
  }
  theScore = 0;
  goingUp = true;
  currentState = UDState::Preparing;
}

void UDControl::update() {
  platform::Engine& e = engine();
  auto& input = e.system<platform::Input>();
  if (currentState == UDState::Preparing || currentState == UDState::Playing) input.claim_play();
  // Space turns round as a tap does; Up and Down turn only towards themselves.
  const bool keyed = platform::tap_pressed(input) ||
                     (platform::steer_pressed(input, platform::Steer::Up) && !goingUp) ||
                     (platform::steer_pressed(input, platform::Steer::Down) && goingUp) ||
                     (currentState == UDState::Preparing && (platform::steer_pressed(input, platform::Steer::Up) ||
                                                             platform::steer_pressed(input, platform::Steer::Down)));
  const bool pressed = platform::world_press_this_frame(e).has_value() || keyed;
  if (currentState == UDState::Preparing) {
    if (!pressed) return;
    if (_Instruct) _Instruct->set_active(false);
    if (Transform* t = transform_of(_Character)) {
      platform::tween::scale(*t, {kPlayingScale, kPlayingScale, 1}, kShrinkTime);
    }
    if (_Spawnner) _Spawnner->CallStart();
    currentState = UDState::Playing;
    // Returning here keeps the starting press from also turning the character, so it begins by
    // going up.
    return;
  }
  if (currentState != UDState::Playing) return;
  if (pressed) {
    goingUp = !goingUp;
    play_sound(e, Cue::Tap);
  }
  if (Transform* t = transform_of(_Character)) {
    const platform::Vec3 at = t->position();
    const float step = moveSpeed * e.clock().delta();
    t->set_position({0, goingUp ? at.y + step : at.y - step, at.z});
  }
}

void UDControl::aCoinCollected() {
  ++theScore;
  if (_ScoreTxt) {
    _ScoreTxt->text = composed_key("score: ", theScore);
    _ScoreTxt->object().set_active(true);
  }
  PlaySound(0);
  Object* coin = _TheCoin.get();
  Transform* t = coin ? coin->get<Transform>() : nullptr;
  if (!t) return;
  coin->set_active(false);
  // The exact comparison relies on the coin having been placed at precisely kCoinHeight or
  // −kCoinHeight, in a play area that stays at the origin.
  const bool at_top = t->position().y == kCoinHeight;
  t->set_position({0, at_top ? -kCoinHeight : kCoinHeight, 0});
  coin->set_active(true);
}

void UDControl::imHit() {
  // makeGameOver leaves Playing before its wait, so further hits during the delay don't end the
  // round again.
  if (currentState != UDState::Playing) return;
  PlaySound(1);
  if (_Spawnner) _Spawnner->CallStop();
  run(makeGameOver());
}

platform::Sequence UDControl::makeGameOver() {
  currentState = UDState::Over;
  if (platform::Camera* cam = platform::Camera::main(engine())) {
    if (auto* t = cam->object().get<Transform>()) {
      platform::tween::shake(*t, {kShakeStrength, kShakeStrength, 0}, kShakeTime, kShakeVibrato);
    }
  }
  co_await platform::wait(kResultsDelay);
  if (_Playlayout) _Playlayout->set_active(false);
  // The results are filled in before the panel is switched on.
  if (EndGame* results = _Over ? _Over->get<EndGame>() : nullptr) results->showTheOver(theScore);
  if (_Over) _Over->set_active(true);
}

void UDControl::clickReplay() {
  // In Loading, update ignores presses until PreloadComplete opens the next round; the score is
  // reset there too.
  currentState = UDState::Loading;
  if (_Spawnner) _Spawnner->PrepareEnemies(false);
}

void UDControl::PlaySound(size_t index) {
  auto* source = object().get<platform::AudioSource>();
  if (!source || index >= soundFX.size()) return;
  source->set_clip(soundFX[index]);
  source->play();
}

}  // namespace velora
