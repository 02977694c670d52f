/*
 * Runs a game of timed rounds in which the player must click the hearts chosen at random for each
 * round. MakeARound draws the hearts, photo, tilt and speed and passes them to the sample, and
 * AHeartClicked checks each click against `_ChosenHeart`. The first right click starts the
 * countdown, and finding enough hearts scores a point and asks for another round. onTimeUp leads
 * to the results, and the state Over makes later clicks do nothing.
 */
#include "games/arcade/vodado/heart_control.hpp"

#include <charconv>

#include "core/my_utils.hpp"
#include "core/randomize_global.hpp"
#include "games/arcade/vodado/heart_mem.hpp"
#include "hub/end_game.hpp"
#include "mechanics/timer_control.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/engine/object.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora {
namespace {
constexpr float kRoundDelay = 0.2f;
constexpr float kResultsDelay = 0.5f;

// Hearts, tilt and base turning speed of a round, by the rounds made before it.
struct RoundLook {
  int min_hearts, max_hearts;  // both included
  float max_tilt;              // the tilt is drawn from −max_tilt to max_tilt
  float speed;
};
// The count is raised at the end of MakeARound, so the first round sees 0. The fourth sees 3 and
// gets two or three hearts, a tilt of up to 45 either way and speed 4.
RoundLook look_for(int roundCount) {
  if (roundCount == 0) return {1, 1, 0, 3};
  if (roundCount <= 2) return {2, 2, 15, 3};
  if (roundCount <= 4) return {2, 3, 45, 4};
  if (roundCount <= 6) return {1, 3, 65, 5};
  return {2, 2, 85, 6};
}
}  // namespace

HeartControl::HeartControl() {
  on("onTimeUp", [this] { onTimeUp(); });
}

void HeartControl::start() {
  currentState = HeartState::Loading;
  // The size is set only here and later rounds just refill the flags, so the play heart's list
  // must be complete before start runs.
  _ChosenHeart.assign(_PlayHeart ? _PlayHeart->myHearts.size() : 0, false);
  ResetTheGame();
}

void HeartControl::ResetTheGame() {
  if (HeartMem* sample = _SampleHeart.get()) {
    if (auto* rect = sample->object().get<platform::RectTransform>()) rect->rotation = {};
    sample->_CalledRotate = false;
  }
  // The photo is drawn ahead of the round so that both hearts already show it during the round's
  // opening delay; MakeARound then uses the same one.
  firstPhoto_ = DrawAPhoto();
  if (HeartMem* play = _PlayHeart.get(); play && play->iMem) play->iMem->sprite = *firstPhoto_;
  if (HeartMem* sample = _SampleHeart.get(); sample && sample->iMem) sample->iMem->sprite = *firstPhoto_;
  theScore = 0;
  ShowScore();
  roundCount = 0;
  if (_Pregame) _Pregame->set_active(true);
  if (_CountdownTxt) _CountdownTxt->object().set_active(false);
  if (_PlayUI) _PlayUI->set_active(true);
  if (_Over) _Over->set_active(false);
  currentState = HeartState::ReadyToPlay;
  run(MakeARound());
}

platform::Sequence HeartControl::MakeARound() {
  // The hearts found in the last round stay visible during this pause, because they are hidden
  // only after it.
  co_await platform::wait(kRoundDelay);
  HeartMem* play = _PlayHeart.get();
  HeartMem* sample = _SampleHeart.get();
  if (!play || !sample) co_return;
  play->AllHeartHided();
  _TotalClickedHeart = 0;
  sample->_CalledRotate = false;
  const platform::ImageAsset photo = firstPhoto_ ? *firstPhoto_ : DrawAPhoto();
  // Emptied after its first use, so each later round draws a new photo.
  firstPhoto_.reset();
  platform::Random& rng = engine().random();
  std::fill(_ChosenHeart.begin(), _ChosenHeart.end(), false);
  std::vector<int> order = RandomizeGlobal::CreatAnSimpleIntArray(static_cast<int>(play->myHearts.size()));
  RandomizeGlobal::ShuffleInt(order);

  const RoundLook look = look_for(roundCount);
  // The upper end of an integer range is left out, hence the + 1: for 2 to 3 hearts the call is
  // range(2, 4).
  const int hearts = rng.range(look.min_hearts, look.max_hearts + 1);
  const float tilt = look.max_tilt > 0 ? rng.range(-look.max_tilt, look.max_tilt) : 0.f;
  _TotalShownHearts = hearts;
  // Taking the front of a shuffled index list cannot pick the same heart twice: an order beginning
  // 4, 0 with two hearts chooses hearts 4 and 0. The second bound covers a panel with fewer hearts
  // than the round asks for.
  for (int i = 0; i < hearts && i < static_cast<int>(order.size()); ++i) _ChosenHeart[order[i]] = true;

  if (play->iMem) play->iMem->sprite = photo;
  sample->ChangeMe(photo, _ChosenHeart);
  sample->CallForAnge(tilt, look.speed);
  ++roundCount;
}

platform::ImageAsset HeartControl::DrawAPhoto() {
  if (mbIMG.empty()) return {};
  return mbIMG[static_cast<size_t>(engine().random().range(0, static_cast<int>(mbIMG.size())))];
}

void HeartControl::AHeartClicked(int hid) {
  if (currentState != HeartState::ReadyToPlay && currentState != HeartState::Playing) return;
  // An index outside the list counts as a wrong click instead of being read.
  const bool chosen = hid >= 0 && hid < static_cast<int>(_ChosenHeart.size()) && _ChosenHeart[hid];
  if (!chosen) {
    PlaySound(1);
    // Before the countdown runs there is no time to take away, so a wrong click only makes its
    // sound.
    if (currentState != HeartState::Playing) return;
    if (_CountdownTxt) {
      if (auto* rect = _CountdownTxt->object().get<platform::RectTransform>()) {
        platform::tween::shake_anchored(*rect, {30, 30}, 0.2f, 10);
      }
    }
    if (theTimer) theTimer->penaltyTime(1);
    return;
  }
  PlaySound(0);
  if (HeartMem* play = _PlayHeart.get(); play && hid < static_cast<int>(play->myHearts.size())) {
    if (platform::Object* marker = play->myHearts[hid].get()) marker->set_active(true);
  }
  ++_TotalClickedHeart;
  // This must come before the completion test below, which requires Playing. The first round has
  // one heart, so its right click starts the countdown and scores at once.
  if (currentState == HeartState::ReadyToPlay) {
    if (_Pregame) _Pregame->set_active(false);
    if (_CountdownTxt) _CountdownTxt->object().set_active(true);
    if (theTimer) theTimer->StartCountDown(_GameDuration);
    currentState = HeartState::Playing;
  }
  if (_TotalClickedHeart >= _TotalShownHearts && currentState == HeartState::Playing) {
    ++theScore;
    ShowScore();
    run(MakeARound());
  }
}

void HeartControl::onTimeUp() { run(ShowTheResults()); }

platform::Sequence HeartControl::ShowTheResults() {
  // Set before the wait, so clicks during the delay can no longer change the score about to be
  // shown.
  currentState = HeartState::Over;
  if (_PlayUI) _PlayUI->set_active(false);
  co_await platform::wait(kResultsDelay);
  if (EndGame* results = _Over ? _Over->get<EndGame>() : nullptr) results->showTheOver(theScore);
  if (_Over) _Over->set_active(true);
}

void HeartControl::ClickQuit() { MyUtils::toHome(); }

void HeartControl::ShowScore() {
  if (!_ScoreTxt) return;
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, theScore).ptr;
  _ScoreTxt->text.assign(digits, end);
}

void HeartControl::PlaySound(int index) {
  auto* source = object().get<platform::AudioSource>();
  // A missing audio source or a sound list that is too short leaves the game silent without
  // stopping it.
  if (!source || index >= static_cast<int>(soundFX.size())) return;
  source->set_clip(soundFX[index]);
  source->play();
}

}  // namespace velora
