// The whole mixer without a sound card: commands through its queue, clips
// decoded on its worker, and the callback's work run by hand, compared with
// the null device given the same commands.
#include "platform/audio/sdl_mixer.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "mixer_test_support.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/audio/clip_header.hpp"
#include "platform/audio/null_audio_device.hpp"
#include "support/harness.hpp"
#include "support/scoped_env.hpp"

namespace velora::platform {
namespace {
using Kind = VoiceCommand::Kind;
using testing::ToneFolder;
using testing::write_tone;

// 375 frames is exactly 1/128 s, so both devices mix whole, equal steps.
constexpr int kStep = 375;

// Sends every command to the mixer and the null device alike and moves both on by equal time, so
// that their reports can be compared. The folder is declared first and so removed last, after the
// mixer that reads its files is gone. The mixer's clock captures `this`, so a Rig must stay where
// it was built.
struct Rig {
  ToneFolder folder{"device"};
  Resources resources;
  std::unique_ptr<SdlMixer> mixer;
  NullAudioDevice null_device;
  // The last sequence number sent to each voice, indexed by voice; a test that uses voice 4 or
  // above has to enlarge it first.
  std::vector<uint32_t> sequences = std::vector<uint32_t>(4);
  double now = 100;  // the mixer's clock, in seconds: tests never read the real one

  explicit Rig(size_t budget = size_t{64} << 20) {
    write_tone(folder.root / "Tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, 44100, 440);
    write_tone(folder.root / "Short.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1, 4800, 440);
    std::ofstream(folder.root / "Broken.ogg") << "no sound in here";
    resources = Resources(folder.root);
    mixer = SdlMixer::offline(resources, {.clip_budget_bytes = budget, .clock = [this] { return now; }});
  }
  // Length in frames at the device rate: Tone has 44100 frames at 44100 Hz, one second, and so
  // counts as 48000. A header that cannot be read gives 0.
  int64_t frames_of(const char* name) {
    const AudioClip clip = resources.audio(name);
    const auto header = read_clip_header(*resources.file_of(clip));
    return header ? header->frames_at(48000) : 0;
  }
  void send(uint32_t voice, VoiceCommand c) {
    c.voice = voice;
    // Numbered once and then given to both devices, so their applied_sequence values can be
    // compared directly.
    c.sequence = ++sequences[voice];
    mixer->submit(c);
    null_device.submit(c);
  }
  void put(uint32_t voice, const char* name) {
    send(voice, {.kind = Kind::SetClip, .clip = resources.audio(name), .length = frames_of(name)});
  }
  std::vector<float> run(int steps) {
    std::vector<float> all;
    std::vector<float> buffer(2 * kStep);
    for (int i = 0; i < steps; ++i) {
      mixer->frame(0);
      mixer->render(buffer.data(), kStep);
      null_device.frame(static_cast<double>(kStep) / 48000);
      all.insert(all.end(), buffer.begin(), buffer.end());
    }
    // Without this last call the reports would be one buffer behind the sound, since the loop
    // calls frame before it renders.
    mixer->frame(0);  // takes the last reports in
    return all;
  }
};

TEST(SdlMixer, PositionsAgreeWithTheNullDevice) {
  Rig rig;
  rig.put(0, "Tone");
  rig.put(1, "Short");
  // The null device has nothing to decode. A mixer still waiting for its clip would hold the Play
  // and fall behind it, so decoding is finished first.
  rig.mixer->finish_decoding();
  struct Step {
    uint32_t voice;
    VoiceCommand command;
    int steps_after;
  };
  // Steps after a command move both voices, which is why each row checks both. The 20 steps at
  // pitch 1.75 move voice 1 by 20 * 375 * 1.75 = 13125 frames; its clip has 4800, so it wraps
  // twice and stands at 3525.
  const Step script[] = {
      {0, {.kind = Kind::Play}, 3},
      {1, {.kind = Kind::SetLoop, .flag = true}, 0},
      {1, {.kind = Kind::SetPitch, .value = 1.75}, 0},
      {1, {.kind = Kind::Play}, 20},  // loops several times
      {0, {.kind = Kind::SetPitch, .value = -1}, 5},
      {0, {.kind = Kind::Pause}, 2},
      {0, {.kind = Kind::Play}, 3},
      {1, {.kind = Kind::SetPitch, .value = -0.5}, 30},  // loops backwards
      {0, {.kind = Kind::SetPosition, .value = 2000}, 0},
      {0, {.kind = Kind::SetPitch, .value = -1.5}, 6},  // runs off the start and stops
      {1, {.kind = Kind::Stop}, 1},
  };
  int line = 0;
  for (const Step& s : script) {
    rig.send(s.voice, s.command);
    rig.run(s.steps_after);
    for (uint32_t v = 0; v < 2; ++v) {
      const VoiceReport mixed = rig.mixer->report(v);
      const VoiceReport counted = rig.null_device.report(v);
      EXPECT_NEAR(mixed.position, counted.position, 1e-6) << "voice " << v << " after step " << line;
      EXPECT_EQ(mixed.state, counted.state) << "voice " << v << " after step " << line;
      EXPECT_EQ(mixed.applied_sequence, counted.applied_sequence) << "voice " << v << " after step " << line;
    }
    ++line;
  }
}

TEST(SdlMixer, APlayWaitsForItsClipToDecode) {
  Rig rig;
  rig.put(0, "Tone");
  rig.send(0, {.kind = Kind::SetPosition, .value = 4800});
  rig.send(0, {.kind = Kind::Play});
  rig.mixer->finish_decoding();
  const auto out = rig.run(4);
  // 1500 frames hold almost 14 cycles of 440 Hz, so the peak is certain to be among them; 0.3
  // leaves room below the written 0.5 for lossy coding.
  EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.3f) << "the tone is heard once decoded";
  EXPECT_NEAR(rig.mixer->report(0).position, 4800 + 4 * kStep, 1e-6) << "from the position set before it was ready";
}

TEST(SdlMixer, AClipFromAFileOutsideTheContentIsDecodedOnTheWorkerAndHeard) {
  Rig rig;
  ToneFolder downloads{"downloads"};
  const auto song = downloads.root / "nb4.mp3";  // a downloaded song, whatever its name says
  // WAV data goes under an mp3 name, so the decoder has to go by what the file contains.
  write_tone(song, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1, 9600, 440);
  const AudioClip clip{rig.resources.add_file(song, ResourceKind::Audio)};
  rig.send(0, {.kind = Kind::SetClip, .clip = clip, .length = 9600});
  rig.send(0, {.kind = Kind::Play});
  rig.mixer->finish_decoding();
  const auto out = rig.run(4);
  EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.3f) << "the file's tone is heard";
}

TEST(SdlMixer, AClipThatCannotDecodePlaysSilentWithItsClockRunning) {
  Rig rig;
  // A header that reads but a stream that does not: the source was told a length.
  rig.send(0, {.kind = Kind::SetClip, .clip = rig.resources.audio("Broken"), .length = 48000});
  rig.send(0, {.kind = Kind::Play});
  rig.mixer->finish_decoding();
  const auto out = rig.run(8);
  EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0) << "silent";
  EXPECT_EQ(rig.mixer->report(0).state, Voice::State::Playing) << "but playing";
  // 8 * 375 = 3000 frames is well short of the 48000 the source was told, so the voice is still
  // playing when it is checked.
  EXPECT_NEAR(rig.mixer->report(0).position, 8 * kStep, 1e-6) << "and counting";
}

TEST(SdlMixer, RetiredClipsComeBackAndPlayAgain) {
  Rig rig(/*budget=*/0);  // every clip no voice holds is retired at once
  for (int round = 0; round < 3; ++round) {
    // The rounds play Tone, Short and Tone again. By the third, Tone has been replaced and
    // retired, so it has to be decoded afresh to be heard.
    rig.put(0, round % 2 ? "Short" : "Tone");
    rig.send(0, {.kind = Kind::Play});
    rig.mixer->finish_decoding();
    const auto out = rig.run(3);
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.3f) << "round " << round << " plays";
  }
}

TEST(SdlMixer, SongTimeIsThePositionHeardNow) {
  Rig rig;
  rig.put(0, "Tone");
  rig.send(0, {.kind = Kind::SetPosition, .value = 24000});
  // The position is already set to 24000, but song time follows mixed buffers, and none has been
  // mixed.
  EXPECT_NEAR(rig.mixer->song_time(0), 0, 1e-9) << "nothing mixed yet";
  rig.send(0, {.kind = Kind::Play});
  rig.mixer->finish_decoding();
  rig.run(8);
  // Of the eight buffers the last begins after seven: 24000 + 7 * 375 = 26625 frames. The test's
  // clock has stood still throughout, so no time since that buffer is added.
  const double last_buffer_start = (24000.0 + 7 * kStep) / 48000;
  const double latency = static_cast<double>(rig.mixer->buffer_frames()) / 48000;
  EXPECT_NEAR(rig.mixer->song_time(0), last_buffer_start - latency, 1e-9)
      << "the last buffer starts being heard one device buffer after it was mixed";
  // Only the clock moves here and nothing more is mixed, so the advance comes from the time passed
  // since the last buffer.
  rig.now += latency;
  EXPECT_NEAR(rig.mixer->song_time(0), last_buffer_start, 1e-9) << "and runs on with the clock";
}

TEST(SdlMixer, SourcesPlayThroughItAndTheMasterVolumeMutes) {
  ToneFolder folder("engine");
  write_tone(folder.root / "Tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, 44100, 440);
  Harness h({.content = folder.root});
  auto owned = SdlMixer::offline(h.resources(), {.clock = [] { return 5.0; }});
  // Taken before the pointer is moved into the audio system. The move changes the owner and not
  // the object, so the reference stays good while the system keeps the device.
  SdlMixer& mixer = *owned;
  AudioSystem& audio = h.engine().system<AudioSystem>();
  ASSERT_TRUE(audio.set_device(std::move(owned)).ok());
  AudioSource& source = h.engine().create("Player").add<AudioSource>();
  source.set_clip(h.resources().audio("Tone"));
  source.play();
  // The clip and the play request go to the mixer during a step, so this comes before the wait for
  // decoding.
  h.step();
  mixer.finish_decoding();
  std::vector<float> buffer(2 * 400);
  // Renders first and steps afterwards, so that the source has read the new report by the time the
  // lambda returns.
  auto mix_a_frame = [&] {
    mixer.render(buffer.data(), 400);  // 400 frames: one frame's worth at 120 a second
    h.step();
    return *std::max_element(buffer.begin(), buffer.end());
  };
  for (int i = 0; i < 10; ++i) mix_a_frame();
  EXPECT_NEAR(source.position(), 4000.0 / 48000, 1e-9) << "the source reads what was mixed";
  const double latency = static_cast<double>(mixer.buffer_frames()) / 48000;
  // The tenth buffer began after nine of 400 frames, hence 3600, while the position above counts
  // all 4000.
  EXPECT_NEAR(source.song_time(), 3600.0 / 48000 - latency, 1e-9) << "and hears the last buffer one buffer later";
  EXPECT_TRUE(source.is_playing());
  audio.set_master_volume(0);
  // A step carries the new volume to the mixer. The next buffer still ramps from the old level, so
  // only the one after it is compared with zero.
  h.step();
  mix_a_frame();  // the fade
  EXPECT_EQ(mix_a_frame(), 0) << "muted";
  EXPECT_TRUE(source.is_playing()) << "but still playing";
  audio.set_master_volume(1);
  h.step();
  mix_a_frame();
  EXPECT_GT(mix_a_frame(), 0.3f) << "loud again";
}

TEST(SdlMixer, ManyVoicesGrowTheMixer) {
  Rig rig;
  // Rig numbers commands by voice index, and the highest voice used here is 196.
  rig.sequences.resize(200);
  for (uint32_t v = 0; v < 200; v += 7) {
    rig.put(v, "Short");
    // 29 voices play the same clip in step; at 0.01 each their sum stays near 0.15, far from full
    // scale.
    rig.send(v, {.kind = Kind::SetVolume, .value = 0.01});
    rig.send(v, {.kind = Kind::Play});
  }
  rig.mixer->finish_decoding();
  rig.run(2);
  for (uint32_t v = 0; v < 200; v += 7) {
    EXPECT_NEAR(rig.mixer->report(v).position, 2 * kStep, 1e-6) << "voice " << v;
  }
}

// No device to open (a driver that does not exist stands for no sound
// server): the mixer opens anyway and mixes each frame's time itself, so a
// playing voice's clock runs on with the time that passed, a buffer at a
// time (frames of up to a quarter second; a longer stall is skipped).
TEST(SdlMixer, WithoutADeviceTheClocksRunOnSilently) {
  velora::testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  ToneFolder folder{"silent"};
  write_tone(folder.root / "Tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 48000, 2, 48000 * 4, 440);
  Resources resources(folder.root);
  double now = 50;
  auto mixer = SdlMixer::open(resources, {.buffer_frames = 512, .clock = [&now] { return now; }});
  ASSERT_FALSE(mixer->has_device()) << "nothing to open";
  const AudioClip clip = resources.audio("Tone");
  mixer->submit({.kind = Kind::SetClip, .voice = 0, .sequence = 1, .clip = clip, .length = 48000 * 4});
  mixer->finish_decoding();
  mixer->submit({.kind = Kind::Play, .voice = 0, .sequence = 2});
  mixer->frame(0);  // the play is mixed from now on
  const double start = mixer->report(0).position;
  struct Step {
    double seconds;
    double played;  // seconds of the clip, to a buffer
  };
  const Step steps[] = {{0.2, 0.2}, {0.1, 0.3}, {0.008, 0.308}, {0.2, 0.508}};
  for (const Step& step : steps) {
    now += step.seconds;
    mixer->frame(0);
    mixer->frame(0);  // the reports of what it mixed come back
    const double played = (mixer->report(0).position - start) / 48000;
    EXPECT_NEAR(played, step.played, 512.0 / 48000) << "after " << step.played << " s without a device";
    EXPECT_EQ(mixer->report(0).state, Voice::State::Playing);
  }
}

}  // namespace
}  // namespace velora::platform
