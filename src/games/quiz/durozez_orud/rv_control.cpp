/*
 * Plays the rounds of the backwards-song game as coroutines. start asks the song library to
 * prepare, and the library answers through PreloadComplete, which opens the pre-game card. A round
 * runs from its banner to callAQuestion, gets its choices back in receiveQuestion and waits for
 * userAnswer, whose sequence ends with the verdict and the Next button. ClickNext reads that
 * verdict to start another round or end the game. canPick gates the options, and a play clock that
 * leaves out paused time drives the waits within a round.
 */
#include "games/quiz/durozez_orud/rv_control.hpp"

#include "core/my_utils.hpp"
#include "games/quiz/common/shown.hpp"
#include "games/quiz/durozez_orud/rv_song_lib.hpp"
#include "hub/end_game.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora {
using platform::Sequence;
using platform::wait;

namespace {
constexpr float kTypeRound = 0.6f;
constexpr float kSlideTime = 0.4f;
constexpr double kBeforeResults = 0.5;

void set_box_color(const platform::Ref<platform::Object>& box, platform::Color color) {
  if (platform::Object* o = box.get()) {
    if (auto* img = o->get<platform::Image>()) img->color = color;
  }
}
}  // namespace

// The panels are hidden before callPrepare because that call runs PreloadComplete before it
// returns; hiding them afterwards would take the pre-game card away again.
void RVControl::start() {
  mPlayer = object().get<platform::AudioSource>();
  set_shown(_Pregame, false);
  set_shown(_PlayUI, false);
  set_shown(_PauseScreen, false);
  if (RVSongLib* lib = sLib.get()) lib->callPrepare();
}

void RVControl::PreloadComplete() {
  round = 1;
  canPick = false;
  set_shown(_Over, false);
  set_shown(_Pregame, true);
}

void RVControl::CallANewRound() { run(RoundSequence()); }

Sequence RVControl::RoundSequence() {
  set_shown(_Pregame, false);
  set_shown(_AnswerContainer, false);
  set_shown(_ChosenOBJ, false);
  set_shown(_PlayUI, true);
  canPick = false;
  set_shown(_ICReverse, false);
  set_shown(_ICNormal, false);
  if (platform::Text* banner = _RoundTxt.get()) {
    banner->text.clear();
    banner->object().set_active(true);
    platform::tween::type_text(*banner, composed_key("round ", round), kTypeRound).ease(platform::Ease::Linear);
  }
  co_await PlayTime(kBannerTime);
  // The banner and the playback icons share one place on the screen, so the banner goes before the
  // icon comes.
  set_shown(_RoundTxt, false);
  set_shown(_ICReverse, true);
  if (RVSongLib* lib = sLib.get()) lib->callAQuestion(static_cast<int>(answer.size()));
}

// Labels without a matching choice are blanked, so no title of an earlier round stays on a button.
void RVControl::receiveQuestion(std::vector<std::string> choices, int correct, platform::AudioClip theSong) {
  for (size_t i = 0; i < sNames.size(); ++i) {
    if (platform::Text* label = sNames[i].get()) label->text = i < choices.size() ? choices[i] : std::string();
  }
  theCORRECT = correct;
  if (platform::AudioSource* player = mPlayer.get()) {
    player->set_clip(theSong);
    // set_position clamps to the clip's length: a short clip plays back from its end.
    player->set_position(kReverseFrom);
    player->set_pitch(-1.f);
    player->play();
  }
  canPick = true;
  set_shown(_AnswerContainer, true);
}

// pick indexes both answer and sNames, so the two lists must have the same length.
void RVControl::userAnswer(int pick) {
  if (!canPick || pick < 0 || pick >= static_cast<int>(answer.size())) return;
  if (platform::AudioSource* player = mPlayer.get()) player->stop();
  run(AnswerSequence(pick));
}

Sequence RVControl::AnswerSequence(int pick) {
  if (platform::Text* verdict = _ChosenTxt.get()) verdict->text.clear();
  if (platform::Text* picked = _PickedName.get()) {
    const platform::Text* label = sNames[static_cast<size_t>(pick)].get();
    picked->text = label ? label->text : std::string();
  }
  set_box_color(_ChosenOBJ, aColor[0]);
  platform::RectTransform* box = _ChosenOBJ ? _ChosenOBJ->get<platform::RectTransform>() : nullptr;
  if (box) {
    const platform::Object* option = answer[static_cast<size_t>(pick)].get();
    const auto* rect = option ? option->get<platform::RectTransform>() : nullptr;
    // An option without a rect counts as y = 0, which puts the box at -180, where the slide ends
    // anyway.
    const float y = rect ? rect->anchored_position.y : 0.f;
    box->anchored_position = {0, y - kChosenOffset};
  }
  set_shown(_ChosenOBJ, true);
  set_shown(_NextBTN, false);
  set_shown(_AnswerContainer, false);
  co_await PlayTime(kBeforeSlide);

  if (_ChosenOBJ) {
    if (auto* rect = _ChosenOBJ->get<platform::RectTransform>()) {
      platform::tween::move_anchored(*rect, {0, -kChosenOffset}, kSlideTime);
    }
  }
  // This 0.6 s wait outlasts the 0.4 s slide, so the box has come to rest before the clip plays
  // forwards.
  co_await PlayTime(kBeforeForward);

  if (platform::AudioSource* player = mPlayer.get()) {
    player->set_position(0);
    player->set_pitch(1.f);
    player->play();
  }
  set_shown(_ICReverse, false);
  set_shown(_ICNormal, true);
  co_await PlayTime(kBeforeVerdict);

  // Set before the Next button appears, so ClickNext sees the result of this pick and not that of
  // the round before.
  wtResult = pick == theCORRECT;
  set_box_color(_ChosenOBJ, aColor[wtResult ? 1 : 2]);
  if (platform::Text* verdict = _ChosenTxt.get()) verdict->text = wtResult ? "correct" : "wrong";
  set_shown(_NextBTN, true);
}

void RVControl::ClickNext() {
  if (platform::AudioSource* player = mPlayer.get()) player->stop();
  if (wtResult) {
    ++round;
    CallANewRound();
  } else {
    run(GameOverSequence());
  }
}

// Time in a round stands still while the game is paused, so nothing of a
// round (a clip, the verdict) starts behind the pause card.
Sequence RVControl::PlayTime(double seconds) {
  // With the play clock at 10 s, a wait of 1.2 s is due at 11.2 s however long a pause lasts.
  // paused_ is tested as well because paused_for_ catches up only when update runs.
  const double due = play_clock() + seconds;
  co_await platform::until([this, due] { return !paused_ && play_clock() >= due; });
}

double RVControl::play_clock() const { return engine().clock().time() - paused_for_; }

void RVControl::update() {
  if (paused_) paused_for_ += engine().clock().delta();
}

Sequence RVControl::GameOverSequence() {
  if (platform::AudioSource* player = mPlayer.get()) player->stop();
  canPick = false;
  set_shown(_PlayUI, false);
  co_await wait(kBeforeResults);
  if (platform::Object* over = _Over.get()) {
    // round rises only after a right answer, so a mistake in round 4 scores 3.
    if (auto* results = over->get<EndGame>()) results->showTheOver(round - 1);
    over->set_active(true);
  }
}

// Both resume flags are read before playback and canPick change. A second call before clickResume
// would save canPick as false and leave the options closed.
void RVControl::clickPause() {
  platform::AudioSource* player = mPlayer.get();
  resume_playback_ = player && player->is_playing();
  if (player) player->pause();
  resume_pick_ = canPick;
  paused_ = true;
  canPick = false;
  set_shown(_PlayUI, false);
  set_shown(_PauseScreen, true);
}

void RVControl::clickResume() {
  set_shown(_PauseScreen, false);
  // Only a clip that the pause interrupted plays on; a stopped one stays silent.
  if (platform::AudioSource* player = mPlayer.get(); player && resume_playback_) player->play();
  set_shown(_PlayUI, true);
  canPick = resume_pick_;
  paused_ = false;
}

}  // namespace velora
