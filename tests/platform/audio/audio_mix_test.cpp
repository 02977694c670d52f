// The player's mix (music, effects, mute) and the focus fade, read from what
// the audio system tells its device.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "clip_files.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/audio/null_audio_device.hpp"
#include "support/harness.hpp"

namespace velora::platform {
namespace {

// The null device, noting the volumes it is told.
class NotingDevice final : public AudioDevice {
 public:
  // The notes live outside the device because the audio system takes ownership of it.
  std::map<uint32_t, double>* volumes;
  float* master;
  NotingDevice(std::map<uint32_t, double>* v, float* m) : volumes(v), master(m) {}
  int sample_rate() const override { return inner_.sample_rate(); }
  void submit(const VoiceCommand& c) override {
    // Keeps the latest volume for each voice. Every command still goes on to inner_, so playback
    // runs as it would without the notes.
    if (c.kind == VoiceCommand::Kind::SetVolume) (*volumes)[c.voice] = c.value;
    inner_.submit(c);
  }
  void frame(double seconds) override { inner_.frame(seconds); }
  VoiceReport report(uint32_t voice) const override { return inner_.report(voice); }
  // Only noted; inner_ is not told.
  void set_master_volume(float v) override { *master = v; }

 private:
  NullAudioDevice inner_;
};

struct MixFixture {
  testing::ClipFolder clips;
  // Members are built in the order they are written, so the effect clip is on disk before the
  // harness is given the folder. The bool only gives this code its place in that order.
  bool made_effects = [this] {
    std::filesystem::create_directories(clips.root / "Sfx");
    testing::write_silent_wav(clips.root / "Sfx" / "Tick.wav", 48000, 48000);
    return true;
  }();
  Harness h{HarnessDef{.content = clips.root}};
  std::map<uint32_t, double> volumes;
  float master = 1;
  AudioSystem& audio = h.engine().system<AudioSystem>();
  AudioSource& song = h.engine().create("Song").add<AudioSource>();
  AudioSource& effect = h.engine().create("Effect").add<AudioSource>();

  MixFixture() {
    // Comes before the clips are put on, as the audio system refuses a new device once a voice is
    // held.
    EXPECT_TRUE(audio.set_device(std::make_unique<NotingDevice>(&volumes, &master)));
    song.set_clip(h.resources().audio("OneSecond"));
    effect.set_clip(h.resources().audio("Sfx/Tick"));
  }
  // Voices are handed out in the order the sources first play a part: the
  // song holds voice 0, the effect 1, a third source 2.
  double sent(uint32_t voice) { return volumes.at(voice); }
};

TEST(AudioMix, MusicAndEffectsScaleEachSourceAndMuteSilencesAll) {
  MixFixture f;
  f.song.set_volume(0.8f);
  // The song is sent 0.8 * 0.5 = 0.4 and the effect 1 * 0.25.
  f.audio.set_mix(0.5f, 0.25f, false);
  EXPECT_NEAR(f.sent(0), 0.4, 1e-6) << "a song at its own 0.8 times the music level";
  EXPECT_NEAR(f.sent(1), 0.25, 1e-6) << "an Sfx/ clip at the effects level";
  EXPECT_FLOAT_EQ(f.song.volume(), 0.8f) << "the source still reads its own volume";

  // The change of clip alone sends a new volume, 1 * 0.5, with no further set_mix.
  f.effect.set_clip(f.h.resources().audio("TenSeconds"));
  EXPECT_NEAR(f.sent(1), 0.5, 1e-6) << "a music clip put on the same source follows the music level";
  AudioSource& late = f.h.engine().create("Late").add<AudioSource>();
  late.set_clip(f.h.resources().audio("Sfx/Tick"));
  EXPECT_NEAR(f.sent(2), 0.25, 1e-6) << "a source made after the change takes the mix too";

  // Mute goes through the master volume, with the two levels left as they were.
  f.audio.set_mix(0.5f, 0.25f, true);
  EXPECT_EQ(f.master, 0.f) << "muted";
  f.audio.set_mix(0.5f, 0.25f, false);
  EXPECT_EQ(f.master, 1.f);
}

TEST(AudioMix, FocusLossFadesOutPausesAndResumes) {
  MixFixture f;
  f.song.play();
  f.h.step(12);
  // 12 frames of 1/120 s put the song at 0.1 s. Resume has to come back to this point.
  const double fade_began = f.song.position();
  f.audio.fade_out_and_pause();
  f.h.step(12);  // 0.1 s of a 0.25 s fade
  EXPECT_GT(f.master, 0.f) << "fading, not cut";
  EXPECT_LT(f.master, 1.f);
  EXPECT_TRUE(f.song.is_playing()) << "still playing while it fades";
  // 36 frames in all, or 0.3 s, which is past the end of the fade.
  f.h.step(24);
  EXPECT_EQ(f.master, 0.f);
  EXPECT_FALSE(f.song.is_playing()) << "paused once silent";
  // Later than fade_began, because the song played on while it faded.
  const double at = f.song.position();
  f.h.step(60);
  EXPECT_DOUBLE_EQ(f.song.position(), at) << "a paused song does not move on";
  EXPECT_FALSE(f.effect.is_playing()) << "a source that was not playing is left alone";

  f.audio.resume();
  EXPECT_DOUBLE_EQ(f.song.position(), fade_began) << "from where the fade began: nothing faded out is lost";
  f.h.step(1);
  EXPECT_TRUE(f.song.is_playing()) << "plays again";
  EXPECT_LT(f.master, 1.f) << "and fades back in";
  // 41 frames since resume, long enough for the fade back in to end.
  f.h.step(40);
  EXPECT_EQ(f.master, 1.f);
  EXPECT_GT(f.song.position(), fade_began);
}

}  // namespace
}  // namespace velora::platform
