/*
 * Checks reading the settings file and saving the player's choices into it, on real files in
 * temporary folders. The tests write a file by hand, read it into a Settings, change some members,
 * save, and read again. A good file must keep the keys the player did not touch, while one that
 * cannot be parsed is renamed by the read itself, so that the save after it starts a new file.
 */
#include "platform/settings/settings_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace velora::platform {
namespace {

std::filesystem::path fresh_folder(const char* name) {
  // The process id keeps two runs at the same time out of each other's folder.
  auto dir = std::filesystem::path(::testing::TempDir()) / (std::string(name) + "-" + std::to_string(getpid()));
  // An earlier run that stopped midway may have left a folder of this name, whose files would
  // upset the listings below.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::string read_all(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::filesystem::path> files_in(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  // directory_iterator gives names in no set order, so they are sorted before a test compares
  // them.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SettingsFile, PlayerChoicesRoundTripAndOtherKeysStay) {
  const auto dir = fresh_folder("settings-roundtrip");
  const auto file = dir / "config" / "settings.json";
  // Not even the config folder exists yet, so reading must cope with a missing parent too.
  EXPECT_EQ(read_settings_file(file).music_volume, 1.f) << "no file: the defaults";

  std::filesystem::create_directories(file.parent_path());
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the read. The port and the address are not assigned below: they reach the saved file only if
  // the save carries them over.
  std::ofstream(file) << R"({"server_port": 0, "feed_url": "https://example.invalid/feed.xml", "muted": false})";
  Settings s = read_settings_file(file);
  s.music_volume = 0.3f;
  s.effects_volume = 0.7f;
  s.muted = true;
  s.fullscreen = true;
  s.window_x = 120;
  s.window_y = 40;
  s.window_width = 600;
  s.window_height = 1000;
  ASSERT_TRUE(save_player_choices(file, s));

  const Settings back = read_settings_file(file);
  // The volumes pass through decimal text, so they are compared with a float's small tolerance.
  EXPECT_FLOAT_EQ(back.music_volume, 0.3f);
  EXPECT_FLOAT_EQ(back.effects_volume, 0.7f);
  EXPECT_TRUE(back.muted);
  EXPECT_TRUE(back.fullscreen);
  EXPECT_EQ(back.window_x, 120);
  EXPECT_EQ(back.window_y, 40);
  EXPECT_EQ(back.window_width, 600);
  EXPECT_EQ(back.window_height, 1000);
  EXPECT_EQ(back.server_port, 0) << "keys the player did not change are kept";
  EXPECT_EQ(back.feed_url, "https://example.invalid/feed.xml");
  EXPECT_EQ(files_in(file.parent_path()), std::vector<std::filesystem::path>{"settings.json"})
      << "no temporary file is left behind";
  std::filesystem::remove_all(dir);
}

TEST(SettingsFile, AnUnparsableFileIsKeptAsideNotOverwritten) {
  const auto dir = fresh_folder("settings-bad");
  const auto file = dir / "settings.json";
  // Every kind of JSON fault: syntax, another kind of value, nothing, a number
  // beyond a double, text that is not UTF-8.
  for (const std::string bad : {"{\"music_volume\": 0.5, oops", "[1, 2, 3]", "", "{\"music_volume\": 1e400}",
                                "{\"music_volume\": -1e400}", "{\"feed_url\": \"\xff\xfe\"}"}) {
    // Each fault starts with an empty folder, so the single name found later can only come from
    // this round.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(file) << bad;
    // Reading is what moves the file aside; no save has happened yet.
    const Settings s = read_settings_file(file);
    EXPECT_FLOAT_EQ(s.music_volume, 1.f) << bad << ": the defaults";
    EXPECT_FALSE(std::filesystem::exists(file)) << bad << ": moved out of the way";
    auto names = files_in(dir);
    // An ASSERT, since names[0] is used from here on.
    ASSERT_EQ(names.size(), 1u) << bad;
    EXPECT_TRUE(names[0].string().starts_with("settings.json.unreadable-")) << names[0];

    Settings changed = s;
    changed.music_volume = 0.4f;
    ASSERT_TRUE(save_player_choices(file, changed));
    // Compared after the save, so a save that wrote into the file set aside would show.
    EXPECT_EQ(read_all(dir / names[0]), bad) << "the player's file is kept byte for byte";
    EXPECT_FLOAT_EQ(read_settings_file(file).music_volume, 0.4f) << "and a new file holds the choice";
  }
  std::filesystem::remove_all(dir);
}

TEST(SettingsFile, AByteOrderMarkIsReadAndKept) {
  const auto dir = fresh_folder("settings-bom");
  const auto file = dir / "settings.json";
  // The three bytes EF BB BF are the UTF-8 byte order mark, which a strict JSON reader may take
  // for a syntax error. The brace after them is no hex digit, so it ends the last escape.
  std::ofstream(file) << "\xEF\xBB\xBF{\"music_volume\": 0.5, \"server_port\": 0}";
  Settings s = read_settings_file(file);
  EXPECT_FLOAT_EQ(s.music_volume, 0.5f) << "a file an editor marked as UTF-8 is read";
  EXPECT_EQ(files_in(dir), std::vector<std::filesystem::path>{"settings.json"}) << "and not moved aside";
  s.muted = true;
  ASSERT_TRUE(save_player_choices(file, s));
  // The port was not changed here. A save that failed to parse the marked file and began from
  // nothing would lose it.
  EXPECT_EQ(read_settings_file(file).server_port, 0) << "saving keeps the keys of the marked file";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velora::platform
