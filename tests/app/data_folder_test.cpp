// The data folder as the real binary uses it: any spelling of --data-dir
// (relative, with spaces, '#', '?', '%' and non-ASCII letters) holds the
// puzzle's photo cache, a later --offline run shows the cached photo, and
// downloads a killed run left unfinished are gone at the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/child_process.hpp"
#include "../support/fresh_folder.hpp"

namespace velora {
namespace {
namespace fs = std::filesystem;

using testing_support::fresh_folder;

// Runs the binary in `cwd` to the end of its script; its exit status.
int run_in(const fs::path& cwd, const std::vector<std::string>& args) {
  const fs::path before = fs::current_path();
  fs::current_path(cwd);
  testing_support::Child child(args);
  fs::current_path(before);
  while (child.read_line()) {
  }
  return child.wait_exit();
}

std::vector<fs::path> cached_photos(const fs::path& data) {
  std::vector<fs::path> photos;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(data / "SavedCache", ec)) photos.push_back(e.path());
  return photos;
}

TEST(DataFolder, ThePuzzlePhotoLoadsFromAnyDataFolderAndLaterOfflineFromTheCache) {
  const fs::path root = fresh_folder("velora-data-folder");
  std::ofstream(root / "photo.vscript")
      << "frames 2\nwait-until active _PlayArea 30\nexpect-text _LvlText Level 1\nquit\n";
  const std::string odd = "run dir/#1 ?%/\xc3\x9cn\xc3\xaf";
  struct Case {
    const char* what;
    std::string data_dir;  // as given on the command line, from `root`
  };
  const Case cases[] = {
      {"absolute, with odd characters", (root / "abs" / odd).string()},
      {"relative, with odd characters", "rel/" + odd},
      {"relative, plain", "plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path data = fs::absolute(root / c.data_dir);
    const std::vector<std::string> args = {
        "--headless", "--scene", "GM10", "--data-dir", c.data_dir, "--script", (root / "photo.vscript").string()};
    EXPECT_EQ(run_in(root, args), 0) << "the photo was downloaded and shown";
    const auto photos = cached_photos(data);
    ASSERT_EQ(photos.size(), 1u) << "one cached photo in " << data;
    std::vector<std::string> offline = args;
    offline.push_back("--offline");
    EXPECT_EQ(run_in(root, offline), 0) << "with no network the cached photo still shows";
    EXPECT_EQ(cached_photos(data), photos) << "and the good photo stays cached";
  }
}

TEST(DataFolder, DownloadsLeftUnfinishedByAKilledRunAreRemovedAtStart) {
  const fs::path data = fresh_folder("velora-stale-parts");
  // pid 2147483000 is above every pid_max Linux allows: a process that is gone.
  const std::vector<fs::path> stale = {data / "SavedCache" / "pz23.jpg.part", data / "ZivoRuvAved" / "nb3.mp3.part",
                                       data / "ZivoRuvAved" / "nb5.mp3.tmp-2147483000-3",
                                       data / "settings.json.tmp-2147483000"};
  const std::vector<fs::path> kept = {data / "SavedCache" / "pz7.jpg", data / "ZivoRuvAved" / "nb4.mp3"};
  for (const auto& file : stale) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "half a download";
  }
  for (const auto& file : kept) std::ofstream(file) << "a whole file";
  EXPECT_EQ(run_in(data, {"--headless", "--frames", "2", "--data-dir", data.string()}), 0);
  for (const auto& file : stale) EXPECT_FALSE(fs::exists(file)) << file;
  for (const auto& file : kept) EXPECT_TRUE(fs::exists(file)) << "finished files stay: " << file;
}

}  // namespace
}  // namespace velora
