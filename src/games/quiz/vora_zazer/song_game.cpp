/*
 * Runs a game through three panels: pre-game card, play area and results. ClickPlay resets the
 * score, starts the quiz and then the countdown; after that messages drive it, "UserAnswer"
 * leading to the next question and "onTimeUp" to the end. Both continue in sequences, so the waits
 * do not hold up the caller.
 */
#include "games/quiz/vora_zazer/song_game.hpp"

#include "games/quiz/vora_zazer/song_quiz.hpp"
#include "hub/end_game.hpp"

namespace velora {

SongGame::SongGame() {
  on("UserAnswer", [this](int corrct) { UserAnswer(corrct != 0); });
  on("onTimeUp", [this] { onTimeUp(); });
}

void SongGame::hide_panels() {
  for (auto* panel : {_Pregame.get(), _PlayUI.get(), _Over.get()}) {
    if (panel) panel->set_active(false);
  }
}

void SongGame::start() {
  hide_panels();
  if (_Pregame) _Pregame->set_active(true);
}

void SongGame::ClickPlay() {
  hide_panels();
  if (ScoreCombo* combo = _Combo.get()) {
    combo->theScore = 0;
    combo->pointBase = 1;
    if (combo->txtScore) combo->txtScore->text = "score: 0";  // a replay starts from a clean slate
  }
  if (SongQuiz* quiz = qManager.get()) {
    // MakeAQuestion returns at once while this is false, so it is set first.
    quiz->wePlaying = true;
    quiz->MakeAQuestion();
  }
  if (_PlayUI) _PlayUI->set_active(true);
  if (_Timer) _Timer->StartCountDown(tForThisQuiz);
}

void SongGame::UserAnswer(bool corrct) { run(NextQuestion(corrct)); }

platform::Sequence SongGame::NextQuestion(bool corrct) {
  if (_Combo) _Combo->onAnswer(corrct);
  co_await platform::wait(kNextDelay);
  if (qManager) qManager->MakeAQuestion();
}

void SongGame::onTimeUp() { run(EndTheGame()); }

platform::Sequence SongGame::EndTheGame() {
  if (SongQuiz* quiz = qManager.get()) {
    // A NextQuestion still in its 0.4 s wait then gets no new song from MakeAQuestion.
    quiz->wePlaying = false;
    if (quiz->mPlayer) quiz->mPlayer->stop();
  }
  hide_panels();
  co_await platform::wait(kOverDelay);
  if (_Over) {
    if (auto* results = _Over->get<EndGame>()) results->showTheOver(_Combo ? _Combo->theScore : 0);
    _Over->set_active(true);
  }
}

}  // namespace velora
