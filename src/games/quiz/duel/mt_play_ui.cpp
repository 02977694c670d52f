/*
 * Forwards a half's picks to the shared MT_Control with both players' ids, and changes that half's
 * colours and overlay; each reference is tested before use, so an unset one is skipped.
 */
#include "games/quiz/duel/mt_play_ui.hpp"

#include "core/answer_face.hpp"
#include "games/quiz/duel/mt_control.hpp"

namespace velora {

void MT_PlayUI::UserAnswer(int theID) {
  if (MT_Control* control = mControl.get()) control->AnUserAnswer(myID, otID, theID);
}

void MT_PlayUI::ChangeAnAnswerColor(bool itCorrect, int itID) {
  // An index outside 0 to 3 changes nothing.
  if (itID < 0 || itID >= static_cast<int>(_SAns.size())) return;
  if (platform::Image* back = _SAns[static_cast<size_t>(itID)].get()) back->color = _ANsColor[itCorrect ? 1 : 2];
}

void MT_PlayUI::ShowTheOtherAnswered(bool theyWereRight) {
  if (platform::Image* pill = _LossPill.get())
    pill->color = theyWereRight ? platform::theme::kInk : answer_look::kRight;
  if (platform::Text* words = _LossWords.get()) {
    words->text = theyWereRight ? "Too slow!" : "+1 point! They picked wrong";
  }
  if (platform::Object* overlay = _LossTurn.get()) overlay->set_active(true);
}

// Restores only the button colours; the overlay from ShowTheOtherAnswered stays as it is.
void MT_PlayUI::ResetBackColor() {
  for (const auto& option : _SAns) {
    if (platform::Image* back = option.get()) back->color = _ANsColor[0];
  }
}

}  // namespace velora
