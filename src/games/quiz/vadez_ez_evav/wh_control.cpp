/*
 * Steers the wheel game from spin to listening to answer, and back to the wheel after a right
 * answer. The wheel reports through resOfSpin, and procesAnswer takes the outcome of the pick;
 * both only start a short timed sequence.
 */
#include "games/quiz/vadez_ez_evav/wh_control.hpp"

#include "core/my_utils.hpp"
#include "games/quiz/common/shown.hpp"
#include "games/quiz/vadez_ez_evav/wh_lib.hpp"
#include "hub/end_game.hpp"

namespace velora {
using platform::Sequence;
using platform::wait;

void WHControl::start() {
  // The library is set up first because ResetStats goes straight into the first round.
  if (WHLib* lib = sLib.get()) lib->callSetUp();
  ResetStats();
}

void WHControl::ResetStats() {
  set_shown(_Over, false);
  roundCount = 0;
  aNewRound();
}

void WHControl::aNewRound() {
  set_shown(_PlayUI, true);
  // Showing the wheel again re-arms it; one left visible since its last spin would ignore the
  // next.
  set_shown(_Wheel, true);
  if (platform::Text* label = txtRound.get()) label->text = composed_key("round ", roundCount + 1);
  if (WHLib* lib = sLib.get()) lib->callPrepNext();
}

void WHControl::resOfSpin(int sc) { run(ListenAfterSpin(static_cast<float>(sc))); }

Sequence WHControl::ListenAfterSpin(float seconds) {
  co_await wait(kAfterSpin);
  set_shown(_Wheel, false);
  if (WHLib* lib = sLib.get()) lib->callShowListen(seconds);
}

void WHControl::procesAnswer(bool crt) { run(AnswerSequence(crt)); }

Sequence WHControl::AnswerSequence(bool crt) {
  co_await wait(kAfterAnswer);
  if (crt) {
    ++roundCount;
    aNewRound();
    co_return;
  }
  set_shown(_PlayUI, false);
  if (platform::Object* over = _Over.get()) {
    if (auto* results = over->get<EndGame>()) results->showTheOver(roundCount);
    over->set_active(true);
  }
}

}  // namespace velora
