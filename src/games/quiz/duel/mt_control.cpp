/*
 * Runs the duel as a loop of countdown, question, answer and score. Both players' ready flags
 * start `NextQuestion`, which sets a deadline; `update` counts down to it and asks the question
 * object to create a question. `LetShowTheQuestion` then fills both halves and opens answering.
 * The first accepted answer closes it again, and `ShowAndCheckScore` gives out the point and leads
 * to the next countdown or to the end. `canAnswer` is the gate that touches, keys and controller
 * buttons share, and one audio source plays both the songs and the effects.
 */
#include "games/quiz/duel/mt_control.hpp"

#include <algorithm>

#include "core/my_utils.hpp"
#include "core/sound_board.hpp"
#include "games/quiz/common/shown.hpp"
#include "games/quiz/duel/mt_play_ui.hpp"
#include "games/quiz/duel/mt_question.hpp"
#include "platform/input/input.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/theme.hpp"

namespace velora {
using platform::Sequence;

namespace {
constexpr float kScoreBarTime = 1.f;
// As long as the bar's growth, so the bar has its full second before the duel moves on.
constexpr double kAfterScore = 1.0;
}  // namespace

float MT_Control::score_step(float reference_height, float screen_width, float screen_height, float circle_width,
                             int points_to_win) {
  // Zero or negative divisors give a step of 0. For example, a reference height and screen height
  // of 1920, a width of 1000, a circle of 200 and 5 points give (1000 - 200) * 0.5 / 5 = 80 units
  // a point, so the winning bar is 400 long.
  if (screen_height <= 0 || points_to_win <= 0) return 0;
  return (reference_height * screen_width / screen_height - circle_width) * 0.5f / static_cast<float>(points_to_win);
}

void MT_Control::start() {
  // The game viewport is 9:16 in every window, so its pixels keep the canvas's
  // proportions; the bars stop at the screen's margins, not at its edges.
  const float circle = _WNCircle ? _WNCircle->size().x : 0.f;
  scStep = score_step(cvScaler.y, platform::kCanvasSize.x - 2 * platform::theme::kMargin, platform::kCanvasSize.y,
                      circle, thePointOfWinning);
  // Songs and effects need an audio source on this same object; without one the duel runs silent.
  mPlayer = object().get<platform::AudioSource>();
  _Score = {0, 0};
  if (MT_Question* q = qControl.get()) q->CallPrepare();
  set_shown(_Pregame, false);
  set_shown(_PlayUI, false);
  set_shown(_Over, false);
  ResetStats();
  CallThePregame();
}

void MT_Control::ResetStats() {
  countingToNextQuestion = false;
  for (int i = 0; i < 2; ++i) {
    _Score[static_cast<size_t>(i)] = 0;
    if (MT_PlayUI* ui = _UIManagers[static_cast<size_t>(i)].get()) {
      if (platform::Text* t = ui->sTxt.get()) t->text = composed_key("", 0);
      if (platform::RectTransform* bar = ui->_ScoreScale.get()) {
        // A size tween still running would stretch the bar again after the reset, so it is
        // cancelled before the width goes to 0.
        platform::tween::cancel(bar->object());
        bar->set_size({0, bar->size().y});
      }
    }
    set_shown(_Winner[static_cast<size_t>(i)], false);
  }
}

void MT_Control::CallThePregame() {
  for (size_t i = 0; i < 2; ++i) {
    uReady[i] = false;
    set_shown(_PNot[i], true);
    set_shown(_PReady[i], false);
  }
  set_shown(_Pregame, true);
}

void MT_Control::ClickPreReady(int pid) {
  if (pid < 0 || pid > 1) return;
  const size_t p = static_cast<size_t>(pid);
  // A second press takes the readiness back. The duel starts at the press that makes both flags
  // true, whichever player it comes from.
  uReady[p] = !uReady[p];
  set_shown(_PNot[p], !uReady[p]);
  set_shown(_PReady[p], uReady[p]);
  if (uReady[0] && uReady[1]) CallTheNextQuestion();
}

void MT_Control::CallTheNextQuestion() { run(NextQuestion()); }

Sequence MT_Control::NextQuestion() {
  set_shown(_Pregame, false);
  set_shown(_PlayUI, true);
  co_await platform::end_of_frame();
  // Shows the full delay, 3, at once. `update` then finds the same text and stays quiet until it
  // changes to 2, so the tick for 3 is the one played below.
  const std::string seconds = composed_key("", static_cast<int>(delayToNext));
  for (const auto& ref : _UIManagers) {
    MT_PlayUI* ui = ref.get();
    if (!ui) continue;
    set_shown(ui->_SongQuestion, false);
    set_shown(ui->_LossTurn, false);
    if (platform::Text* t = ui->nextCountdown.get()) t->text = seconds;
    set_shown(ui->_NextAlertGroup, true);
    ui->ResetBackColor();
  }
  velora::play_sound(engine(), Cue::Tick);
  canAnswer = false;
  // The deadline is on the engine's clock, so the countdown's length does not depend on the frame
  // rate.
  endOfCounter = engine().clock().time() + delayToNext;
  countingToNextQuestion = true;
}

void MT_Control::update() {
  if (countingToNextQuestion) {
    const double now = engine().clock().time();
    if (now < endOfCounter) {
      // Rounds up to the second being counted: 2.4 seconds left reads 3 and 0.2 reads 1. Inside
      // this branch time is left, so 0 is not shown.
      const std::string left = composed_key("", static_cast<int>(endOfCounter - now) + 1);
      bool ticked = false;
      for (const auto& ref : _UIManagers) {
        MT_PlayUI* ui = ref.get();
        // Skips a half that already reads this number. The flag then gives one tick per change,
        // although two labels are updated.
        if (!ui || !ui->nextCountdown || ui->nextCountdown->text == left) continue;
        ui->nextCountdown->text = left;
        ticked = true;
      }
      if (ticked) velora::play_sound(engine(), Cue::Tick);
    } else {
      // Cleared before the question is requested, so one countdown asks for one question.
      countingToNextQuestion = false;
      velora::play_sound(engine(), Cue::Go);
      for (const auto& ref : _UIManagers) {
        if (MT_PlayUI* ui = ref.get()) set_shown(ui->_NextAlertGroup, false);
      }
      if (MT_Question* q = qControl.get()) q->CallCreate();
    }
  }
  poll_answer_keys();
}

void MT_Control::poll_answer_keys() {
  auto& input = engine().system<platform::Input>();
  // During the match each player's controller answers; B must not quit it.
  if (_PlayUI && _PlayUI->active_in_hierarchy()) input.claim_play();
  // Comes after the claim above, which therefore also holds during the countdown and the pause
  // after an answer.
  if (!canAnswer) return;
  for (int player = 0; player < 2; ++player) {
    for (int option = 0; option < 4; ++option) {
      if (!input.key_pressed_this_frame(kAnswerKeys[static_cast<size_t>(player)][static_cast<size_t>(option)]))
        continue;
      AnUserAnswer(player, 1 - player, option);
      // One answer settles the round, so the remaining keys and the controller presses of this
      // frame are not looked at.
      return;
    }
  }
  for (const platform::PadPress& press : input.pad_presses()) {
    if (press.player < 0 || press.player > 1) continue;
    // A button's position in the table is its option number; buttons outside the table are
    // ignored.
    const auto option = std::find(kAnswerButtons.begin(), kAnswerButtons.end(), press.button);
    if (option == kAnswerButtons.end()) continue;
    AnUserAnswer(press.player, 1 - press.player, static_cast<int>(option - kAnswerButtons.begin()));
    return;
  }
}

// `theCRR` is the index of the right title in `theOptions`. Answer labels beyond the given options
// are blanked, so no title from the previous question stays on screen.
void MT_Control::LetShowTheQuestion(std::vector<std::string> theOptions, int theCRR, platform::AudioClip theMus) {
  _CurrentCorrectChoice = theCRR;
  if (platform::AudioSource* player = mPlayer.get()) {
    // The clip has to be set anew for each question because `play_sound` puts the effects on this
    // same source.
    player->set_clip(theMus);
    player->set_pitch(1.f);
  }
  // A missing clip still shows the question: the round goes on silent.
  for (const auto& ref : _UIManagers) {
    MT_PlayUI* ui = ref.get();
    if (!ui) continue;
    set_shown(ui->_SongQuestion, true);
    for (size_t i = 0; i < ui->_SAnswer.size(); ++i) {
      if (platform::Text* t = ui->_SAnswer[i].get()) t->text = i < theOptions.size() ? theOptions[i] : std::string();
    }
  }
  if (platform::AudioSource* player = mPlayer.get()) player->play();
  // Opened last, once the titles and the right choice belong to the new question.
  canAnswer = true;
}

void MT_Control::AnUserAnswer(int ansID, int otID, int uPick) {
  // The gate makes the first caller win: a later tap or key in the same round ends here. It also
  // drops input during the countdown.
  if (!canAnswer || ansID < 0 || ansID > 1 || otID < 0 || otID > 1) return;
  if (platform::AudioSource* player = mPlayer.get()) player->stop();
  canAnswer = false;
  const bool right = uPick == _CurrentCorrectChoice;
  if (MT_PlayUI* other = _UIManagers[static_cast<size_t>(otID)].get()) other->ShowTheOtherAnswered(right);
  if (MT_PlayUI* mine = _UIManagers[static_cast<size_t>(ansID)].get()) mine->ChangeAnAnswerColor(right, uPick);
  const platform::AudioClip sound = sFX[right ? 0 : 1];
  // A wrong pick scores for the opponent. If option 0 is right and player 1 picks 2, player 0 gets
  // the point.
  run(ShowAndCheckScore(right ? ansID : otID));
  play_sound(sound);
}

Sequence MT_Control::ShowAndCheckScore(int pID) {
  const size_t p = static_cast<size_t>(pID);
  const int score = ++_Score[p];
  if (MT_PlayUI* ui = _UIManagers[p].get()) {
    if (platform::RectTransform* bar = ui->_ScoreScale.get()) {
      // The target is the total width for the score, not an addition to the present one: with a
      // step of 80, score 3 means 240. The bar thus ends at the right length wherever it started.
      platform::tween::size(*bar, {scStep * static_cast<float>(score), bar->size_delta.y}, kScoreBarTime)
          .ease(platform::Ease::Linear);
    }
    if (platform::Text* t = ui->sTxt.get()) t->text = composed_key("", score);
  }
  co_await platform::wait(kAfterScore);
  // With five points to win, a score of 4 leads to another countdown and 5 ends the duel. `score`
  // is the value taken before the wait.
  if (score < thePointOfWinning) {
    CallTheNextQuestion();
  } else {
    TheGameOver(pID);
  }
}

void MT_Control::TheGameOver(int winONE) {
  set_shown(_Pregame, false);
  set_shown(_PlayUI, false);
  set_shown(_Over, false);
  // The winner's sign is switched on while the end panel is hidden, so the panel appears with the
  // result already in place.
  set_shown(_Winner[static_cast<size_t>(winONE)], true);
  set_shown(_Over, true);
  play_sound(sFX[2]);
}

void MT_Control::ClickRetry() {
  set_shown(_Pregame, false);
  set_shown(_PlayUI, false);
  set_shown(_Over, false);
  // Clears the scores, bars and winner signs, then goes straight to the countdown; the players do
  // not have to declare themselves ready again.
  ResetStats();
  CallTheNextQuestion();
}

void MT_Control::ClickQuit() { MyUtils::toHome(); }

// Replaces whatever clip the shared source holds, so a song must be finished with before an effect
// is played.
void MT_Control::play_sound(platform::AudioClip clip) {
  if (platform::AudioSource* player = mPlayer.get()) {
    player->set_clip(clip);
    player->play();
  }
}

}  // namespace velora
