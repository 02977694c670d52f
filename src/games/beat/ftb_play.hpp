// FTBPlay: the play loop of Zivo Ruv Aved (game 11). It loads a downloaded
// song and its beat file, has the orbs laid out, shows the title banner,
// starts the music after a 3 s lead-in and raises the camera, with the four
// pad catchers 3 units below its centre, through the orbs. One second after
// the music ends, play stops; 0.6 s later the end panel shows the score and
// the song's best ("RideDovaRividur" + song number).
//
// The song clock. One clock drives both the camera and the judging: during
// the lead-in it is the game clock, from −theDelayToStart to 0; from the
// moment the music starts it is the song time of the audio module (what the
// listener hears, less the calibrated offset of FTBCalibration, never
// running backwards), and after the music it runs on
// with the game clock. While the game clock stands (the focus pause) it
// holds, as the music is played again from where the pause began. The camera stands at _MoveSpeed × (song time +
// theDelayToStart), so the catchers meet each orb when its beat is heard,
// whatever the frame rate. A tap is judged at the song time of its input
// event, not of the frame that delivers it.
//
// A song file that does not read as audio is deleted (so it can be
// downloaded again) and a missing beat file is reported; both go back to the
// song list after the alert.
#pragma once

#include <optional>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "games/beat/song_file.hpp"
#include "hub/tap_clock.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/input/play_keys.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/slider.hpp"

namespace velora {

class FTBBuild;
class FTBCatcher;
class FTBControl;
class ResultsCelebration;

class FTBPlay : public platform::Component {
 public:
  static constexpr float kStartY = -3;
  static constexpr float kMoveSpeed = 3;
  static constexpr float kDelayToStart = 3;
  static constexpr float kCameraZ = -20;

  platform::Ref<FTBControl> fControl;
  platform::Ref<FTBBuild> bControl;
  platform::Ref<platform::Object> _Loading;
  platform::Ref<platform::Object> _PlayUI;
  platform::Ref<platform::Object> _TheGUI;
  platform::Ref<platform::Object> _Over;
  platform::Ref<platform::CanvasGroup> _PrePlay;
  platform::Ref<platform::Object> _CAM;
  // Carries the catchers along with the camera.
  platform::Ref<platform::Object> _CatcherRig;
  platform::Ref<platform::Object> _Gears;
  platform::Ref<platform::Object> _PlayOBJs;
  int thePlayingSongID = 0;
  std::string theNameOfTheSong;
  std::string thePathOfSong;
  platform::Ref<platform::AudioSource> sPlayer;
  std::vector<float> theTimingNode;
  float theDelayToStart = kDelayToStart;
  float _MoveSpeed = kMoveSpeed;
  float _StartY = kStartY;
  bool wePlaying = false;
  std::vector<platform::Ref<FTBCatcher>> _TheCatchers;
  int theSCORE = 0;
  int rowTap = 0;
  platform::Ref<platform::Text> comboTxt;
  platform::Ref<platform::Text> cScore;
  platform::Ref<platform::Text> bScore;
  platform::Ref<platform::Text> tapQuality;
  double _EndTime = 0;
  platform::Ref<platform::Slider> _ProSlide;
  platform::Ref<platform::Text> _PPSong;
  platform::Ref<platform::Object> _PPSinger;
  platform::Ref<platform::RectTransform> _PPLine;
  // The running score and multiplier in the top bar ("120 ×2"), and the
  // end card's own opening: the score counts up, a new best bursts confetti.
  platform::Ref<platform::Text> _RunningScore;
  platform::Ref<ResultsCelebration> _EndParty;

  static constexpr std::string_view _KBestPrefix = "RideDovaRividur";

  void LetsPlayThisSong(int sid, std::string sPath, std::string sName);
  void ThePreloadDone();
  void ASuccesTap(int tapScore);
  void MissATap();
  void ClickQuit();
  void ClickReplayGame();
  // The judgement pops up over the pads and fades; a MISS that repeats one
  // still on screen (the orb leaving its pad, then reaching the miss
  // catcher) sounds once.
  void ShowTapQuality(std::string_view quality);
  static constexpr float kWordHold = 0.35f;  // seconds the word stays before it fades
  static constexpr float kWordFade = 0.4f;

  // A controller plays the four pads, left to right (play_keys.hpp).
  static constexpr const auto& kPadLanes = platform::kLanePads;

  // The song clock now (as of this frame), and at a time on the unscaled clock.
  double SongTime() const { return songTime_; }
  double SongTimeAt(double unscaledTime) const { return songTime_ + (unscaledTime - songTimeAt_); }
  // Where the catchers stand (world height) at a time on the unscaled clock.
  float CatcherHeightAt(double unscaledTime) const;
  // The game time at which play started; the music starts theDelayToStart later.
  double leadInStart() const { return leadInStart_; }
  // The unscaled time of a tap's input event, delivered in this frame.
  double TapTime(double eventTime);

 protected:
  void start() override;
  void update() override;

 private:
  void PlayThePadsFromKeysAndControllers();
  platform::Sequence LoadTheSong();
  platform::Sequence StartTheMusic();
  platform::Sequence ShowTheTitle();
  platform::Sequence EndTheSong();
  void StopThePlay();
  void HideThePlay();
  void AdvanceSongClock();
  void PlaceTheCamera();
  void ShowTheEnd();
  void PlaceTheScoreLines();
  void ShowTheRunningScore();
  void GiveUpTheSong(std::string message);
  double PlayLength() const;

  SongFileCheck fileCheck_;
  TapClock tapClock_;
  platform::SequenceId loading_, music_, banner_, ending_;
  bool musicStarted_ = false;
  double heardLater_ = 0;   // seconds: the calibrated offset
  double leadInStart_ = 0;  // game time at which play started
  double songTime_ = 0;
  std::vector<platform::LaneTap> laneTaps_;  // this frame's, kept to spare an allocation
  double songTimeAt_ = 0;                    // unscaled time of the frame songTime_ belongs to
  std::optional<float> scoreLineY_;          // where the layout put the score line
};

}  // namespace velora
