// The audio files the build generated, and the game's way of reading a beat file.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "../content_paths.hpp"
#include "output.hpp"

namespace audio_test {

// A test that writes audio files: a fresh folder of its own, removed after it.
class WrittenFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("velora_audio_" + std::to_string(::getpid()) + "_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

inline std::filesystem::path clip_file(int index) {
  return content_test::kContent.packaged / "Song" / ("s" + contentgen::decimal(index) + ".ogg");
}

inline std::filesystem::path rhythm_song_file(int number) {
  return content_test::kContent.storage("VeloraBand/ZivoRuvAved") / ("nb" + contentgen::decimal(number) + ".mp3");
}

inline std::filesystem::path beat_file(int number) {
  return content_test::kContent.packaged / "Beats" / ("nb" + contentgen::decimal(number) + "time.txt");
}

// As the game reads a beat file: every line is a beat, and a line that is not
// wholly a number (an empty one too) is a beat at 0 s.
inline std::vector<float> parse_beats(std::string_view text) {
  std::vector<float> beats;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    float value = 0.0f;
    auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    beats.push_back(error == std::errc() && rest == line.data() + line.size() ? value : 0.0f);
    start = end + 1;
  }
  return beats;
}

}  // namespace audio_test
