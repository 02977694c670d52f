/*
 * Runs a game of true or false: a photo and a name are shown, and the player says whether they
 * belong together. ResetTheGame puts up the first pair, UserAnswer starts CheckAnswer, and a right
 * answer turns the photo to the pair that PrepareNextQuestion stored in wtImage and wtName. A
 * wrong answer or the end of the time leads to MakeGameOver. canAnswer keeps further picks out
 * while a turn runs.
 */
#include "games/quiz/zure_vuzuv/name_control.hpp"

#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "core/randomize_global.hpp"
#include "hub/end_game.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora {
using platform::Ease;

NameControl::NameControl() {
  on("onTimeUp", [this] { onTimeUp(); });
}

void NameControl::start() {
  mNames.assign(std::begin(MyCommon::_Members), std::end(MyCommon::_Members));
  rdOrder = RandomizeGlobal::CreatAnSimpleIntArray(static_cast<int>(mNames.size()));
  ResetTheGame();
}

void NameControl::ResetTheGame() {
  if (_PlayUI) _PlayUI->set_active(false);
  if (_Over) _Over->set_active(false);
  if (_RightMark) _RightMark->set_active(false);  // a game that ended while the photo turned
  if (ScoreCombo* combo = _Combo.get()) {
    combo->theScore = 0;
    if (combo->txtScore) combo->txtScore->text = "0";
    combo->pointBase = 1;
  }
  if (TimerControl* timer = _Timer.get()) {
    if (timer->txtCount) timer->txtCount->text = composed_key("", static_cast<int>(tForThisQuiz));
    // A replay shows a full bar beside the full seconds, as a first game does.
    if (auto* bar = timer->theScale.get(); bar && timer->fullScale > 0) {
      bar->set_size({timer->fullScale, bar->size().y});
    }
  }
  // The clock isn't started here; CheckAnswer does so after the first right answer, so the first
  // pair can be studied without losing time.
  waitingForFirst = true;
  PrepareNextQuestion();
  if (thePhoto) thePhoto->sprite = wtImage;
  if (theName) theName->text = wtName;
  canAnswer = true;
  if (_PlayUI) _PlayUI->set_active(true);
}

// The order is shuffled before the first question and again once it has been used up. A replay
// doesn't reset qCount, so a new game carries on in the same order.
void NameControl::PrepareNextQuestion() {
  const auto names = static_cast<int32_t>(mNames.size());
  if (qCount >= names) {
    qCount = 0;
    RandomizeGlobal::ShuffleInt(rdOrder);
  } else if (qCount == 0) {
    RandomizeGlobal::ShuffleInt(rdOrder);
  }
  const int m = rdOrder[qCount];
  wtImage = m < static_cast<int>(mImages.size()) ? mImages[m] : platform::ImageAsset{};
  wtName = mNames[m];
  _CurrentIsCorrect = true;
  platform::Random& random = engine().random();
  // The upper bound is exclusive, so this is an even chance. A mismatch draws its name from a list
  // without entry m: with 5 names and m = 2, from entries 0, 1, 3 and 4.
  if (random.range(0, 2) == 1) {
    _CurrentIsCorrect = false;
    std::vector<std::string> others;
    for (int i = 0; i < names; ++i) {
      if (i != m) others.push_back(mNames[i]);
    }
    wtName = others[random.range(0, static_cast<int>(others.size()))];
  }
  ++qCount;
}

void NameControl::UserAnswer(bool pk) {
  if (!canAnswer) return;
  canAnswer = false;
  run(CheckAnswer(pk));
}

platform::Sequence NameControl::CheckAnswer(bool up) {
  // Compared before PrepareNextQuestion overwrites _CurrentIsCorrect with the next pair's value.
  // On the wrong path canAnswer stays false until ResetTheGame.
  if (up != _CurrentIsCorrect) {
    if (_Combo) _Combo->onAnswer(false);
    co_await MakeGameOver();
    co_return;
  }
  if (_Combo) _Combo->onAnswer(true);
  if (_RightGlow) {
    // Two passes of half the turn time each, so the glow comes and goes within the first turn.
    platform::tween::color(*_RightGlow, _RightFlash, kTurnSeconds / 2).loops(2, platform::Loop::PingPong);
  }
  if (platform::Object* tick = _RightMark.get()) tick->set_active(true);
  PrepareNextQuestion();
  co_await platform::end_of_frame();

  platform::RectTransform* photo = _PhotoCard.get();
  if (!photo && thePhoto) photo = thePhoto->object().get<platform::RectTransform>();
  // At 90 degrees the photo is edge-on, so the picture can be swapped unseen before it turns back.
  if (photo) platform::tween::rotate(*photo, {0, -90, 0}, kTurnSeconds).ease(Ease::Linear);
  if (theName) platform::tween::type_text(*theName, "", kTurnSeconds).ease(Ease::OutBounce);
  co_await platform::wait(kTurnSeconds);

  if (platform::Object* tick = _RightMark.get()) tick->set_active(false);  // edge-on, the glow over
  if (thePhoto) thePhoto->sprite = wtImage;
  if (photo) platform::tween::rotate(*photo, {0, 0, 0}, kTurnSeconds).ease(Ease::Linear);
  if (theName) platform::tween::type_text(*theName, wtName, kTurnSeconds).ease(Ease::InBounce);
  if (waitingForFirst) {
    if (_Timer) _Timer->StartCountDown(tForThisQuiz);
    waitingForFirst = false;
  }
  canAnswer = true;
}

void NameControl::onTimeUp() { run(MakeGameOver()); }

platform::Sequence NameControl::MakeGameOver() {
  // Stopped first, so the countdown doesn't run on during the delay below.
  if (_Timer) _Timer->counting = false;
  if (_PlayUI) _PlayUI->set_active(false);
  if (_Over) _Over->set_active(false);
  co_await platform::wait(kOverDelay);
  if (_Over) {
    if (auto* results = _Over->get<EndGame>()) results->showTheOver(_Combo ? _Combo->theScore : 0);
    _Over->set_active(true);
  }
}

}  // namespace velora
