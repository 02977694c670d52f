/*
 * Runs the entrance quiz from opening to closing. CallToPlay reads the saved progress and starts a
 * sequence that types out one question and opens the answers to taps as its last step. UserAnswer
 * shuts them again, then either stores the progress and starts the next question or closes the
 * panel. myProgress is both the number of right answers and the index of the question on show, and
 * uCanPick is the gate between the sequence and the taps.
 */
#include "hub/unlock_game.hpp"

#include <algorithm>

#include "core/my_utils.hpp"
#include "hub/home_control.hpp"
#include "hub/unlock_invitation.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/tween/tween.hpp"

namespace velora {
namespace {
constexpr float kQuestionTyping = 0.6f;
constexpr float kAfterQuestion = 0.4f;
constexpr float kAnswerTyping = 0.5f;
constexpr float kBetweenAnswers = 0.2f;
constexpr float kAfterRightAnswer = 0.5f;

}  // namespace

UnlockGame::UnlockGame() {
  for (int q = 0; q < kQuestions; ++q) {
    const EntranceQuestion& e = kEntranceQuestions[q];
    _LibQuestions[q] = e.question;
    _LibA0[q] = e.answers[0];
    _LibA1[q] = e.answers[1];
    _LibA2[q] = e.answers[2];
    _LibA3[q] = e.answers[3];
    _LibCorrect[q] = e.right;
  }
}

// Regroups the four per-slot arrays so that a text is read as _LibAnswer[slot][question]; libSetup
// spares later openings the copy.
void UnlockGame::CheckTheLib() {
  if (libSetup) return;
  _LibAnswer = {_LibA0, _LibA1, _LibA2, _LibA3};
  libSetup = true;
}

void UnlockGame::CallToPlay() {
  CheckTheLib();
  // A negative saved value would index before the start of the question arrays, so it counts as 0.
  myProgress = std::max(0, MyUtils::GetSaveInt(_KeyForProgress, 0));
  if (myProgress >= kQuestions) {
    // Every question was answered right, but the unlock itself was lost
    // (the unlock flag is saved only on exit): there is nothing left to ask.
    QuitToMenu();
    if (hControl) hControl->CompleteTheUnlockGame();
    return;
  }
  if (myDisplay) myDisplay->set_active(true);
  // A sequence left running would type into the same labels as the new one.
  stop(showing_);
  showing_ = run(MakeANewQuestion(0));
}

platform::Sequence UnlockGame::MakeANewQuestion(float wDelay) {
  if (_TxtCount) {
    _TxtCount->text = composed_key("question ", myProgress + 1) + composed_key(" / ", kQuestions);
  }
  co_await platform::wait(wDelay);
  if (_TxtQuestion) platform::tween::type_text(*_TxtQuestion, std::string(_LibQuestions[myProgress]), kQuestionTyping);
  co_await platform::wait(kAfterQuestion);
  for (int i = 0; i < static_cast<int>(_ImgAnswer.size()) && i < kSlots; ++i) {
    if (platform::Image* background = _ImgAnswer[i].get()) background->color = _Clr[0];
    if (i < static_cast<int>(_TxtAnswer.size()) && _TxtAnswer[i]) {
      platform::tween::type_text(*_TxtAnswer[i], std::string(_LibAnswer[i][myProgress]), kAnswerTyping);
    }
    co_await platform::wait(kBetweenAnswers);
  }
  // With four answers the gate opens 0.4 + 4 × 0.2 = 1.2 s after wDelay. The last answer starts
  // typing at 1.0 s and takes 0.5 s, so it can be picked slightly before it is fully typed.
  uCanPick = true;
}

void UnlockGame::UserAnswer(int uPick) {
  if (!uCanPick || uPick < 0 || uPick >= kSlots || myProgress >= kQuestions) return;
  // Shut before anything else, so a second tap on the same question cannot count.
  uCanPick = false;
  platform::AudioClip sound;
  if (uPick == _LibCorrect[myProgress]) {
    if (uPick < static_cast<int>(_ImgAnswer.size()) && _ImgAnswer[uPick]) _ImgAnswer[uPick]->color = _Clr[1];
    sound = sFX[0];
    ++myProgress;
    MyUtils::UpdateSaveInt(_KeyForProgress, myProgress);
    if (myProgress < kQuestions) {
      // No stop is needed first: the gate opens only at the end of the previous sequence. The
      // delay keeps the picked colour visible before the faces are reset.
      showing_ = run(MakeANewQuestion(kAfterRightAnswer));
    } else {
      QuitToMenu();
      if (hControl) hControl->CompleteTheUnlockGame();
      if (UnlockInvitation* invitation = _Invitation.get()) invitation->Celebrate();
    }
  } else {
    sound = sFX[1];
    QuitToMenu();
    // QuitToMenu has already written the card as an ordinary close; this second call replaces that
    // text with the wrong-answer line.
    if (UnlockInvitation* invitation = _Invitation.get()) invitation->ShowProgress(myProgress, true);
  }
  PlaySound(sound);
}

void UnlockGame::QuitToMenu() {
  // Stopped before the labels are cleared, or the sequence could start typing into them again.
  stop(showing_);
  uCanPick = false;
  for (auto& label : _TxtAnswer) {
    if (!label) continue;
    platform::tween::cancel(label->object());  // a typing still under way
    label->text.clear();
  }
  if (myDisplay) myDisplay->set_active(false);
  if (UnlockInvitation* invitation = _Invitation.get()) invitation->ShowProgress(myProgress, false);
  if (hControl) hControl->ShowMainSC();
}

void UnlockGame::PlaySound(platform::AudioClip clip) {
  if (auto* player = object().get<platform::AudioSource>()) {
    player->set_clip(clip);
    player->play();
  }
}

}  // namespace velora
