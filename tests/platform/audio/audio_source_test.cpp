/*
 * Checks what a source reports about its clip, position and playing state while the harness steps
 * a silent device. A source shows a setting or a play at once, from a copy on the game's side, and
 * the device's own clock shows after a frame has mixed; several tests therefore read both before
 * and after a step. Positions are counted in device frames, 400 to a step, whatever the clip's own
 * rate. The later tests cover opened files, voices and their reuse, a device that lags, and the
 * header reader that gives lengths.
 */
#include "platform/audio/audio_source.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "clip_files.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/audio/clip_header.hpp"
#include "platform/audio/null_audio_device.hpp"
#include "support/harness.hpp"

namespace velora::platform {
namespace {

// 1/120 s frames at 48 000 frames a second.
constexpr int64_t kFramesPerStep = 400;

// The clips are written before the harness opens their folder and removed after it is gone, since
// members are built in order and destroyed in reverse.
struct AudioFixture {
  testing::ClipFolder clips;
  Harness h{HarnessDef{.content = clips.root}};
  AudioSource& source = h.engine().create("Player").add<AudioSource>();
  // The name is the file's path in the folder without its extension.
  AudioClip clip(const char* name) { return h.resources().audio(name); }
};

TEST(AudioSource, ClockAdvancesByMixedFrames) {
  AudioFixture f;
  f.source.set_clip(f.clip("OneSecond"));
  EXPECT_DOUBLE_EQ(f.source.length(), 1.0) << "the length from the file header";
  f.source.play();
  f.h.step(30);
  EXPECT_EQ(f.source.position_frames(), 30 * kFramesPerStep) << "one frame mixes 400 device frames";
  EXPECT_DOUBLE_EQ(f.source.position(), 0.25) << "the same clock in seconds";
  EXPECT_TRUE(f.source.is_playing()) << "a quarter into a one-second clip";
  // Stops game time but not the sound: another 30 steps bring the clock to 24000 frames.
  f.h.engine().clock().set_time_scale(0);
  f.h.step(30);
  EXPECT_EQ(f.source.position_frames(), 60 * kFramesPerStep) << "sound runs on unscaled time";
}

TEST(AudioSource, PlaybackClockFollowsPitchLoopAndEnds) {
  struct Case {
    const char* what;
    const char* clip;
    float pitch;
    bool loop;
    // Where playback starts, in seconds of the clip.
    double from_seconds;
    int steps;
    // The expected position after the steps, in device frames; 0 where the clip ended and was
    // rewound.
    int64_t frames;
    bool playing;
  };
  // A step moves the clock by 400 * pitch. Pitch 2 for 59 steps gives 47200 of 48000 frames, and
  // one more step ends the clip. A loop carries the rest over: 130 steps are 52000 frames, which
  // wraps to 4000. Backwards from 0.1 s, 4800 - 13 * 400 = -400 wraps to 47600. The 22 050 Hz clip
  // lasts 24000 device frames, so 59 steps leave it at 23600.
  const Case cases[] = {
      {"forwards, just before the end", "OneSecond", 1, false, 0, 119, 47600, true},
      {"forwards to the end: stopped, rewound", "OneSecond", 1, false, 0, 120, 0, false},
      {"pitch 2 halves the duration", "OneSecond", 2, false, 0, 59, 47200, true},
      {"pitch 2 ends at half time", "OneSecond", 2, false, 0, 60, 0, false},
      {"pitch 0.5 runs at half speed", "OneSecond", 0.5f, false, 0, 120, 24000, true},
      {"backwards from 0.5 s", "OneSecond", -1, false, 0.5, 59, 400, true},
      {"backwards stops at 0", "OneSecond", -1, false, 0.5, 60, 0, false},
      {"backwards from the start stops at once", "OneSecond", -1, false, 0, 1, 0, false},
      {"a loop wraps forwards", "OneSecond", 1, true, 0, 130, 4000, true},
      {"a loop wraps backwards", "OneSecond", -1, true, 0.1, 13, 47600, true},
      {"a clip at 22 050 Hz plays at the device rate", "HalfSecondAt22k", 1, false, 0, 59, 23600, true},
      {"and lasts its half second", "HalfSecondAt22k", 1, false, 0, 60, 0, false},
  };
  for (const Case& c : cases) {
    AudioFixture f;
    // Goes first, because putting on a clip moves the position back to the start.
    f.source.set_clip(f.clip(c.clip));
    f.source.set_pitch(c.pitch);
    f.source.set_loop(c.loop);
    f.source.set_position(c.from_seconds);
    f.source.play();
    f.h.step(c.steps);
    EXPECT_EQ(f.source.position_frames(), c.frames) << c.what;
    EXPECT_EQ(f.source.is_playing(), c.playing) << c.what;
  }
}

TEST(AudioSource, PauseHoldsStopRewindsPlayResumes) {
  AudioFixture f;
  f.source.set_clip(f.clip("OneSecond"));
  f.source.play();
  f.h.step(10);
  f.source.pause();
  EXPECT_FALSE(f.source.is_playing()) << "a paused source is not playing";
  f.h.step(10);
  EXPECT_EQ(f.source.position_frames(), 10 * kFramesPerStep) << "a paused clock holds";
  f.source.play();
  f.h.step(10);
  EXPECT_EQ(f.source.position_frames(), 20 * kFramesPerStep) << "play resumes where it paused";
  // Read back with no step between, so the rewind does not wait for the device.
  f.source.stop();
  EXPECT_EQ(f.source.position_frames(), 0) << "stop rewinds at once";
  f.h.step(10);
  EXPECT_EQ(f.source.position_frames(), 0) << "a stopped clock stays at the start";
  EXPECT_FALSE(f.source.is_playing()) << "stopped";
}

TEST(AudioSource, SetPositionAndPitchThenPlayWithinOneFrame) {
  AudioFixture f;
  f.source.set_clip(f.clip("TenSeconds"));
  f.source.set_position(9.0);
  f.source.set_pitch(-1);
  f.source.play();
  // No frame has run yet: these three reads come from the game's side alone.
  EXPECT_TRUE(f.source.is_playing()) << "the mirror shows the play before the device has seen it";
  EXPECT_DOUBLE_EQ(f.source.position(), 9.0) << "the position reads back at once";
  EXPECT_EQ(f.source.pitch(), -1) << "the pitch reads back at once";
  f.h.step();
  EXPECT_EQ(f.source.position_frames(), 9 * 48000 - kFramesPerStep) << "backwards from 9 s";
  // 9 s are 1080 steps. One is done, so 1078 more leave a single step of 400 frames.
  f.h.step(9 * 120 - 2);
  EXPECT_TRUE(f.source.is_playing()) << "a frame short of the start";
  f.h.step();
  EXPECT_FALSE(f.source.is_playing()) << "9 s backwards reach the start";
  EXPECT_EQ(f.source.position_frames(), 0) << "and stop there";
  // Forwards from the start, as after a pick.
  f.source.set_position(0);
  // The pitch is still -1 from before, and playing backwards from 0 would stop at once.
  f.source.set_pitch(1);
  f.source.play();
  f.h.step(12);
  EXPECT_EQ(f.source.position_frames(), 12 * kFramesPerStep) << "forwards from the start";
}

TEST(AudioSource, UnplayableClipsHaveLengthZeroAndNeverPlay) {
  // A header with no frames, a file with no bytes, bytes that are no audio, and a name with no
  // file behind it.
  const char* names[] = {"Silent", "Empty", "Corrupt", "NoSuchClip"};
  for (const char* name : names) {
    AudioFixture f;
    f.source.set_clip(f.clip(name));
    // With a length of 0 there is nowhere to move to, so the position must still read 0 at the
    // end.
    f.source.set_position(3);
    f.source.play();
    EXPECT_EQ(f.source.length(), 0) << name;
    EXPECT_FALSE(f.source.is_playing()) << name << " must not play";
    f.h.step(5);
    EXPECT_FALSE(f.source.is_playing()) << name;
    EXPECT_EQ(f.source.position_frames(), 0) << name;
  }
}

TEST(AudioSystem, OpensAClipFromAFileOutsideTheContent) {
  AudioFixture f;
  // Beside the content folder and not in it, since the suffix is joined to the folder's own name.
  // The folder's cleanup does not reach it, so the test removes it at the end.
  const std::filesystem::path song = f.clips.root.string() + "-download.mp3";
  // 24000 frames at 8000 Hz, which is 3 s. The bytes are WAV despite the .mp3 name, so the header
  // has to be read from the content.
  testing::write_silent_wav(song, 3 * 8000, 8000);
  auto& audio = f.h.engine().system<AudioSystem>();
  const AudioClip clip = audio.open_file(song, *read_clip_header(song));
  ASSERT_TRUE(clip);
  EXPECT_EQ(*f.h.resources().file_of(clip), song) << "the audio module loads it from where it lies";
  EXPECT_FALSE(f.h.resources().audio(song.string())) << "an opened file is no named resource";
  // Opening an unchanged file again must not make a second clip.
  EXPECT_EQ(audio.open_file(song, *read_clip_header(song)), clip) << "the same file, the same clip";
  f.source.set_clip(clip);
  EXPECT_DOUBLE_EQ(f.source.length(), 3.0);
  f.source.play();
  f.h.step(12);
  EXPECT_DOUBLE_EQ(f.source.position(), 0.1) << "it plays like a packaged clip";
  testing::write_silent_wav(song, 8000, 8000);  // downloaded again, another file now
  // The path is the same but the content is now 1 s long, so a clip found by path alone would
  // bring back the old 3 s.
  const AudioClip again = audio.open_file(song, *read_clip_header(song));
  EXPECT_NE(again, clip) << "nothing decoded from the old file stands for the new one";
  f.source.set_clip(again);
  EXPECT_DOUBLE_EQ(f.source.length(), 1.0);
  std::filesystem::remove(song);
}

TEST(AudioSource, ANewClipStopsAtItsStart) {
  AudioFixture f;
  f.source.set_clip(f.clip("OneSecond"));
  f.source.play();
  f.h.step(10);
  // Changed in the middle of playing, 4000 frames in, so both the playing state and the position
  // have something to lose.
  f.source.set_clip(f.clip("TenSeconds"));
  EXPECT_FALSE(f.source.is_playing()) << "a new clip is put on stopped";
  EXPECT_EQ(f.source.position_frames(), 0) << "at its start";
  EXPECT_DOUBLE_EQ(f.source.length(), 10.0) << "with its own length";
  f.h.step(5);
  EXPECT_FALSE(f.source.is_playing()) << "the device agrees once it has mixed";
}

TEST(AudioSource, SourcesOnOneObjectPlayApart) {
  AudioFixture f;
  // A second source on the same object, with a voice, pitch and clock of its own.
  AudioSource& second = f.source.object().add<AudioSource>();
  f.source.set_clip(f.clip("OneSecond"));
  second.set_clip(f.clip("OneSecond"));
  second.set_pitch(2);
  f.source.play();
  second.play();
  f.h.step(10);
  f.source.pause();
  f.h.step(10);
  EXPECT_EQ(f.source.position_frames(), 10 * kFramesPerStep) << "the paused source holds";
  // 20 steps at pitch 2 are 16000 frames, against the 4000 at which the first was paused.
  EXPECT_EQ(second.position_frames(), 20 * 2 * kFramesPerStep) << "the other runs on at its own pitch";
  EXPECT_TRUE(second.is_playing()) << "pausing one source leaves the other";
}

TEST(AudioSource, DestroyingASourceSilencesItsVoiceForTheNextOwner) {
  AudioFixture f;
  AudioSystem& audio = f.h.engine().system<AudioSystem>();
  // A long clip, so that the old sound would still be running during the checks at the end if the
  // voice kept it.
  f.source.set_clip(f.clip("TenSeconds"));
  f.source.play();
  f.h.step(5);
  EXPECT_EQ(audio.voices_in_use(), 1u) << "the playing source holds a voice";
  f.h.engine().destroy(f.source);
  // The voice is counted as free once this frame has run.
  f.h.step();
  EXPECT_EQ(audio.voices_in_use(), 0u) << "a destroyed source frees its voice";
  AudioSource& next = f.h.engine().create("Next").add<AudioSource>();
  next.set_volume(0.5f);  // takes the freed voice
  f.h.step(5);
  EXPECT_FALSE(next.is_playing()) << "the freed voice must not carry the old sound";
  EXPECT_EQ(next.position_frames(), 0) << "the freed voice starts at 0";
  EXPECT_EQ(next.volume(), 0.5f) << "with the new owner's settings";
}

// A device that applies what it is told one frame late, as a mixer on its
// own thread may.
class LateDevice final : public AudioDevice {
 public:
  int sample_rate() const override { return inner_.sample_rate(); }
  void submit(const VoiceCommand& c) override { held_.push_back(c); }
  void frame(double seconds) override {
    // Mixes before the held commands go in, so what is sent for one frame is first heard in the
    // next. The other order would take the delay away.
    inner_.frame(seconds);
    for (const VoiceCommand& c : held_) inner_.submit(c);
    held_.clear();
  }
  VoiceReport report(uint32_t voice) const override { return inner_.report(voice); }

 private:
  NullAudioDevice inner_;
  std::vector<VoiceCommand> held_;
};

TEST(AudioSystem, MirrorKeepsWhatTheGameSetUntilTheDeviceCatchesUp) {
  AudioFixture f;
  AudioSystem& audio = f.h.engine().system<AudioSystem>();
  // Swapped before a clip is put on, while the audio system still accepts another device.
  ASSERT_TRUE(audio.set_device(std::make_unique<LateDevice>()).ok()) << "no voice is held yet";
  f.source.set_clip(f.clip("OneSecond"));
  f.source.set_position(0.5);
  f.source.play();
  // The device mixes this frame without the seek and the play, which reach inner_ only afterwards.
  f.h.step();
  EXPECT_TRUE(f.source.is_playing()) << "the device's stale report must not undo the play";
  EXPECT_DOUBLE_EQ(f.source.position(), 0.5) << "nor the position set";
  // The first frame mixed with the commands in place: 24000 + 400 = 24400.
  f.h.step();
  EXPECT_EQ(f.source.position_frames(), 24000 + kFramesPerStep) << "now the device's clock shows";
  EXPECT_FALSE(audio.set_device(std::make_unique<NullAudioDevice>()).ok()) << "voices cannot move to another device";
}

TEST(ClipHeader, GivesTheLengthOrAReason) {
  testing::ClipFolder clips;
  auto one = read_clip_header(clips.root / "OneSecond.wav");
  ASSERT_TRUE(one.ok()) << one.error();
  EXPECT_EQ(one->frames, 48000) << "frames at the file's rate";
  EXPECT_EQ(one->frames_at(48000), 48000) << "the same at the same rate";
  auto half = read_clip_header(clips.root / "HalfSecondAt22k.wav");
  ASSERT_TRUE(half.ok()) << half.error();
  // 11025 frames at 22 050 Hz are half a second, which is 24000 frames at 48 000 Hz.
  EXPECT_EQ(half->frames_at(48000), 24000) << "the length at the device rate";
  // An empty file, junk bytes and a missing file all come back as a failed result with a text, not
  // as a length of 0.
  for (const char* broken : {"Empty.wav", "Corrupt.ogg", "Missing.wav"}) {
    auto r = read_clip_header(clips.root / broken);
    EXPECT_FALSE(r.ok()) << broken;
    EXPECT_FALSE(r.error().empty()) << broken << " gives a reason";
  }
}

}  // namespace
}  // namespace velora::platform
