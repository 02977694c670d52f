/*
 * Runs a question from song choice to verdict. callSetUp has to come first, since it fills the
 * titles and the song order; then callPrepNext loads a clip and its options, callShowListen opens
 * the listening panel, and callToPlay starts clip and clock. From there update counts down and
 * hands over to EndListening, which brings up the options for userPick to judge. The clip and the
 * answer sounds take turns on one audio source.
 */
#include "games/quiz/vadez_ez_evav/wh_lib.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/answer_face.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "core/randomize_global.hpp"
#include "games/quiz/common/shown.hpp"
#include "games/quiz/common/title_options.hpp"
#include "games/quiz/vadez_ez_evav/wh_control.hpp"

namespace velora {
namespace theme = platform::theme;
using platform::Sequence;
using platform::wait;

namespace {
// Pads with zeros on the left: 53 with min_digits 3 gives "053".
void append_int(std::string& out, long long value, int min_digits = 1) {
  char digits[24];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  for (int n = static_cast<int>(end - digits); n < min_digits; ++n) out += '0';
  out.append(digits, end);
}
}  // namespace

// 4.053 s becomes 4053 ms, split into 4 and 53. Rounding goes to whole microseconds, so
// 2.0009999999 reads "2.001", while floor cuts real fractions of a millisecond: 2.0019 reads
// "2.001" too.
std::string countdown_text(double seconds_left) {
  // The clock is a sum of frame steps that are not exact in binary: a time
  // a few nanoseconds short of a whole millisecond is that millisecond.
  const double r = std::round(seconds_left * 1e6) / 1e3;
  const double s = std::floor(r / 1000.0);
  const double ms = std::floor(r - s * 1000.0);
  std::string out;
  append_int(out, static_cast<long long>(s));
  out += '.';
  append_int(out, static_cast<long long>(ms), 3);
  return out;
}

std::string seconds_text(float seconds) {
  char digits[32];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, seconds);
  return std::string(digits, end);
}

platform::AudioSource* WHLib::player() const { return object().get<platform::AudioSource>(); }

void WHLib::callSetUp() {
  libNames.assign(MyCommon::SongList.begin(), MyCommon::SongList.end());
  rdArray = RandomizeGlobal::CreatAnSimpleIntArray(static_cast<int>(libNames.size()));
  RandomizeGlobal::ShuffleInt(rdArray);
  qCount = 0;
}

void WHLib::callPrepNext() {
  set_shown(_Verdict, false);
  if (rdArray.empty()) return;
  // Past the last song the same order starts again, without a new shuffle.
  if (qCount >= static_cast<int>(rdArray.size())) qCount = 0;
  const int song = rdArray[static_cast<size_t>(qCount)];
  if (platform::AudioSource* source = player()) source->set_clip(MyUtils::ASongFromResource(song));
  const TitleQuestion q = make_title_question(libNames, song, static_cast<int>(answerTXT.size()));
  correctChoice = q.correct;
  // With fewer options than labels the spare labels are blanked, so none keeps a title from the
  // question before.
  for (size_t i = 0; i < answerTXT.size(); ++i) {
    if (platform::Text* label = answerTXT[i].get()) label->text = i < q.options.size() ? q.options[i] : std::string();
  }
}

void WHLib::callShowListen(float seconds) {
  playTime = seconds;
  const std::string shown = seconds_text(seconds);
  if (platform::Text* prep = txtPrepListen.get()) {
    prep->text = "You have " + shown + " seconds to listen.\nBe ready";
  }
  set_shown(_PLButton, true);
  if (platform::Text* left = countdown.get()) {
    left->text = shown + ".000";
    left->object().set_active(false);
  }
  set_shown(_Listenning, true);
  set_shown(_Answers, false);
}

void WHLib::callToPlay() {
  // The end is fixed once as a time on the engine clock; update just compares against it.
  endTimePlay = engine().clock().time() + playTime;
  set_shown(_PLButton, false);
  set_shown(countdown, true);
  if (platform::AudioSource* source = player()) {
    source->set_position(0);
    source->set_pitch(1.f);
    source->play();
  }
  mPlaying = true;
}

void WHLib::update() {
  if (!mPlaying) return;
  const double now = engine().clock().time();
  if (now <= endTimePlay) {
    if (platform::Text* left = countdown.get()) left->text = countdown_text(endTimePlay - now);
    return;
  }
  // Cleared before the sequence starts, so later frames return at once and EndListening runs once
  // per listening.
  mPlaying = false;
  if (platform::Text* left = countdown.get()) left->text = "0";
  run(EndListening());
}

// With 5 seconds won, the clip stops at about 5.4 s and the options appear at about 5.7 s.
Sequence WHLib::EndListening() {
  co_await wait(kPlayAfterZero);
  if (platform::AudioSource* source = player()) source->stop();
  co_await wait(kOptionsAfterStop);
  set_shown(_Listenning, false);
  set_shown(_Answers, true);
}

// The verdict takes the song's title from its option label, so it has to be written before
// callPrepNext relabels the options. qCount moves on only here: preparing twice without a pick
// asks the same song again.
void WHLib::userPick(int up) {
  const bool right = up == correctChoice;
  platform::AudioSource* source = player();
  if (source) source->set_clip(soundFX[right ? 0 : 1]);
  if (WHControl* control = wControl.get()) control->procesAnswer(right);
  if (source) source->play();
  set_shown(_Answers, false);
  if (platform::Text* said = verdictTxt.get()) {
    const platform::Text* title = answerTXT[static_cast<size_t>(std::clamp(correctChoice, 0, 4))].get();
    said->text = right ? std::string("Right!") : "It was\n" + (title ? title->text : std::string());
  }
  // The verdict card takes the answer's colour (its words and mark follow).
  if (platform::Object* card = _Verdict.get()) {
    if (auto* face = card->get<platform::Image>()) face->color = right ? answer_look::kRight : answer_look::kWrong;
  }
  set_shown(_Verdict, true);
  ++qCount;
}

}  // namespace velora
