/*
 * Runs a song from loading to the end card. LetsPlayThisSong resets the state and starts the load,
 * which checks the file, reads the beats and hands them to the builder; play itself begins in
 * ThePreloadDone. From then on update plays the key taps, advances the song clock and places the
 * camera, until _EndTime starts the ending. Catchers report back through ASuccesTap and MissATap.
 * songTime_ and songTimeAt_ are a pair that must be set together, as tap judging extrapolates from
 * both.
 */
#include "games/beat/ftb_play.hpp"

#include <algorithm>
#include <filesystem>

#include <spdlog/spdlog.h>

#include "ads/ads_network.hpp"
#include "core/my_utils.hpp"
#include "core/sound_board.hpp"
#include "games/beat/beat_file.hpp"
#include "games/beat/ftb_build.hpp"
#include "games/beat/ftb_catcher.hpp"
#include "games/beat/ftb_control.hpp"
#include "games/beat/ftb_scoring.hpp"
#include "hub/ftb_calibration.hpp"
#include "hub/results_celebration.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/audio/null_audio_device.hpp"
#include "platform/input/input.hpp"
#include "platform/services/alerts.hpp"
#include "platform/store/store.hpp"
#include "platform/time/frame_log.hpp"
#include "platform/tween/tween.hpp"
#include "platform/world/transform.hpp"

namespace velora {
using platform::Object;

namespace {
void show(const platform::Ref<Object>& o, bool shown) {
  if (Object* p = o.get()) p->set_active(shown);
}
}  // namespace

void FTBPlay::start() {
  if (!sPlayer) sPlayer = object().get<platform::AudioSource>();
  tapClock_ = TapClock(engine().headless());
}

// Moves an input event's time onto the unscaled clock, given the last song clock update and the
// present moment.
double FTBPlay::TapTime(double eventTime) {
  return tapClock_.to_unscaled(eventTime, songTimeAt_, engine().clock().unscaled_time());
}

void FTBPlay::LetsPlayThisSong(int sid, std::string sPath, std::string sName) {
  // Comes first, so that a load, banner or ending of the previous song cannot carry on into this
  // one.
  StopThePlay();
  thePlayingSongID = sid;
  theNameOfTheSong = std::move(sName);
  thePathOfSong = std::move(sPath);
  theSCORE = 0;
  rowTap = 0;
  musicStarted_ = false;
  // At minus the delay the camera height is 3 × (-3 + 3) = 0, the start of the climb.
  songTime_ = -theDelayToStart;
  songTimeAt_ = engine().clock().unscaled_time();
  PlaceTheCamera();
  // Forgets orbs still tracked from the last round, so a first tap cannot score one of them.
  for (const auto& catcher : _TheCatchers) {
    if (catcher) {
      catcher->IHaveFriend = false;
      catcher->currentORB.reset();
    }
  }
  HideThePlay();
  loading_ = run(LoadTheSong());
}

platform::Sequence FTBPlay::LoadTheSong() {
  show(_PlayUI, true);
  show(_Loading, true);
  // Lets the loading panel be drawn before the work begins.
  co_await platform::end_of_frame();
  fileCheck_.start(thePathOfSong);
  co_await platform::until([this] { return fileCheck_.done(); });
  if (!fileCheck_.ok()) {
    spdlog::warn("song file {} cannot be played: {}", thePathOfSong, fileCheck_.error());
    std::error_code ignored;
    std::filesystem::remove(thePathOfSong, ignored);
    GiveUpTheSong("This song cannot be played. Please download it again.");
    co_return;
  }
  if (sPlayer)
    sPlayer->set_clip(engine().system<platform::AudioSystem>().open_file(thePathOfSong, fileCheck_.header()));
  // The beats are packaged with the game, so without them the song is given up but its downloaded
  // file is kept.
  std::optional<std::string> beats = engine().resources().text(BeatFileResource(thePlayingSongID));
  if (!beats) {
    GiveUpTheSong("The beats of this song are missing.");
    co_return;
  }
  theTimingNode = ParseBeatFile(*beats);
  if (bControl) bControl->PrepareTheSong(theTimingNode);
}

void FTBPlay::GiveUpTheSong(std::string message) {
  show(_Loading, false);
  // The alert can outlive this component, so its callback goes through a Ref. OK leads back to the
  // song list.
  engine().system<platform::Alerts>().show("Error", std::move(message), {"OK"},
                                           [self = platform::Ref<FTBPlay>(this)](int) {
                                             if (FTBPlay* play = self.get()) play->ClickQuit();
                                           });
}

// Starts the round once the orbs are laid out. The clocks are set before the sequences run,
// because the lead-in, the banner and the end time all count from this moment.
void FTBPlay::ThePreloadDone() {
  theSCORE = 0;
  rowTap = 0;
  if (tapQuality) tapQuality->text.clear();
  if (comboTxt) comboTxt->text.clear();
  if (_ProSlide) _ProSlide->set_value(0);
  ShowTheRunningScore();
  show(_Loading, false);
  show(_TheGUI, true);
  show(_Gears, true);
  show(_PlayOBJs, true);
  const platform::FrameClock& clock = engine().clock();
  leadInStart_ = clock.time();
  musicStarted_ = false;
  songTime_ = -theDelayToStart;
  songTimeAt_ = clock.unscaled_time();
  PlaceTheCamera();
  tapClock_.reset();
  // The offset is saved in whole milliseconds: 80 becomes 0.08 s. It is read at each start, so a
  // new calibration holds from the next round.
  heardLater_ = MyUtils::GetSaveInt(FTBCalibration::_KOffset, 0) / 1000.0;
  music_ = run(StartTheMusic());
  banner_ = run(ShowTheTitle());
  _EndTime = clock.time() + PlayLength();
  wePlaying = true;
}

// Lead-in, music and one second of rest: a 60 s song plays for 64 s. Without a player it is 4 s,
// so the progress division in update never meets a zero with the default delay.
double FTBPlay::PlayLength() const { return (sPlayer ? sPlayer->length() : 0.0) + theDelayToStart + 1.0; }

platform::Sequence FTBPlay::StartTheMusic() {
  co_await platform::wait(theDelayToStart);
  if (sPlayer) {
    sPlayer->set_position(0);
    sPlayer->play();
  }
  // Set even without a player; the song clock then runs on by the frame time.
  musicStarted_ = true;
}

// The banner takes 0.4 + 0.8 + 0.5 = 1.7 s, so it is gone before the music starts after 3 s. Its
// start values are set anew each time, since the last showing left it faded and moved.
platform::Sequence FTBPlay::ShowTheTitle() {
  if (_PPLine) _PPLine->size_delta.x = 160;
  if (_PPSong) _PPSong->text = theNameOfTheSong;
  auto* song = _PPSong ? _PPSong->object().get<platform::RectTransform>() : nullptr;
  auto* singer = _PPSinger ? _PPSinger->get<platform::RectTransform>() : nullptr;
  if (song) song->anchored_position = {0, -30};
  if (singer) singer->anchored_position = {0, 30};
  if (_PrePlay) {
    _PrePlay->alpha = 1;
    _PrePlay->object().set_active(true);
  }
  if (_PPLine) platform::tween::size(*_PPLine, {240, 1}, 1.5f);
  co_await platform::wait(0.4);
  if (song) platform::tween::move_anchored(*song, {0, 0}, 0.8f);
  if (singer) platform::tween::move_anchored(*singer, {0, 0}, 0.8f);
  co_await platform::wait(0.8);
  if (_PrePlay) platform::tween::fade(*_PrePlay, 0, 0.5f);
  co_await platform::wait(0.5);
  if (_PrePlay) _PrePlay->object().set_active(false);
}

void FTBPlay::update() {
  if (!wePlaying) return;
  const platform::FrameClock& clock = engine().clock();
  if (clock.time() >= _EndTime) {
    // Cleared before the ending runs, so the next frame cannot start a second one.
    wePlaying = false;
    ending_ = run(EndTheSong());
    return;
  }
  PlayThePadsFromKeysAndControllers();
  AdvanceSongClock();
  PlaceTheCamera();
  // The share of play that has passed: with 16 s left of 64 it is 1 - 0.25 = 0.75.
  if (_ProSlide) _ProSlide->set_value(static_cast<float>(1 - (_EndTime - clock.time()) / PlayLength()));
}

void FTBPlay::PlayThePadsFromKeysAndControllers() {
  auto& input = engine().system<platform::Input>();
  input.claim_play();
  platform::lane_taps(input, laneTaps_);
  // A tap on a lane without a catcher is dropped. The others take the same path as a touch on the
  // pad, with the time of their input event.
  for (const platform::LaneTap& tap : laneTaps_) {
    const auto lane = static_cast<size_t>(tap.lane);
    if (lane >= _TheCatchers.size()) continue;
    if (FTBCatcher* catcher = _TheCatchers[lane].get()) catcher->TapOnMe(tap.time);
  }
}

// Picks the source of the song time for this frame. The frame-time step set first holds when the
// music has started but the player is not playing, as after its end.
void FTBPlay::AdvanceSongClock() {
  const platform::FrameClock& clock = engine().clock();
  double now = songTime_ + clock.delta();
  if (clock.time_scale() == 0) {
    // Paused behind the focus card: the music fades out and is played again
    // from where the pause began, so the orbs wait there too.
    now = songTime_;
  } else if (!musicStarted_) {
    // Measured from the start and not summed up frame by frame, so rounding does not build up and
    // the lead-in ends at 0.
    now = clock.time() - leadInStart_ - theDelayToStart;
  } else if (sPlayer && sPlayer->is_playing()) {
    now = sPlayer->song_time() - heardLater_;
    // The null device reports what it mixed for the last frame; this frame
    // is mixed when it is drawn.
    auto& audio = engine().system<platform::AudioSystem>();
    if (dynamic_cast<platform::NullAudioDevice*>(&audio.device())) now += clock.unscaled_delta();
  }
  // The clock must not run back. With an offset of 0.08 s the music's first reading is -0.08 after
  // a lead-in that reached 0, so the clock waits until the music has caught up.
  songTime_ = std::max(songTime_, now);
  songTimeAt_ = clock.unscaled_time();
  platform::frame_log::record("song", songTime_);
}

// Height follows from the song time alone, so a slow frame makes a larger step but no drift. At
// song time 2 the camera is at 3 × (2 + 3) = 15.
void FTBPlay::PlaceTheCamera() {
  const float height = static_cast<float>(_MoveSpeed * (songTime_ + theDelayToStart));
  if (auto* cam = _CAM ? _CAM->get<platform::Transform>() : nullptr) cam->set_position({0, height, kCameraZ});
  if (auto* rig = _CatcherRig ? _CatcherRig->get<platform::Transform>() : nullptr) rig->set_position({0, height, 0});
}

// The same formula as PlaceTheCamera plus _StartY, so the two must change together. At song time 2
// the catchers are at 15 - 3 = 12.
float FTBPlay::CatcherHeightAt(double unscaledTime) const {
  return static_cast<float>(_MoveSpeed * (SongTimeAt(unscaledTime) + theDelayToStart) + _StartY);
}

void FTBPlay::ShowTapQuality(std::string_view quality) {
  platform::Text* word = tapQuality.get();
  if (!word) return;
  // A MISS counts as a repeat while the earlier one is still visible. It then restarts the hold
  // and fade, without the sound or the pop.
  const bool repeat = quality == "MISS" && word->text == quality && word->color.a > 0.05f;
  word->text = quality;
  if (quality == "MISS" && !repeat) play_sound(engine(), Cue::Miss);
  // The old fade must go before the alpha is set, or it would go on dimming the new word.
  platform::tween::cancel(word->object());
  word->color.a = 1;
  platform::tween::fade(*word, 0, kWordFade).delay(kWordHold);
  if (auto* rect = word->object().get<platform::RectTransform>(); rect && !repeat) {
    rect->scale = {1.35f, 1.35f, 1};
    platform::tween::scale(*rect, {1, 1, 1}, 0.15f).ease(platform::Ease::OutBack);
  }
}

// The row grows first, so this tap already earns the multiplier it reaches.
void FTBPlay::ASuccesTap(int tapScore) {
  ++rowTap;
  const int multiplier = MultiplierOfRow(rowTap);
  if (comboTxt) comboTxt->text = composed_key("", multiplier) + "x";
  theSCORE += tapScore * multiplier;
  ShowTheRunningScore();
}

// Calling this twice for one orb does no harm to the score, as it resets the row and takes no
// points away.
void FTBPlay::MissATap() {
  rowTap = 0;
  if (comboTxt) comboTxt->text.clear();
  ShowTapQuality("MISS");
  ShowTheRunningScore();
}

void FTBPlay::ShowTheRunningScore() {
  platform::Text* shown = _RunningScore.get();
  if (!shown) return;
  const int multiplier = MultiplierOfRow(rowTap);
  shown->text = composed_key("", theSCORE);
  if (multiplier > 1) shown->text += composed_key(" \u00D7", multiplier);
}

platform::Sequence FTBPlay::EndTheSong() {
  show(_TheGUI, false);
  show(_Gears, false);
  if (sPlayer) sPlayer->stop();
  co_await platform::wait(0.6);
  if (AdsNetwork* ads = fControl ? fControl->_ADS.get() : nullptr) ads->callShowAd(0.4f);
  // Filled as it shows, in the same frame, so its opening knows what to celebrate.
  ShowTheEnd();
  show(_Over, true);
}

// The saved best is read before it is overwritten. With a best of 120, a score of 150 is shown as
// the new best and saved; 120 or less shows both lines. A score of 0 is not saved, even as a first
// result.
void FTBPlay::ShowTheEnd() {
  const std::string key = composed_key(_KBestPrefix, thePlayingSongID);
  platform::Store& store = engine().store();
  const bool hasBest = store.has(key);
  const int best = store.get_int(key, 0);
  const bool newBest = theSCORE > 0 && (!hasBest || theSCORE > best);
  if (bScore) bScore->text = hasBest && !newBest ? composed_key("BEST SCORE: ", best) : "";
  if (cScore) {
    if (theSCORE <= 0) cScore->text = "NO SCORE";
    else if (newBest) cScore->text = composed_key("BEST SCORE: ", theSCORE);
    else cScore->text = composed_key("SCORE: ", theSCORE);
  }
  if (newBest) MyUtils::UpdateSaveInt(key, theSCORE);
  // Must follow the texts, because it looks at whether the best line is empty.
  PlaceTheScoreLines();
  if (ResultsCelebration* party = _EndParty.get(); party && theSCORE > 0) party->celebrate(0, newBest);
}

// Without a best line the score line moves down into the middle of both
// lines' place, so the card shows no empty line.
void FTBPlay::PlaceTheScoreLines() {
  auto* score = cScore ? cScore->object().get<platform::RectTransform>() : nullptr;
  const auto* best = bScore ? bScore->object().get<platform::RectTransform>() : nullptr;
  if (!score || !best) return;
  // The layout's height is remembered once; taking it from the moved line would shift the score
  // further on each replay. With lines at 40 and -40, a lone score stands at 0.
  if (!scoreLineY_) scoreLineY_ = score->anchored_position.y;
  score->anchored_position.y = bScore->text.empty() ? (*scoreLineY_ + best->anchored_position.y) / 2 : *scoreLineY_;
}

// Stops the music and all four sequences, and clears their ids so that a later call does not stop
// them again.
void FTBPlay::StopThePlay() {
  wePlaying = false;
  musicStarted_ = false;
  if (sPlayer) sPlayer->stop();
  for (platform::SequenceId* id : {&loading_, &music_, &banner_, &ending_}) {
    if (*id) stop(*id);
    *id = {};
  }
}

void FTBPlay::HideThePlay() {
  for (const auto* panel : {&_PlayUI, &_Loading, &_TheGUI, &_Over, &_PlayOBJs}) show(*panel, false);
}

void FTBPlay::ClickQuit() {
  // Stopping comes before hiding, so that no sequence still running can show a panel again.
  StopThePlay();
  HideThePlay();
  if (fControl) fControl->ClickShowCollection();
}

// The strings are passed by value, so the copies survive while LetsPlayThisSong writes the same
// fields. A replay goes through the whole load again, file check included.
void FTBPlay::ClickReplayGame() { LetsPlayThisSong(thePlayingSongID, thePathOfSong, theNameOfTheSong); }

}  // namespace velora
