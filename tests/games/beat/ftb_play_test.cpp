// The play loop end to end: a bot taps the pads at the beat times of a
// generated song on the null audio device, through the real hit testing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../../platform/audio/clip_files.hpp"
#include "beat_run.hpp"
#include "core/sound_board.hpp"
#include "games/beat/ftb_catcher.hpp"
#include "games/beat/ftb_scoring.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/focus/focus.hpp"
#include "platform/input/input.hpp"
#include "platform/input/play_keys.hpp"
#include "platform/physics/collider2d.hpp"

namespace velora {
namespace {
using testing_beat::BeatRun;

// Plays songs through the real screen and checks what a player would see: the judgement word, the
// score, the stored best, the pause card and the end panel. start_song puts the song on disk,
// opens the screen and returns once wePlaying is true, with the lead-in still running. From there
// play_along answers the beats one by one, or hand_orb places an orb by hand so that a single tap
// is judged at a known distance. Catchers climb past orbs that stand still, so an error in time
// becomes a distance: at 3 units a second, 0.1 s is 0.3 units.
constexpr int kSong = 1;
// Half of this is added in the waits below, so that a loop stops on the step nearest its target
// and not on the first one past it. At 120 steps a second a tap is then at most about 4.2 ms off,
// which is 0.0125 units at 3 units a second.
constexpr double kFrame = 1.0 / 120;

// Each beat is counted once, either under the word shown after its tap or in `untracked`. A
// PERFECT count equal to the number of beats therefore also proves that no beat went untracked.
struct BotPlay {
  std::map<std::string, int> qualities;
  int untracked = 0;  // beats whose orb no pad held at the tap
};

enum class By { Finger, Controller, Keys };

// For each beat in file order: steps to the frame whose song time is nearest
// the beat plus `lateness`, then taps the pad that holds the beat's orb, or
// presses its lane's controller buttons (the d-pad and the face buttons by
// turns), or its keys (D F J K and the arrows by turns).
BotPlay play_along(BeatRun& run, double lateness, By by = By::Finger) {
  BotPlay out;
  FTBPlay& play = run.play();
  // A copy, so the loop does not depend on what the play does with its own vector while frames are
  // stepped.
  const std::vector<float> beats = play.theTimingNode;
  size_t beat_index = 0;
  for (float beat : beats) {
    while (play.SongTime() + kFrame / 2 < beat + lateness) run.h().step();
    // An orb stands at the height its catcher reaches when the beat is due, so the beat alone
    // identifies the orb. The tolerance of 0.001 units is a third of a millisecond at 3 units a
    // second, which keeps the orb of a neighbouring beat from matching.
    const float height = play._StartY + play._MoveSpeed * (beat + play.theDelayToStart);
    int lane = -1;
    for (int i = 0; i < 4; ++i) {
      platform::Object* orb = play._TheCatchers[static_cast<size_t>(i)]->currentORB.get();
      if (orb && std::fabs(orb->get<platform::Transform>()->position().y - height) < 1e-3f) lane = i;
    }
    // Skipping the tap also skips the reading of tapQuality, which would still hold the word of an
    // earlier beat and count it twice.
    if (lane < 0) {
      ++out.untracked;
      continue;
    }
    auto& input = run.h().engine().system<platform::Input>();
    const double now = run.h().engine().clock().unscaled_time();
    if (by == By::Controller) {
      // The index moves on only for beats that are pressed, so presses alternate whatever their
      // lanes: press 0 takes the lane's first button, press 1 the second, press 2 the first again.
      input.push_pad({0, FTBPlay::kPadLanes[static_cast<size_t>(lane)][beat_index++ % 2], now});
      run.h().step();
    } else if (by == By::Keys) {
      const platform::Key key = platform::kLaneKeys[static_cast<size_t>(lane)][beat_index++ % 2];
      input.push_key(key, now);
      // Queued before the same step as the press, so the key is up again when a later beat needs
      // it.
      input.push_key_up(key);
      run.h().step();
    } else {
      EXPECT_TRUE(run.h().tap("Lane" + std::to_string(lane) + "/TapOnMe")) << "the pad is on screen";
    }
    ++out.qualities[run.text("tapQuality")];
  }
  return out;
}

// Holds only for an unbroken row of equal judgements: tap number n earns `points` times
// MultiplierOfRow(n), the row counting the tap itself. Rows 1 and 2 still multiply by 1, so two
// PERFECT taps make 5 + 5 = 10.
int expected_score(int beats, int points) {
  int score = 0;
  for (int row = 1; row <= beats; ++row) score += points * MultiplierOfRow(row);
  return score;
}

// Returns void because a failed ASSERT returns from the function it stands in. Such a failure ends
// only this helper, and the calling test goes on to its next line. The song must be on disk before
// PickASong, since a missing one brings up the download question instead of playing.
void start_song(BeatRun& run) {
  run.have_song(kSong);
  run.open();
  ASSERT_TRUE(run.wait_list()) << "online check passes";
  run.lib().PickASong(kSong);
  ASSERT_TRUE(run.wait_play()) << "the song loads";
}

TEST(FTBPlay, ABotOnTheBeatsScoresAllPerfect) {
  BeatRun run;
  start_song(run);
  const int beats = static_cast<int>(run.play().theTimingNode.size());
  ASSERT_GE(beats, 30) << "a generated song";
  BotPlay bot = play_along(run, 0);
  EXPECT_EQ(bot.untracked, 0) << "every orb was on its pad at its beat";
  EXPECT_EQ(bot.qualities["PERFECT"], beats) << "every tap on the beat is PERFECT";
  EXPECT_EQ(run.play().rowTap, beats) << "no miss in between";
  ASSERT_TRUE(run.step_until([&] { return run.shown("_Over"); })) << "the end panel comes";
  const int score = expected_score(beats, 5);
  EXPECT_EQ(run.play().theSCORE, score);
  EXPECT_EQ(run.text("_Over/Card/cScore"), "BEST SCORE: " + std::to_string(score)) << "a first score is a best";
  EXPECT_EQ(run.text("_Over/Card/bScore"), "") << "no earlier best";
  // The default of -1 tells a best that was never stored from a stored 0.
  EXPECT_EQ(run.h().store().get_int("RideDovaRividur1", -1), score) << "the best is stored";
  EXPECT_FALSE(run.play().sPlayer->is_playing()) << "the music has stopped";
}

TEST(FTBPlay, AControllerPlaysThePadsLaneByLane) {
  BeatRun run;
  start_song(run);
  const int beats = static_cast<int>(run.play().theTimingNode.size());
  BotPlay bot = play_along(run, 0, By::Controller);
  EXPECT_EQ(bot.untracked, 0);
  // Full marks need both button sets, because play_along changes between the d-pad and the face
  // buttons on each press. A press that reached a wrong lane would leave its own orb uncaught and
  // lower this count.
  EXPECT_EQ(bot.qualities["PERFECT"], beats) << "each press lands on its own lane, on the beat";
  EXPECT_EQ(run.play().rowTap, beats) << "no miss: no press reached another lane";
  EXPECT_TRUE(run.shown("_PlayUI")) << "A and B played pads; neither pressed a button nor went back";
}

// The lane whose pad holds the orb of `beat`, or -1.
int lane_holding(FTBPlay& play, float beat) {
  // The same height match as in play_along, for tests that tap one beat at a time and need the
  // lane before they tap.
  const float height = play._StartY + play._MoveSpeed * (beat + play.theDelayToStart);
  for (int i = 0; i < 4; ++i) {
    platform::Object* orb = play._TheCatchers[static_cast<size_t>(i)]->currentORB.get();
    if (orb && std::fabs(orb->get<platform::Transform>()->position().y - height) < 1e-3f) return i;
  }
  return -1;
}

TEST(FTBPlay, EveryCatchSoundsOnItsFrameAndTheTopBarScoreFollows) {
  BeatRun run;
  start_song(run);
  FTBPlay& play = run.play();
  const SoundBoard& board = run.h().engine().system<SoundBoard>();
  // At 3 units a second the three delays put the catcher 0, 0.3 and 0.48 units past the orb. The
  // limit between GOOD and NOT BAD is 0.4 units, so each delay falls clearly inside its own
  // judgement.
  const struct {
    double lateness;
    const char* quality;
    Cue sound;
  } cases[] = {
      {0.0, "PERFECT", Cue::Perfect},
      {0.1, "GOOD", Cue::Good},
      {0.16, "NOT BAD", Cue::Catch},
  };
  size_t beat = 0;
  for (const auto& c : cases) {
    // The cases share one run and take the song's first three beats in turn, so the row grows from
    // case to case and the score rises each time.
    const float at = play.theTimingNode[beat++];
    while (play.SongTime() + kFrame / 2 < at + c.lateness) run.h().step();
    const int lane = lane_holding(play, at);
    ASSERT_GE(lane, 0) << c.quality << ": the orb is on its pad";
    const std::string before = run.text("_RunningScore");
    ASSERT_TRUE(run.h().tap("Lane" + std::to_string(lane) + "/TapOnMe"));
    EXPECT_EQ(run.text("tapQuality"), c.quality);
    const platform::AudioSource* sound = board.source(c.sound);
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->is_playing()) << c.quality << " sounds on the frame of the catch";
    EXPECT_EQ(sound->clip(), sound_clip(run.h().engine(), c.sound)) << c.quality;
    EXPECT_NE(run.text("_RunningScore"), before) << c.quality << ": the top bar's score moves";
    // Only the start is compared, because a multiplier may follow the score in the top bar. After
    // a miss the text must equal the bare score, as checked at the end.
    EXPECT_TRUE(run.text("_RunningScore").starts_with(std::to_string(play.theSCORE))) << c.quality;
  }
  // The next orb goes by untouched: one MISS, heard once, though its orb is
  // missed twice (leaving its pad, then at the miss catcher).
  const platform::AudioSource* miss = board.source(Cue::Miss);
  ASSERT_TRUE(run.step_until([&] { return run.text("tapQuality") == "MISS"; })) << "the orb passes its pad";
  EXPECT_TRUE(miss->is_playing()) << "the miss sounds as its word shows";
  EXPECT_EQ(run.text("_RunningScore"), std::to_string(play.theSCORE)) << "the row is broken: no multiplier";
}

TEST(FTBPlay, TheKeysPlayThePadsAndSpaceOrEnterNeverQuit) {
  BeatRun run;
  start_song(run);
  auto& input = run.h().engine().system<platform::Input>();
  // Mashing the keys a menu would take, with the ring shown on the quit button.
  for (platform::Key key :
       {platform::Key::Tab, platform::Key::Space, platform::Key::Return, platform::Key::Tab, platform::Key::Space}) {
    // These five keys fall in the lead-in, one frame each, before any beat is due. Tab moves the
    // ring, and Space or Return would then press the button under it.
    input.push_key(key, run.h().engine().clock().unscaled_time());
    input.push_key_up(key);
    run.h().step();
  }
  ASSERT_TRUE(run.shown("_PlayUI")) << "still playing: no key pressed the quit button";
  const int beats = static_cast<int>(run.play().theTimingNode.size());
  BotPlay bot = play_along(run, 0, By::Keys);
  EXPECT_EQ(bot.qualities["PERFECT"], beats) << "D F J K and the arrows each play their own pad, on the beat";
  EXPECT_EQ(run.play().rowTap, beats);
  ASSERT_TRUE(run.step_until([&] { return run.shown("_Over"); })) << "the end panel comes";
  EXPECT_GT(run.play().theSCORE, 0);
  std::printf("GM11, keyboard only: score %d\n", run.play().theSCORE);
}

TEST(FTBPlay, StartPausesBehindTheCardAndBackLeavesThePlay) {
  BeatRun run;
  start_song(run);
  auto& input = run.h().engine().system<platform::Input>();
  run.h().step_seconds(1);
  const double before = run.play().SongTime();
  input.push_pad({0, platform::PadButton::Start, 0});
  run.h().step_seconds(1);
  EXPECT_TRUE(run.shown("_PausedCard")) << "Start brings up the Paused card, though the play has the controller";
  // The pause may take a few frames to set in, so 0.05 s, or six frames, is allowed. A song that
  // went on would be a whole second ahead.
  EXPECT_NEAR(run.play().SongTime(), before, 0.05) << "and the song stands still";
  input.push_pad({0, platform::PadButton::Start, 0});
  run.h().step(2);
  EXPECT_FALSE(run.shown("_PausedCard")) << "Start again goes on";
  input.push_pad({0, platform::PadButton::Back, 0});
  run.h().step(3);
  EXPECT_FALSE(run.play().wePlaying) << "Back leaves the song";
  EXPECT_TRUE(run.shown("_Container")) << "for the song list, as the quit button does";
}

TEST(FTBPlay, TapsAHundredAndFiftyMillisecondsLateAreNotBad) {
  BeatRun run;
  // Stored before the screen opens, and far above what one point a tap can reach here, so the end
  // panel has to show both the new score and the old best.
  run.h().store().set_int("RideDovaRividur1", 100000);
  start_song(run);
  const int beats = static_cast<int>(run.play().theTimingNode.size());
  BotPlay bot = play_along(run, 0.150);
  EXPECT_EQ(bot.untracked, 0) << "0.45 units off, the orb is still on its pad";
  EXPECT_EQ(bot.qualities["NOT BAD"], beats) << "0.45 units is beyond 0.4";
  ASSERT_TRUE(run.step_until([&] { return run.shown("_Over"); }));
  const int score = expected_score(beats, 1);
  EXPECT_EQ(run.text("_Over/Card/cScore"), "SCORE: " + std::to_string(score)) << "below the stored best";
  EXPECT_EQ(run.text("_Over/Card/bScore"), "BEST SCORE: 100000");
  EXPECT_EQ(run.h().store().get_int("RideDovaRividur1", -1), 100000) << "the best stays";
}

TEST(FTBPlay, UntouchedOrbsAreMissedAndTheSongEndsOnNoScore) {
  BeatRun run;
  start_song(run);
  FTBPlay& play = run.play();
  EXPECT_FLOAT_EQ(play._ProSlide->value(), 0) << "the progress starts at 0";
  EXPECT_TRUE(run.h().tap("Lane0/TapOnMe"));
  EXPECT_EQ(run.text("tapQuality"), "") << "a tap on an empty pad is no miss and no judgement";
  const float first = play.theTimingNode.front();
  // At 0.3 s past the beat the catcher is 0.9 units beyond the orb, so the orb has left its pad
  // and the miss has been judged.
  ASSERT_TRUE(run.step_until([&] { return play.SongTime() > first + 0.3; }));
  EXPECT_EQ(run.text("tapQuality"), "MISS") << "the first orb passed its pad untouched";
  float progress = 0;
  ASSERT_TRUE(run.step_until([&] {
    // Runs before each step and keeps the last value seen while the song was still playing, so
    // whatever happens to the slider once the play ends cannot disturb the check.
    if (play.wePlaying) progress = play._ProSlide->value();
    return run.shown("_Over");
  }));
  EXPECT_NEAR(progress, 1, 0.01) << "the progress reaches 1 at the end";
  EXPECT_EQ(run.text("_Over/Card/cScore"), "NO SCORE");
  EXPECT_EQ(run.text("_Over/Card/bScore"), "");
  EXPECT_FALSE(run.h().store().has("RideDovaRividur1")) << "nothing stored";
  // The orbs are reused: 30 beats are given out at the start, and each orb that returns takes the
  // next one. The count reaches the song's length only if no missed orb is lost on the way.
  EXPECT_EQ(run.build().beats_given(), static_cast<int>(play.theTimingNode.size()))
      << "every missed orb went back to the pool and on to the next beat";
}

// The canvas point of a pad's centre.
platform::Vec2 pad_centre(BeatRun& run, int lane) {
  platform::Object* pad = platform::find_by_object_path(run.h().engine(), "Lane" + std::to_string(lane) + "/TapOnMe");
  return pad->get<platform::RectTransform>()->canvas_rect().center();
}

// Puts `orb` on `lane`'s catcher, `ahead` world units above where the
// catcher stands now, as that catcher's tracked orb.
void hand_orb(BeatRun& run, int lane, platform::Object& orb, float ahead) {
  FTBPlay& play = run.play();
  FTBCatcher& catcher = *play._TheCatchers[static_cast<size_t>(lane)];
  const double now = run.h().engine().clock().unscaled_time();
  orb.get<platform::Transform>()->set_position({0, play.CatcherHeightAt(now) + ahead, 0});
  // The orb is moved by hand and not by a collision, so both fields that mark a catcher as holding
  // an orb are set here. Setting only one would leave the catcher in a half-held state.
  catcher.currentORB = &orb;
  catcher.IHaveFriend = true;
}

TEST(FTBPlay, PadsPressedTogetherEachJudgeTheirOwnLane) {
  BeatRun run;
  start_song(run);
  // One second into the three-second lead-in no beat is due yet, so the orbs placed by hand are
  // the only ones to judge.
  run.h().step_seconds(1);
  FTBPlay& play = run.play();
  auto& pool = run.build()._Pool;
  hand_orb(run, 0, *pool[0], 0);
  hand_orb(run, 3, *pool[1], 0.3f);
  auto& input = run.h().engine().system<platform::Input>();
  const double now = run.h().engine().clock().unscaled_time();
  // Two finger ids with one time, both queued before a single step, so the two presses arrive in
  // the same frame. Distances of 0 and 0.3 units give 5 and 3 points, and the row of two still
  // multiplies by 1.
  input.push_down(1, pad_centre(run, 0), now);
  input.push_down(2, pad_centre(run, 3), now);
  run.h().step();
  EXPECT_EQ(play.rowTap, 2) << "two fingers, two catches";
  EXPECT_EQ(play.theSCORE, 5 + 3) << "a PERFECT on lane 0 and a GOOD on lane 3";
  EXPECT_FALSE(play._TheCatchers[0]->IHaveFriend);
  EXPECT_FALSE(play._TheCatchers[3]->IHaveFriend);
}

// Two orbs close together on one lane reach its catcher one after the other:
// a tap judges the first, by its own distance; the second, still inside the
// catcher, never takes the first's place or its judgement.
TEST(FTBPlay, OfTwoCloseOrbsOnALaneATapJudgesTheFirstToArrive) {
  struct Case {
    const char* what;
    float first_ahead, second_ahead;  // world units above the catcher at the tap
    const char* quality;
    int points;
  };
  const Case cases[] = {
      {"first on the beat, second a GOOD behind", 0.05f, 0.3f, "PERFECT", 5},
      {"first a GOOD ahead, second right behind it", 0.3f, 0.35f, "GOOD", 3},
      {"first late to NOT BAD, second on the beat", 0.45f, 0.5f, "NOT BAD", 1},
  };
  for (const Case& c : cases) {
    // A fresh run for each case, because the checks expect the score and the row to start from
    // zero.
    BeatRun run;
    start_song(run);
    run.h().step_seconds(1);
    FTBPlay& play = run.play();
    FTBCatcher& catcher = *play._TheCatchers[1];
    platform::Object& first = *run.build()._Pool[0];
    platform::Object& second = *run.build()._Pool[1];
    const double now = run.h().engine().clock().unscaled_time();
    // The offsets are measured from the catcher's height at the tap's own song time, so they are
    // the distances the judgement sees: 0.05 is PERFECT, 0.3 is GOOD and 0.45 is NOT BAD.
    const float at = play.CatcherHeightAt(play.TapTime(now));
    first.get<platform::Transform>()->set_position({0, at + c.first_ahead, 0});
    second.get<platform::Transform>()->set_position({0, at + c.second_ahead, 0});
    for (platform::Object* orb : {&first, &second}) {
      // Calling the trigger directly fixes the order of arrival, which the physics step would
      // otherwise decide.
      catcher.on_trigger_enter({{}, orb->get<platform::Collider2D>(), FTBCatcher::kOrbName});
    }
    ASSERT_EQ(catcher.currentORB.get(), &first) << c.what << ": the first to arrive is the one held";
    catcher.TapOnMe(now);
    EXPECT_EQ(run.text("tapQuality"), c.quality) << c.what;
    EXPECT_EQ(play.theSCORE, c.points) << c.what;
    EXPECT_EQ(play.rowTap, 1) << c.what << ": one tap, one catch";
    // The second orb was never the tracked one, so its leaving must not count as a miss, which
    // would break the row of 1.
    catcher.on_trigger_exit({{}, second.get<platform::Collider2D>(), FTBCatcher::kOrbName});
    EXPECT_EQ(play.rowTap, 1) << c.what << ": the second leaving does not undo the first's catch";
  }
}

TEST(FTBPlay, ATapIsJudgedAtTheTimeOfItsInputEvent) {
  BeatRun run;
  start_song(run);
  run.h().step_seconds(1);
  FTBPlay& play = run.play();
  hand_orb(run, 2, *run.build()._Pool[0], 0);
  // The finger went down 0.1 s before the frame that delivers it: the orb
  // was 0.3 units short of the catcher then, although it is on it now.
  const double now = run.h().engine().clock().unscaled_time();
  run.h().engine().system<platform::Input>().push_down(1, pad_centre(run, 2), now - 0.1);
  run.h().step();
  EXPECT_EQ(run.text("tapQuality"), "GOOD") << "0.3 units from the catcher at the event";
  EXPECT_EQ(play.theSCORE, 3);
}

// The player loses the window mid-song, comes back after `away` seconds and
// taps on the beats as heard: the position the device plays.
TEST(FTBPlay, TapsOnTheHeardBeatAfterAFocusPauseStayPerfect) {
  struct Case {
    const char* what;
    double away;  // seconds between losing the focus and the tap on the card
  };
  const Case cases[] = {
      {"back within the sound's fade-out", 0.1},
      {"back after two seconds", 2},
      {"back after twenty seconds", 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BeatRun run;
    start_song(run);
    FTBPlay& play = run.play();
    platform::AudioSource& music = *play.sPlayer;
    // Beat times count from the start of the music, so they compare directly with the music's
    // position on the device.
    const std::vector<float> beats = play.theTimingNode;
    const double pause_at = 8;
    ASSERT_TRUE(run.step_until([&] { return music.is_playing() && music.position() >= pause_at; }));
    auto& focus = run.h().engine().system<platform::Focus>();
    focus.lost();
    run.h().step_seconds(c.away);
    focus.gained();
    // Getting the focus back does not resume the song by itself; the card waits for this tap.
    ASSERT_TRUE(run.h().tap("_PausedCard/Card/Resume")) << "the card is up";
    std::map<std::string, int> qualities;
    int untracked = 0;
    for (float beat : beats) {
      // Leaves out beats that went by before the pause and keeps those from 8.1 s to 28 s, the
      // stretch right after the resume where a shift between sound and game would show.
      if (beat < pause_at + 0.1 || beat > pause_at + 20) continue;
      // Heard on the device, and due on the game clock, as a script counts it.
      const double due = play.leadInStart() + play.theDelayToStart + beat;
      // Steps until the beat is both heard and due, each to the nearest frame. While the music is
      // silent its position is not trusted as heard, so is_playing() is asked first.
      while (!(music.is_playing() && music.position() + kFrame / 2 >= beat) ||
             run.h().engine().clock().time() + kFrame / 2 < due)
        run.h().step();
      int lane = -1;
      for (int i = 0; i < 4; ++i) {
        if (play._TheCatchers[static_cast<size_t>(i)]->IHaveFriend) lane = i;
      }
      if (lane < 0) {
        ++untracked;
        continue;
      }
      EXPECT_TRUE(run.h().tap("Lane" + std::to_string(lane) + "/TapOnMe"));
      ++qualities[run.text("tapQuality")];
    }
    EXPECT_EQ(untracked, 0) << "each beat's orb is on a pad as the beat is heard";
    // Guards the zero counts below, which would also hold if no beat had been tapped at all.
    EXPECT_GT(qualities["PERFECT"], 20) << "the beats of the next 20 s";
    EXPECT_EQ(qualities["GOOD"] + qualities["NOT BAD"] + qualities["MISS"], 0)
        << "taps on the heard beat are judged as before the pause";
  }
}

TEST(FTBPlay, QuittingDuringTheLeadInKeepsTheListSilent) {
  BeatRun run;
  start_song(run);
  run.h().step_seconds(1);
  EXPECT_TRUE(run.h().tap("_TheGUI/ClickQuit"));
  EXPECT_TRUE(run.shown("_Container")) << "back on the list";
  // One second has passed before the quit and three pass after it, which goes beyond the
  // three-second lead-in, the moment when the music would have started.
  run.h().step_seconds(3);
  EXPECT_FALSE(run.play().sPlayer->is_playing()) << "the music never starts";
  EXPECT_FALSE(run.shown("_PlayUI"));
}

TEST(FTBPlay, ReplayStartsTheSameSongAgain) {
  BeatRun run;
  start_song(run);
  // Moving the end to the present brings up the end panel without playing the song through.
  run.play()._EndTime = run.h().engine().clock().time();  // the song is over now
  ASSERT_TRUE(run.step_until([&] { return run.shown("_Over"); }));
  EXPECT_TRUE(run.h().tap("ClickReplayGame"));
  ASSERT_TRUE(run.wait_play()) << "loaded again";
  EXPECT_EQ(run.play().thePlayingSongID, kSong);
  EXPECT_EQ(run.play().theSCORE, 0);
  EXPECT_FALSE(run.shown("_Over"));
  // The count starts over with the replay; beats given out in the first play are not carried
  // along.
  EXPECT_EQ(run.build().beats_given(), 30) << "orbs laid out from the first beat";
}

TEST(FTBPlay, PlaysTheDownloadedFileForItsOwnLength) {
  BeatRun run;
  run.have_song(kSong);
  // Another recording than the packaged one under the same cloud name: 2 s long.
  platform::testing::write_silent_wav(run.song_file(kSong), 2 * 22050, 22050);
  run.open();
  ASSERT_TRUE(run.wait_list());
  run.lib().PickASong(kSong);
  ASSERT_TRUE(run.wait_play());
  platform::AudioSource& player = *run.play().sPlayer;
  EXPECT_DOUBLE_EQ(player.length(), 2.0) << "the clip is the downloaded file";
  const std::filesystem::path* file = run.h().resources().file_of(player.clip());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(*file, run.song_file(kSong)) << "played from the data folder, not from the content";
  // Read on the very frame on which wePlaying turned true, since step_until returns without
  // another step. That is why the 6 s can be checked so tightly.
  EXPECT_NEAR(run.play()._EndTime - run.h().engine().clock().time(), 2.0 + 3 + 1, 1e-6)
      << "the play length is the file's length, the lead-in and a second";
}

TEST(FTBPlay, ASongFileThatDoesNotDecodeIsDeletedAndTheListComesBack) {
  struct Case {
    const char* what;
    std::function<std::string(const std::string& song)> bytes;  // from the good song's bytes
  };
  const Case cases[] = {
      {"not audio at all", [](const std::string&) { return std::string("not an mp3 at all"); }},
      // The song's first frame, whose header promises the whole song, then nothing.
      {"a sound header over no sound",
       [](const std::string& song) { return song.substr(0, 2000) + std::string(200000, '\0'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BeatRun run;
    run.have_song(5);
    std::string song;
    {
      // The inner block closes the reader before the same file is opened again and truncated.
      std::ifstream in(run.song_file(5), std::ios::binary);
      song.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    { std::ofstream(run.song_file(5), std::ios::trunc | std::ios::binary) << c.bytes(song); }
    run.open();
    ASSERT_TRUE(run.wait_list());
    run.lib().PickASong(5);
    ASSERT_TRUE(run.wait_alert());
    EXPECT_EQ(run.alert(), "Error");
    EXPECT_FALSE(run.play().wePlaying) << "nothing plays";
    EXPECT_FALSE(std::filesystem::exists(run.song_file(5))) << "deleted, so it can be downloaded again";
    EXPECT_TRUE(run.h().tap("Alert/OK"));
    EXPECT_TRUE(run.shown("_Container")) << "back on the list";
    // The row has gone back from playable to downloadable, so the list follows the deletion
    // without the screen being opened again.
    EXPECT_TRUE(run.shown("Item 5/ClickMe/icDown")) << "the song shows its download icon";
  }
}

}  // namespace
}  // namespace velora
