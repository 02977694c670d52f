// One run of the program for the daily-mission tests: a harness over the
// real screen table with a content folder holding "RewardLinks" (lines
// "{server}/rewards/rN.jpg"), a served folder with those photos and a
// content server on port 0 over it.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "app/screen_table.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "economy/daily_mission.hpp"
#include "platform/engine/object_path.hpp"
#include "platform/ui/graphic.hpp"
#include "server/content_server.hpp"
#include "support/fault_table.hpp"
#include "support/harness.hpp"

namespace velora::testing_missions {

// The defaults list 88 links but serve three photos, so only rewards 0 to 2 can be downloaded. The
// clock starts at noon on a day the tests know as 20240305.
struct MissionRunDef {
  int reward_lines = 88;
  int photos = 3;  // r0.jpg … served
  std::string now = "2024-03-05T12:00:00";
};

// Builds in the order of need: files first, then the server over them, then the harness that reads
// the list and talks to the server.
class MissionRun {
 public:
  explicit MissionRun(MissionRunDef def = {}) {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string.
    std::string pattern = ::testing::TempDir() + "velora-missions-XXXXXX";
    // A fatal assertion cannot be used in a constructor, so the failure is recorded and building
    // goes on.
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder";
    folder_ = pattern;
    std::filesystem::create_directories(folder_ / "content");
    std::ofstream links(folder_ / "content" / "RewardLinks.txt");
    for (int i = 0; i < def.reward_lines; ++i) links << "{server}/rewards/" << composed_key("r", i) << ".jpg\n";
    // Closing writes out the buffered lines before the harness can read the list.
    links.close();
    for (int i = 0; i < def.photos; ++i) write_photo(folder_ / "served" / "rewards" / (composed_key("r", i) + ".jpg"));
    // The server shares the fault table with the run, so faults injected later act on a server
    // already listening.
    auto started = platform::ContentServer::start({.root = folder_ / "served", .filter = faults_});
    EXPECT_TRUE(started.ok()) << started.error();
    if (started) server_ = std::move(*started);

    // These are static and would carry over from an earlier test in the same process.
    MyCommon::_CreatedGeneral = false;
    MyCommon::playingGame = 0;
    MyUtils::_ChanceToShowAd = 0;
    platform::HarnessDef hd;
    hd.screens = app::register_screens;
    hd.data_dir = folder_ / "data";
    hd.content = folder_ / "content";
    hd.now = def.now;
    harness_ = std::make_unique<platform::Harness>(std::move(hd));
    // The port is known only once the server has started, so the base address is handed over at
    // run time.
    if (server_) harness_->resources().set_server_base(server_->base());
  }
  // The harness goes before the server it may still be asking, and the folder goes after both have
  // let go of it. The error code keeps the removal from throwing in a destructor.
  ~MissionRun() {
    harness_.reset();
    server_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  platform::Harness& h() { return *harness_; }
  platform::Engine& engine() { return harness_->engine(); }
  platform::Store& store() { return harness_->store(); }
  platform::ContentServer& server() { return *server_; }
  platform::testing::FaultTable& faults() { return *faults_; }
  const std::filesystem::path& folder() const { return folder_; }

  platform::Object* object(std::string_view path) { return platform::find_by_object_path(engine(), path); }
  // A missing object counts as not shown, so false does not tell a hidden object from a misspelled
  // path.
  bool shown(std::string_view path) {
    platform::Object* o = object(path);
    return o && o->active_in_hierarchy();
  }
  std::string text(std::string_view path) { return harness_->text(path).value_or("(no text)"); }

  // The hub with consent given and the games unlocked; its keeper.
  DailyMission& start_hub() {
    // Both values must be stored before the hub starts and reads them.
    store().set_int("PolicyAccept", 1000);
    store().set_int("AllGameUnlocked", 1);
    harness_->start("Home");
    harness_->step();
    return *engine().find(MyCommon::_DailyMissionName)->get<DailyMission>();
  }

  // Steps frames until `done` holds; real-time bounded, for downloads.
  template <class Pred>
  bool step_until(Pred done) {
    // At most 10000 frames with a pause of at least 1 ms each, so a failed wait lasts ten seconds
    // or more. The pause gives the download and server threads time to work.
    for (int i = 0; i < 10000 && !done(); ++i) {
      harness_->step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

 private:
  static void write_photo(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 90, 160, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 250, 120, 180, 255));
    IMG_SaveJPG(s, file.c_str(), 90);
    SDL_FreeSurface(s);
  }

  std::filesystem::path folder_;
  std::shared_ptr<platform::testing::FaultTable> faults_ = std::make_shared<platform::testing::FaultTable>();
  std::unique_ptr<platform::ContentServer> server_;
  std::unique_ptr<platform::Harness> harness_;
};

}  // namespace velora::testing_missions
