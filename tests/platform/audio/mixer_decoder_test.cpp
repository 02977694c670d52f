// Decoding clip files written by the test itself: formats, rates, channels,
// and files that hold no sound.
#include "platform/audio/clip_decoder.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "mixer_test_support.hpp"
#include "platform/audio/clip_header.hpp"

namespace velora::platform {
namespace {
using testing::ToneFolder;
using testing::write_tone;

// Zero crossings of the left side, upwards: the tone's cycles.
int rising_crossings(const DecodedClip& clip) {
  int n = 0;
  // Zero belongs to the upper side, so a crossing that lands exactly on zero counts once. A tone
  // that begins at zero has no earlier sample to rise from: 500 cycles give about 499 crossings,
  // which the tolerance of 2 allows for.
  for (int64_t i = 1; i < clip.frames; ++i) n += clip.samples[2 * (i - 1)] < 0 && clip.samples[2 * i] >= 0;
  return n;
}

TEST(ClipDecoder, DecodesEveryFormatToTheDeviceRateAtTheRightSpeed) {
  struct Case {
    const char* file;
    int format, rate, channels;
  };
  // The rates lie below, at and above the device's 48000, and the last file has three channels,
  // more than the output's two.
  const Case cases[] = {
      {"a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1}, {"b.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 2},
      {"c.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2}, {"d.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 32000, 1},
      {"e.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 96000, 3},
  };
  ToneFolder folder("decode");
  for (const Case& c : cases) {
    const auto file = folder.root / c.file;
    // As many frames as the rate makes one second of sound whatever the file's rate, so each clip
    // should hold 500 cycles after conversion.
    ASSERT_TRUE(write_tone(file, c.format, c.rate, c.channels, c.rate, 500)) << c.file << " could not be written";
    const auto header = read_clip_header(file);
    ASSERT_TRUE(header.ok()) << c.file << ": " << header.error();
    const auto clip = decode_clip(file, 48000);
    ASSERT_TRUE(clip.ok()) << c.file << ": " << clip.error();
    EXPECT_EQ(clip->sample_rate, 48000) << c.file;
    // Sources get their length from the header before anything is decoded, so both ways of working
    // it out must give the same number.
    EXPECT_EQ(clip->frames, header->frames_at(48000)) << c.file << ": as long as the sources are told";
    EXPECT_EQ(clip->samples.size(), static_cast<size_t>(clip->frames) * 2) << c.file;
    EXPECT_NEAR(rising_crossings(*clip), 500, 2) << c.file << ": one second of 500 Hz stays 500 Hz";
    int16_t peak = 0;
    for (size_t s = 0; s < clip->samples.size(); ++s) peak = std::max<int16_t>(peak, clip->samples[s]);
    EXPECT_NEAR(peak / 32768.0, 0.5, 0.05) << c.file << ": level kept";
    // Samples 2000 and 2001 are the left and right of frame 1000. The same tone is written to
    // every channel, so the sides must be equal for one, two or three channels.
    EXPECT_EQ(clip->samples[2000], clip->samples[2001]) << c.file << ": mono and the first two sides play on both";
  }
}

TEST(ClipDecoder, LosslessAtTheDeviceRateIsExact) {
  ToneFolder folder("exact");
  const auto file = folder.root / "exact.wav";
  ASSERT_TRUE(write_tone(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1, 4800, 440));
  const auto clip = decode_clip(file, 48000);
  ASSERT_TRUE(clip.ok()) << clip.error();
  for (int64_t i = 0; i < clip->frames; ++i) {
    // The file is already at the device rate, so no resampling comes between the formula and the
    // samples; two 16-bit steps are left for rounding. The amplitude 0.5 matches the default of
    // write_tone.
    const double expected = testing::sine(440, 0.5)(i);
    ASSERT_NEAR(clip->samples[2 * i] / 32768.0, expected, 2.0 / 32768) << "frame " << i;
  }
}

TEST(ClipDecoder, FilesWithoutSoundFail) {
  ToneFolder folder("bad");
  // The temporary stream creates the file and closes it at the end of the statement, leaving zero
  // bytes.
  std::ofstream(folder.root / "empty.ogg", std::ios::binary);
  std::ofstream(folder.root / "garbage.ogg", std::ios::binary) << "this is no ogg stream";
  // This one is a proper WAV file with zero frames, so it must be refused for having no sound
  // rather than for a bad header.
  ASSERT_TRUE(write_tone(folder.root / "no_frames.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1, 0, 440));
  for (const char* name : {"missing.ogg", "empty.ogg", "garbage.ogg", "no_frames.wav"}) {
    const auto clip = decode_clip(folder.root / name, 48000);
    EXPECT_FALSE(clip.ok()) << name << " decoded";
    EXPECT_FALSE(clip.error().empty()) << name << " failed without a reason";
    EXPECT_FALSE(count_decodable_frames(folder.root / name).ok()) << name << ": the check passed what cannot play";
  }
}

// The check that keeps no samples reads exactly what decoding reads.
TEST(ClipDecoder, CountingFramesAgreesWithDecoding) {
  struct Case {
    const char* name;
    int format, rate, channels;
    int64_t frames;
  };
  const Case cases[] = {{"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 2, 12345},
                        {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 1, 44100}};
  ToneFolder folder("count");
  for (const Case& c : cases) {
    ASSERT_TRUE(write_tone(folder.root / c.name, c.format, c.rate, c.channels, c.frames, 440)) << c.name;
    const auto frames = count_decodable_frames(folder.root / c.name);
    ASSERT_TRUE(frames.ok()) << c.name << ": " << frames.error();
    // Decoding at 48000 would turn the 44100 frames of the second file into about 48000, and the
    // counts could not be compared.
    const auto clip = decode_clip(folder.root / c.name, c.rate);  // at its own rate, every frame counts
    ASSERT_TRUE(clip.ok()) << c.name;
    EXPECT_EQ(*frames, clip->frames) << c.name;
  }
}

}  // namespace
}  // namespace velora::platform
