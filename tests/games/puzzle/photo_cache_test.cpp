// The puzzle photo's way from cloud storage to the cache folder and onto
// the screen: one download, the cache ever after (with the server gone), a
// broken cached file fetched again, and the error alert for every fault.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/engine/object_path.hpp"
#include "puzzle_run.hpp"
#include "server/content_server.hpp"
#include "support/leftovers.hpp"

namespace velora {
namespace {
using testing_puzzle::DataFolder;
using testing_puzzle::kContent;
using testing_puzzle::PuzzleRun;

// Drives the puzzle screen through real downloads. A test prepares a DataFolder, starts a
// PuzzleRun on it, opens the screen and steps frames until the level is ready or an alert is up.
// The outcome is then read from the server's request count, the bytes under SavedCache and what is
// on screen. A DataFolder is declared before the runs that use it, so it is destroyed after them
// and can carry one run's cache into the next. Faults and cache contents must be in place before
// open(), which starts the load.
const std::filesystem::path kServedPhoto = kContent / "served/storage/velora-fan-content/VeloraBand/Puzzles/pz23.jpg";

// Binary mode keeps each byte as stored, which a comparison of pictures needs. A file that cannot
// be opened gives an empty string, not an error.
std::string bytes_of(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ENL_Play, FirstLoadDownloadsOnceAndLaterRunsUseTheCacheWithoutAServer) {
  DataFolder data;
  ASSERT_FALSE(std::filesystem::exists(data.path() / "SavedCache")) << "no cache folder before the first load";
  {
    // The inner block destroys this run and its server before the later run starts, so only the
    // files in the data folder pass from one to the other.
    PuzzleRun run({.data = &data});
    run.open();
    ASSERT_TRUE(run.wait_level_ready()) << "level 1 loads from cloud storage";
    EXPECT_EQ(run.server()->requests(), 2u) << "one link request and one download";
    EXPECT_EQ(run.play().cache_file(), (data.path() / "SavedCache/pz23.jpg").string()) << "cached under its name";
    EXPECT_EQ(bytes_of(data.cached("pz23.jpg")), bytes_of(kServedPhoto)) << "the whole photo is cached";
    EXPECT_TRUE(run.h().find("thePhoto")->get<platform::Image>()->sprite) << "the photo is on screen";

    run.open();
    ASSERT_TRUE(run.wait_level_ready()) << "a second visit shows level 1";
    // The count runs on over the server's lifetime, so still reading 2 after the second visit
    // means that visit added none.
    EXPECT_EQ(run.server()->requests(), 2u) << "the second visit makes no request";
  }
  // Without a server the client is aimed at a port that refuses connections. A fetch could not
  // succeed, so a level that gets ready must have used the cached file.
  PuzzleRun later({.data = &data, .server = false});
  later.open();
  ASSERT_TRUE(later.wait_level_ready()) << "a later run without a connection shows the cached photo";
  EXPECT_EQ(later.alert(), "") << "and no error";
}

TEST(ENL_Play, ABrokenCachedPhotoIsFetchedAgain) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::string whole = bytes_of(kServedPhoto);
  const Case cases[] = {
      {"cut inside its header", whole.substr(0, 100)},
      {"not a picture", "this is not a picture"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    DataFolder data;
    std::filesystem::create_directories(data.path() / "SavedCache");
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // run can look at the file. It does not create folders, hence the step above.
    std::ofstream(data.cached("pz23.jpg"), std::ios::binary) << c.bytes;
    PuzzleRun run({.data = &data});
    run.open();
    ASSERT_TRUE(run.wait_level_ready()) << c.what << ": the level loads";
    // Two requests are what an empty cache costs, one for the link and one for the photo, so a
    // broken file counts the same as no file.
    EXPECT_EQ(run.server()->requests(), 2u) << c.what << ": the photo was fetched again";
    EXPECT_EQ(bytes_of(data.cached("pz23.jpg")), whole) << c.what << ": the cache holds the whole photo now";
  }
}

// Whole means the length matched and the decoder reads it: bytes after the
// end marker, or a PNG under the photo's .jpg name, load at once and stay.
TEST(ENL_Play, ADecodablePhotoLoadsWhateverFollowsItsEndOrWhateverItsFormat) {
  const std::string jpeg = bytes_of(kServedPhoto);
  const std::filesystem::path png_file = std::filesystem::temp_directory_path() / "velora-pz23-as.png";
  {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 48, 32, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 20, 120, 200, 255));
    IMG_SavePNG(s, png_file.c_str());
    // The surface is needed only until the PNG is written; the case table below reads the picture
    // back from the file.
    SDL_FreeSurface(s);
  }
  struct Case {
    const char* what;
    std::string served;
  };
  // The zero bytes are built by count because a string literal converted to std::string would end
  // at its first zero and append nothing.
  const Case cases[] = {
      {"four bytes after the end marker", jpeg + std::string(4, '\0')},
      {"a PNG named .jpg", bytes_of(png_file)},
  };
  for (const Case& c : cases) {
    DataFolder data;
    const std::filesystem::path root = data.path() / "served";
    // The layout below the root repeats that of kServedPhoto, since the screen asks for the same
    // object. The root lies inside the data folder and is removed with it.
    const std::filesystem::path photo = root / "storage/velora-fan-content/VeloraBand/Puzzles/pz23.jpg";
    std::filesystem::create_directories(photo.parent_path());
    std::ofstream(photo, std::ios::binary) << c.served;
    PuzzleRun run({.data = &data, .served = root});
    run.open();
    ASSERT_TRUE(run.wait_level_ready()) << c.what << ": the level loads";
    EXPECT_EQ(bytes_of(data.cached("pz23.jpg")), c.served) << c.what << ": and the photo stays cached";
    run.open();
    ASSERT_TRUE(run.wait_level_ready()) << c.what << ": again";
    EXPECT_EQ(run.server()->requests(), 2u) << c.what << ": from the cache, never fetched again";
  }
  std::filesystem::remove(png_file);
}

TEST(ENL_Play, EveryFaultOpensTheErrorAlertAndLeavesNoCachedFile) {
  struct Case {
    const char* what;
    const char* path;  // where the server faults; empty: no server at all
    platform::Fault fault;
  };
  // The path picks which of the two requests fails: /storage/v1/ is the link request,
  // /storage/velora-fan-content/ the download that follows it.
  const Case cases[] = {
      {"no connection", "", {}},
      {"no such object", "/storage/v1/", platform::Fault::status_code(404)},
      {"a garbled link reply", "/storage/v1/", platform::Fault::of(platform::Fault::Kind::GarbageJson)},
      {"an HTTP error on the download", "/storage/velora-fan-content/", platform::Fault::status_code(500)},
      {"a download cut halfway", "/storage/velora-fan-content/",
       platform::Fault::of(platform::Fault::Kind::CutConnection)},
  };
  for (const Case& c : cases) {
    DataFolder data;
    // The conversion to std::string makes this a comparison of text; two const char* would be
    // compared by address.
    const bool server = std::string(c.path) != "";
    PuzzleRun run({.data = &data, .server = server});
    if (server) run.faults().inject(c.path, c.fault);
    run.open();
    ASSERT_TRUE(run.wait_alert()) << c.what << ": an alert opens";
    EXPECT_EQ(run.alert(), "Connection Error") << c.what;
    EXPECT_EQ(run.text("Alert/Message"), "Failed to load the photo") << c.what;
    EXPECT_FALSE(std::filesystem::exists(data.cached("pz23.jpg"))) << c.what << ": no file under the cache name";
    // A leftover under a temporary name would pass the check above, so it is looked for
    // separately.
    EXPECT_FALSE(testing_support::has_temporaries(data.cached("pz23.jpg"))) << c.what << ": nor a partial one";
    EXPECT_FALSE(run.play().can_tap()) << c.what << ": the level does not start";
  }
}

TEST(ENL_Play, TryAgainFetchesAgainAndQuitGoesHome) {
  DataFolder data;
  PuzzleRun run({.data = &data});
  run.faults().inject("/storage/v1/", platform::Fault::status_code(503));
  run.open();
  ASSERT_TRUE(run.wait_alert()) << "the first fetch fails";
  // The fault stays until clear(), so the retry fails too and brings no visible change. Only a
  // count above this one shows that a new request went out.
  const uint64_t first = run.server()->requests();
  ASSERT_TRUE(run.h().tap("Alert/Try again")) << "Try again can be tapped";
  ASSERT_TRUE(run.wait_alert()) << "the second fetch fails too";
  EXPECT_GT(run.server()->requests(), first) << "Try again asked the server again";

  run.faults().clear();
  ASSERT_TRUE(run.h().tap("Alert/Try again")) << "Try again can be tapped";
  ASSERT_TRUE(run.wait_level_ready()) << "once the server answers, the level loads";

  run.faults().inject("/storage/v1/", platform::Fault::status_code(503));
  // A cached photo would load without a request and never meet the fault. Removing a file that
  // does not exist is no error, so this holds whether or not pz2.jpg was already there.
  std::filesystem::remove(data.cached("pz2.jpg"));
  run.play().CallNextLevel(1);
  ASSERT_TRUE(run.wait_alert()) << "level 2's fetch fails";
  ASSERT_TRUE(run.h().tap("Alert/Quit")) << "Quit can be tapped";
  run.h().step();
  EXPECT_EQ(run.h().engine().screen_name(), "Home") << "Quit leaves for the hub";
}

}  // namespace
}  // namespace velora
