// The mixing routine run straight into buffers: levels, pitch, reverse,
// loops and the absence of clicks, against samples computed by hand.
#include "platform/audio/sdl_mixer_core.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "mixer_test_support.hpp"

namespace velora::platform {
namespace {
using testing::make_clip;
using testing::ramp_clip;
using testing::sine;
using Kind = VoiceCommand::Kind;

// A mixer with a few voices and a message helper.
struct Bench {
  // Declared before the core because members are initialised in this order and the core is built
  // over the vector. The core works in this memory directly until a Grow message hands it other
  // storage.
  std::vector<MixerVoice> storage = std::vector<MixerVoice>(8);
  MixerCore core{storage};
  // One counter serves all the voices, so each message carries a higher number than the one before
  // it, starting at 1.
  uint32_t sequence = 0;

  void send(uint32_t voice, Kind kind, double value = 0, bool flag = false) {
    MixerMessage m{.command = {.kind = kind, .voice = voice, .sequence = ++sequence, .value = value, .flag = flag}};
    MixerReturn unused;
    core.apply(m, unused);
  }
  void put(uint32_t voice, const DecodedClip& clip) {
    // The message points at the caller's clip, which therefore has to outlive the mixing; the
    // tests declare their clips before the Bench so that they are destroyed after it. The clip id
    // is the voice number plus one, so voice 0 gets id 1.
    MixerMessage m{.command = {.kind = Kind::SetClip,
                               .voice = voice,
                               .sequence = ++sequence,
                               .clip = {voice + 1},
                               .length = clip.frames},
                   .clip = &clip};
    MixerReturn unused;
    core.apply(m, unused);
  }
  std::vector<float> mix(int frames) {
    // Two floats for each frame, left then right, so frame k is read at out[2 * k] and out[2 * k +
    // 1].
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    core.mix(out.data(), frames);
    return out;
  }
};

TEST(MixerCore, VolumesScaleAndSourcesAdd) {
  const DecodedClip a = make_clip(4000, sine(300, 0.4));
  const DecodedClip b = make_clip(4000, sine(700, 0.3), sine(500, 0.2));
  Bench m;
  m.put(0, a);
  m.put(1, b);
  m.send(0, Kind::SetVolume, 0.5);
  m.send(1, Kind::SetVolume, 0.25);
  m.send(0, Kind::Play);
  m.send(1, Kind::Play);
  const auto out = m.mix(1024);
  // The opening kDeclickFrames frames are left out because the voices may still be easing in from
  // silence there; after that the output must match the plain sum.
  for (int k = kDeclickFrames; k < 1024; ++k) {
    // Dividing by 32768 turns 16-bit samples into the mixer's float scale. The left sum peaks at
    // no more than 0.5 * 0.4 + 0.25 * 0.3 = 0.275, so the expected value is a straight sum with no
    // bending near full scale.
    const float left = 0.5f * a.samples[2 * k] / 32768.f + 0.25f * b.samples[2 * k] / 32768.f;
    const float right = 0.5f * a.samples[2 * k + 1] / 32768.f + 0.25f * b.samples[2 * k + 1] / 32768.f;
    ASSERT_NEAR(out[2 * k], left, 1e-6) << "left frame " << k;
    ASSERT_NEAR(out[2 * k + 1], right, 1e-6) << "right frame " << k;
  }
}

TEST(MixerCore, PitchReadsTheClipAtItsSpeedAndDirection) {
  struct Case {
    float pitch;
    double start;
  };
  // Each start keeps the whole run inside the 20000 frames, so no end or loop interferes: pitch
  // -2.5 from 18000 gets down to 18000 - 5120 = 12880, and pitch 2 from 0 reaches 4096.
  const Case cases[] = {{2, 0}, {-1, 15000}, {0.5, 100}, {-2.5, 18000}, {1.25, 3}};
  const DecodedClip ramp = ramp_clip(20000);
  for (const Case& c : cases) {
    Bench m;
    m.put(0, ramp);
    m.send(0, Kind::SetPosition, c.start);
    m.send(0, Kind::SetPitch, c.pitch);
    m.send(0, Kind::Play);
    const auto out = m.mix(2048);
    for (int k = kDeclickFrames; k < 2048; ++k) {
      // Every sample of the ramp is its own position, so the output shows where the voice was
      // reading. At pitch 1.25 from 3, frame 1001 is read at 1254.25, between two clip frames, and
      // must come out as 1254.25 / 32768.
      const double position = c.start + k * static_cast<double>(c.pitch);
      ASSERT_NEAR(out[2 * k], position / 32768.0, 1e-6) << "pitch " << c.pitch << " frame " << k;
    }
    // The report names the frame to be read next, so it has moved 2048 times, one more than the
    // last frame heard.
    EXPECT_NEAR(m.core.report(0).position, c.start + 2048.0 * c.pitch, 1e-9) << "pitch " << c.pitch;
  }
}

TEST(MixerCore, ASharedStartBeginsEveryVoiceOnTheSameSample) {
  const DecodedClip ramp = ramp_clip(20000);
  Bench m;
  for (uint32_t v = 0; v < 3; ++v) m.put(v, ramp);
  // Every Play of a shared start carries the same id and the number of voices expected. A voice
  // that arrives early is held, neither moving nor reported as playing, until the third one comes
  // in.
  auto play_together = [&](uint32_t voice, uint32_t id) {
    MixerMessage msg{
        .command = {.kind = Kind::Play, .voice = voice, .sequence = ++m.sequence, .together = id, .together_count = 3}};
    MixerReturn unused;
    m.core.apply(msg, unused);
  };
  play_together(0, 1);
  play_together(1, 1);
  m.mix(512);  // the third voice's clip is still decoding
  EXPECT_EQ(m.core.report(0).position, 0) << "held until the whole start can play";
  EXPECT_EQ(m.core.report(0).state, Voice::State::Stopped) << "not yet playing";
  play_together(2, 1);
  // The earlier 512 frames must not count for the two held voices: all three end at 512, where a
  // voice that had started early would be at 1024.
  m.mix(512);
  for (uint32_t v = 0; v < 3; ++v)
    EXPECT_EQ(m.core.report(v).position, 512) << "voice " << v << " started with the others";

  // A stop on a held voice takes it out; the rest start when the others arrive.
  Bench n;
  for (uint32_t v = 0; v < 3; ++v) n.put(v, ramp);
  MixerReturn unused;
  for (uint32_t v : {0u, 1u}) {
    n.core.apply(
        {.command = {.kind = Kind::Play, .voice = v, .sequence = ++n.sequence, .together = 7, .together_count = 3}},
        unused);
  }
  // The count in the messages stays 3 although one voice has dropped out, so the stopped voice
  // must still be counted as accounted for. Otherwise voices 0 and 2 would wait for a third Play
  // that does not come.
  n.send(1, Kind::Stop);
  n.core.apply(
      {.command = {.kind = Kind::Play, .voice = 2, .sequence = ++n.sequence, .together = 7, .together_count = 3}},
      unused);
  n.mix(256);
  EXPECT_EQ(n.core.report(0).position, 256) << "voice 0 starts with voice 2";
  EXPECT_EQ(n.core.report(2).position, 256) << "voice 2";
  EXPECT_EQ(n.core.report(1).position, 0) << "the stopped voice stays stopped";
}

TEST(MixerCore, EndOfTheClipStopsTheVoiceAtTheStart) {
  const DecodedClip ramp = ramp_clip(1000);
  Bench m;
  m.put(0, ramp);
  m.send(0, Kind::Play);
  // 500 frames more than the clip holds, so the end falls inside the buffer. The silence check
  // below reads frame 1000 + kDeclickFrames, which lies in the buffer as long as kDeclickFrames is
  // under 500.
  const auto out = m.mix(1500);
  EXPECT_NEAR(out[2 * 999], 999 / 32768.0, 1e-6) << "the last frame still plays";
  EXPECT_FLOAT_EQ(out[2 * (1000 + kDeclickFrames)], 0) << "silence once the tail has died away";
  const VoiceReport r = m.core.report(0);
  EXPECT_EQ(r.state, Voice::State::Stopped) << "an ended voice stops";
  EXPECT_EQ(r.position, 0) << "and rewinds";
}

TEST(MixerCore, NoClickWhereTheSoundWouldJump) {
  // 441 Hz at 48 kHz has a period of 108.84 frames: a clip of 1000 frames ends
  // part way through one, so its loop point is a jump.
  const DecodedClip tone = make_clip(1000, sine(441, 0.5));
  // The slope of a sine is steepest where it crosses zero: 2 * pi * 441 * 0.5 / 48000 is about
  // 0.029 a frame.
  const float natural = static_cast<float>(2 * testing::kPi * 441 * 0.5 / 48000);  // the tone's own largest step
  // A tone of amplitude 0.5 can jump by 1.0 at most, from -0.5 to 0.5. Spread evenly over
  // kDeclickFrames, that adds 1 / kDeclickFrames to each frame's own step, and anything larger
  // counts as a click.
  const float allowed = natural + 1.0f / kDeclickFrames;
  struct Case {
    const char* what;
    float pitch;
    bool loop;
    Kind then;  // sent after the first buffer
  };
  // The cases that send SetVolume set it to 1, which leaves the level alone, so the jump they test
  // is the one at the clip's own edge.
  const Case cases[] = {
      {"forward loop point", 1, true, Kind::SetVolume},
      {"backward loop point", -1, true, Kind::SetVolume},
      {"stop", 1, true, Kind::Stop},
      {"pause", 1, true, Kind::Pause},
      {"end of the clip", 1, false, Kind::SetVolume},
      {"a new position", 1, true, Kind::SetPosition},
      {"a reset voice", 1, true, Kind::Reset},
  };
  for (const Case& c : cases) {
    Bench m;
    m.put(0, tone);
    m.send(0, Kind::SetLoop, 0, c.loop);
    m.send(0, Kind::SetPitch, c.pitch);
    // 600 keeps the clip's edges out of the first buffer and puts them in the second. Forwards the
    // voice stands at 900 after 300 frames and meets the end 100 frames later; backwards it stands
    // at 300 and meets the start 300 frames later.
    m.send(0, Kind::SetPosition, 600);
    m.send(0, Kind::Play);
    std::vector<float> out = m.mix(300);
    m.send(0, c.then, c.then == Kind::SetPosition ? 27 : 1);
    const std::vector<float> more = m.mix(1200);
    // The buffers are joined before measuring because the command takes effect at the seam between
    // them, and a step there would show in neither buffer alone.
    out.insert(out.end(), more.begin(), more.end());
    EXPECT_LE(testing::largest_step(out), allowed) << c.what;
  }
}

TEST(MixerCore, VolumeChangesRampWithoutSteps) {
  const DecodedClip level = make_clip(48000, [](int64_t) { return 0.6; });
  Bench m;
  m.put(0, level);
  m.send(0, Kind::Play);
  const std::vector<float> before = m.mix(512);
  m.send(0, Kind::SetVolume, 0);
  std::vector<float> out(before.end() - 2, before.end());  // the last frame before the change
  const auto more = m.mix(512);
  out.insert(out.end(), more.begin(), more.end());
  // A straight ramp over the buffer moves 0.6 / 512, about 0.0012, each frame; the 1e-5 allows for
  // rounding.
  EXPECT_LE(testing::largest_step(out), 0.6f / 512 + 1e-5f) << "from 0.6 to silence over one buffer";
  EXPECT_NEAR(out.back(), 0, 1e-6) << "ends at the new volume";
}

TEST(MixerCore, MasterVolumeScalesTheMixAndRamps) {
  const DecodedClip level = make_clip(48000, [](int64_t) { return 0.5; });
  Bench m;
  m.put(0, level);
  m.send(0, Kind::Play);
  const std::vector<float> loud = m.mix(512);
  MixerReturn unused;
  m.core.apply({.kind = MixerMessage::Kind::Master, .volume = 0}, unused);
  // The last loud frame goes in front, so that a sudden cut at the first sample of the fade would
  // be measured too.
  std::vector<float> out(loud.end() - 2, loud.end());
  const auto fading = m.mix(512);
  out.insert(out.end(), fading.begin(), fading.end());
  EXPECT_LE(testing::largest_step(out), 0.5f / 512 + 1e-5f) << "muting fades over one buffer";
  const auto muted = m.mix(512);
  EXPECT_EQ(*std::max_element(muted.begin(), muted.end()), 0) << "then silence";
  EXPECT_NEAR(m.core.report(0).position, 3 * 512, 1e-9) << "while the clock runs on";
  m.core.apply({.kind = MixerMessage::Kind::Master, .volume = 0.5f}, unused);
  // This buffer ramps from silence up to the new volume, so its level is still changing; the next
  // one is steady at 0.5 * 0.5 = 0.25.
  m.mix(512);
  EXPECT_NEAR(m.mix(512).back(), 0.25f, 1e-4) << "half the master volume, half the level";
}

TEST(MixerCore, LoudMixesSaturateWithinFullScale) {
  const DecodedClip loud = make_clip(4000, [](int64_t) { return 0.9; });
  Bench m;
  // Four voices at 0.9 add up to 3.6, which has to be brought down to between 0.95 and 1.
  for (uint32_t v = 0; v < 4; ++v) {
    m.put(v, loud);
    m.send(v, Kind::Play);
  }
  const auto out = m.mix(2048);
  const float peak = *std::max_element(out.begin(), out.end());
  EXPECT_LE(peak, 1.0f) << "four voices at 0.9 stay inside full scale";
  EXPECT_GT(peak, 0.95f) << "and still sound loud";
  EXPECT_GT(out[2 * 1000], kClipKnee) << "a sum past the knee is bent, not cut back";
}

TEST(MixerCore, ASilentClipRunsItsClock) {
  Bench m;
  // The message has a length but no sample pointer. The length alone must carry the clock, and
  // 4800 frames are enough that 1000 do not reach the end.
  MixerMessage m_clip{.command = {.kind = Kind::SetClip, .voice = 0, .sequence = 1, .clip = {7}, .length = 4800}};
  MixerReturn unused;
  m.core.apply(m_clip, unused);  // no samples: the clip did not decode
  m.send(0, Kind::Play);
  const auto out = m.mix(1000);
  EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0) << "nothing is heard";
  EXPECT_EQ(m.core.report(0).position, 1000) << "but the clock runs";
}

TEST(MixerCore, GrowMovesVoicesAndGivesTheOldStorageBack) {
  const DecodedClip ramp = ramp_clip(20000);
  Bench m;
  m.put(0, ramp);
  m.send(0, Kind::Play);
  m.mix(100);
  std::vector<MixerVoice> larger(64);
  MixerReturn back;
  // The new storage is allocated by the caller and the old pointer returns through `back`; the
  // true result says that there is something to take back.
  ASSERT_TRUE(m.core.apply({.kind = MixerMessage::Kind::Grow, .storage = larger.data(), .capacity = 64}, back));
  EXPECT_EQ(back.storage, m.storage.data()) << "the old voices come back to be freed";
  // The voice had played 100 frames before the move, so frame kDeclickFrames of this buffer reads
  // 100 + kDeclickFrames. The one frame more makes that index exist.
  const auto out = m.mix(kDeclickFrames + 1);
  EXPECT_NEAR(out[2 * kDeclickFrames], (100.0 + kDeclickFrames) / 32768.0, 1e-6) << "the voice plays on";
  // Voice 0 still holds the clip when it is retired, so the core has to let go of it before giving
  // the pointer back; the owner could not free the samples otherwise.
  ASSERT_TRUE(m.core.apply({.kind = MixerMessage::Kind::Retire, .clip = &ramp}, back));
  EXPECT_EQ(back.clip, &ramp) << "a retired clip comes back";
  EXPECT_EQ(larger[0].clip, nullptr) << "and no voice reads it any more";
}

}  // namespace
}  // namespace velora::platform
