// The listening sheet: every clip's opening after its spoken number, in one WAV.
#include "audio/listen_sheet.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "audio/codec.hpp"
#include "audio_files.hpp"
#include "core/velora_tables.hpp"

namespace {

using namespace contentgen::audio;

// The process id in the name keeps test processes that run at the same time from writing over each
// other's files in the shared temporary folder.
std::filesystem::path temp_path(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("velora_listen_" + std::to_string(getpid()) + "_" + name);
}

TEST(ListenSheet, HoldsTheOpeningOfEveryClipAfterItsNumber) {
  // The shell returns non-zero when the program cannot be run, and the skip comes before anything
  // is written, so it leaves no file behind.
  if (std::system("espeak-ng --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "espeak-ng is not installed";
  const auto file = temp_path("sheet.wav");
  const ListenSheet sheet = write_listen_sheet(content_test::kContent.packaged, file);
  ASSERT_TRUE(sheet.status.ok()) << sheet.status.error();
  ASSERT_FALSE(sheet.skipped);
  auto audio = read_audio(file);
  // Deleted before the checks that follow, because a failing ASSERT leaves the test at once and
  // would leave the file behind.
  std::filesystem::remove(file);
  ASSERT_TRUE(audio.ok()) << audio.error();
  EXPECT_EQ(audio->rate, 44100);
  EXPECT_EQ(audio->channels, 2);
  const double clips = static_cast<double>(velora::tables::kSongs.size());
  // For 44 clips of 4 s the sheet must last more than 184.8 s and less than 228.8 s.
  EXPECT_GT(audio->seconds(), clips * (kListenSeconds + 0.2)) << "each clip's 4 s and a spoken number";
  EXPECT_LT(audio->seconds(), clips * (kListenSeconds + 1.2)) << "about three minutes to hear all";
}

TEST(ListenSheet, WithoutClipsFailsAndWritesNothing) {
  // The folder exists but is empty, so the failure asked for comes from having no clips, not from
  // a bad path.
  const auto empty = temp_path("empty");
  std::filesystem::create_directories(empty);
  const auto file = temp_path("none.wav");
  const ListenSheet sheet = write_listen_sheet(empty, file);
  EXPECT_FALSE(sheet.status.ok());
  EXPECT_FALSE(std::filesystem::exists(file));
  std::filesystem::remove_all(empty);
}

}  // namespace
