// The same seed gives the same sound, compared here by the decoded samples
// (ogg_serial_test.cpp holds the files to the same bytes).
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "audio/codec.hpp"
#include "audio/songs.hpp"
#include "audio/style.hpp"
#include "audio_files.hpp"
#include "rng.hpp"
#include "thread_pool.hpp"

namespace {

using namespace contentgen::audio;

Audio render_clip(uint64_t seed, int index) {
  return render_song_clip(song_styles(seed)[static_cast<size_t>(index)]).audio;
}

// Written as the build writes a clip, then decoded.
std::vector<float> decoded_after_writing(const Audio& audio, const std::filesystem::path& file) {
  auto written = write_at_target_loudness(file, audio, FileFormat::OggVorbis);
  EXPECT_TRUE(written.ok()) << written.error();
  return written.ok() ? written->decoded.samples : std::vector<float>{};
}

class AudioDeterminism : public audio_test::WrittenFilesTest {};

TEST_F(AudioDeterminism, WorkersRenderTheSameSamplesAsOneThread) {
  const std::vector<int> clips = {3, 17, 30};
  std::vector<Audio> serial, parallel(clips.size());
  for (int clip : clips) serial.push_back(render_clip(contentgen::kDefaultSeed, clip));
  contentgen::ThreadPool pool(3);
  for (size_t i = 0; i < clips.size(); ++i)
    pool.submit([&, i] { parallel[i] = render_clip(contentgen::kDefaultSeed, clips[i]); });
  pool.wait();
  for (size_t i = 0; i < clips.size(); ++i) EXPECT_EQ(serial[i].samples, parallel[i].samples) << "clip " << clips[i];
}

TEST_F(AudioDeterminism, EncodingTwiceDecodesToTheSameSamples) {
  const Audio clip = render_clip(contentgen::kDefaultSeed, 8);
  const auto first = decoded_after_writing(clip, folder_ / "a.ogg");
  const auto second = decoded_after_writing(clip, folder_ / "b.ogg");
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second) << "the encoder must not depend on anything but its input";
}

// A fresh render in this process against the file the build wrote: the build
// used the default seed, and nothing about the run changed the music.
TEST_F(AudioDeterminism, BuildsClipMatchesAFreshRender) {
  const int index = 21;
  const auto fresh = decoded_after_writing(render_clip(contentgen::kDefaultSeed, index), folder_ / "fresh.ogg");
  auto built = read_audio(audio_test::clip_file(index));
  ASSERT_TRUE(built.ok()) << built.error();
  EXPECT_EQ(built->samples, fresh) << "s" << index << " of the build differs from a fresh render";
}

TEST_F(AudioDeterminism, OtherSeedsComposeOtherMusic) {
  EXPECT_NE(render_clip(1, 5).samples, render_clip(2, 5).samples);
}

}  // namespace
