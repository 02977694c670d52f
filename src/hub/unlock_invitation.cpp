/*
 * Writes the invitation card's texts and plays the celebration. At start the card reads the same
 * saved count as the quiz, and from then on the quiz passes its progress in through ShowProgress.
 */
#include "hub/unlock_invitation.hpp"

#include "core/my_utils.hpp"
#include "core/sound_board.hpp"
#include "hub/unlock_game.hpp"
#include "platform/engine/object.hpp"
#include "platform/tween/dialog_motion.hpp"

namespace velora {

void UnlockInvitation::start() { ShowProgress(MyUtils::GetSaveInt(UnlockGame::_KeyForProgress, 0), false); }

// Heading and body are each optional. A count of 0 gives texts without a tally, so "0 / 10" is not
// shown.
void UnlockInvitation::ShowProgress(int answered, bool lastWasWrong) {
  const std::string kept = composed_key("", answered) + " / " + composed_key("", UnlockGame::kQuestions);
  if (platform::Text* h = heading.get()) h->text = answered > 0 ? "Entrance quiz \u00B7 " + kept : "Entrance quiz";
  platform::Text* b = body.get();
  if (!b) return;
  if (lastWasWrong) {
    b->text = answered > 0 ? "That answer was wrong. Your " + kept + " are kept: try again!"
                           : "That answer was wrong. Try again!";
  } else if (answered > 0) {
    b->text = "Your " + kept + " are kept: carry on where you stopped.";
  } else {
    b->text = "Answer 10 questions about Velora to unlock every game.";
  }
}

void UnlockInvitation::Celebrate() {
  if (!celebration) return;
  run(CelebrateForAWhile());
}

platform::Sequence UnlockInvitation::CelebrateForAWhile() {
  platform::Object* shown = celebration.get();
  shown->set_active(true);
  if (platform::Object* card = shown->find_child("Card")) platform::ui::pop_in(*shown, *card);
  play_sound(engine(), Cue::Win);
  if (Confetti* paper = confetti.get()) paper->burst();
  co_await platform::wait(kCelebrationSeconds);
  // Looked up again after the wait, since the object may have been destroyed in the meantime and
  // the earlier pointer would dangle.
  if (platform::Object* still = celebration.get()) still->set_active(false);
}

}  // namespace velora
