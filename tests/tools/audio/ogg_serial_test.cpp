// The Ogg stream serial comes from the samples, so the same clip is the same
// file at every build; rewriting it keeps every page's checksum valid.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/codec.hpp"
#include "audio/ogg_serial.hpp"
#include "audio_files.hpp"

namespace {

using namespace contentgen::audio;

std::string bytes_of(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void write_bytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Two seconds of a stereo chord: enough for several Ogg pages.
Audio chord(float pitch) {
  Audio audio;
  audio.rate = 44100;
  audio.channels = 2;
  for (int i = 0; i < 2 * audio.rate; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(audio.rate);
    const float s = 0.2f * std::sin(6.2832f * pitch * t) + 0.1f * std::sin(6.2832f * 1.5f * pitch * t);
    audio.samples.push_back(s);
    audio.samples.push_back(s);
  }
  return audio;
}

class OggSerial : public audio_test::WrittenFilesTest {};

TEST_F(OggSerial, TheSameSamplesEncodeToTheSameBytes) {
  const Audio clip = chord(440);
  ASSERT_TRUE(write_audio(folder_ / "a.ogg", clip, FileFormat::OggVorbis).ok());
  ASSERT_TRUE(write_audio(folder_ / "b.ogg", clip, FileFormat::OggVorbis).ok());
  EXPECT_EQ(bytes_of(folder_ / "a.ogg"), bytes_of(folder_ / "b.ogg"));
  ASSERT_TRUE(write_audio(folder_ / "other.ogg", chord(330), FileFormat::OggVorbis).ok());
  // Bytes 14-17 of the first page hold the serial.
  EXPECT_NE(bytes_of(folder_ / "a.ogg").substr(14, 4), bytes_of(folder_ / "other.ogg").substr(14, 4))
      << "two songs should not share a stream serial";
}

TEST_F(OggSerial, EveryPageStillDecodesAfterTheRewrite) {
  const Audio clip = chord(440);
  ASSERT_TRUE(write_audio(folder_ / "a.ogg", clip, FileFormat::OggVorbis).ok());
  // A page whose checksum does not hold is dropped by the decoder, and its samples with it.
  auto decoded = read_audio(folder_ / "a.ogg");
  ASSERT_TRUE(decoded.ok()) << decoded.error();
  EXPECT_EQ(decoded->frames(), clip.frames());
  ASSERT_TRUE(set_ogg_serial(folder_ / "a.ogg", 0x12345678).ok());
  const std::string bytes = bytes_of(folder_ / "a.ogg");
  EXPECT_EQ(bytes.substr(14, 4), std::string("\x78\x56\x34\x12", 4));
  decoded = read_audio(folder_ / "a.ogg");
  ASSERT_TRUE(decoded.ok()) << decoded.error();
  EXPECT_EQ(decoded->frames(), clip.frames());
}

TEST_F(OggSerial, ADamagedFileIsRefusedAndLeftAsItWas) {
  ASSERT_TRUE(write_audio(folder_ / "good.ogg", chord(440), FileFormat::OggVorbis).ok());
  const std::string good = bytes_of(folder_ / "good.ogg");
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"not Ogg at all", "RIFF" + std::string(60, '\0')},
      {"a header cut short", good.substr(0, 20)},
      {"the last page cut short", good.substr(0, good.size() - 10)},
      {"junk after the last page", good + "junk"},
  };
  for (const auto& c : cases) {
    const auto file = folder_ / "damaged.ogg";
    write_bytes(file, c.bytes);
    EXPECT_FALSE(set_ogg_serial(file, 7).ok()) << c.what;
    EXPECT_EQ(bytes_of(file), c.bytes) << c.what << ": the file was changed";
  }
}

}  // namespace
