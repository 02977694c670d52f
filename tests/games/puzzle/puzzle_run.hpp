// One run of the puzzle screen "GM10" over the real screen table and the
// generated content, with a data folder of its own (the photo cache lives
// there) and, when asked, the content server on port 0 over the generated
// served folder. Photos arrive over real sockets and worker threads, so the
// waits for them step frames until a condition holds, bounded in real time.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ads/ads_network.hpp"
#include "app/screen_table.hpp"
#include "core/my_utils.hpp"
#include "games/puzzle/enl_main.hpp"
#include "games/puzzle/enl_play.hpp"
#include "platform/services/alerts.hpp"
#include "platform/services/net.hpp"
#include "server/content_server.hpp"
#include "support/fault_table.hpp"
#include "support/harness.hpp"

namespace velora::testing_puzzle {

inline const std::filesystem::path kContent = VELORA_TEST_BIN_DIR "/content";
// Port 1 on loopback: connections are refused at once.
inline constexpr const char* kNobodyListens = "http://127.0.0.1:1";

// A data folder that outlives one run, for "a later run" of the program.
class DataFolder {
 public:
  DataFolder() {
    std::string pattern = ::testing::TempDir() + "velora-puzzle-XXXXXX";
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder";
    path_ = pattern;
  }
  ~DataFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path cached(std::string_view name) const { return path_ / "SavedCache" / name; }

 private:
  std::filesystem::path path_;
};

struct PuzzleRunDef {
  const DataFolder* data = nullptr;                    // required
  bool server = true;                                  // false: nothing listens at the server's address
  std::filesystem::path served = kContent / "served";  // what the server serves
};

class PuzzleRun {
 public:
  explicit PuzzleRun(PuzzleRunDef def) {
    MyUtils::_ChanceToShowAd = 0;
    platform::HarnessDef hd;
    hd.screens = app::register_screens;
    hd.content = kContent;
    hd.data_dir = def.data->path();
    h_ = std::make_unique<platform::Harness>(std::move(hd));
    if (def.server) start_server(def.served);
    else h_->resources().set_server_base(kNobodyListens);
  }

  void start_server(const std::filesystem::path& served = kContent / "served") {
    auto started = platform::ContentServer::start({.root = served, .filter = faults_});
    ASSERT_TRUE(started.ok()) << "the content server starts: " << started.error();
    server_ = std::move(started.value());
    h_->resources().set_server_base(server_->base());
  }
  platform::ContentServer* server() { return server_.get(); }
  platform::testing::FaultTable& faults() { return *faults_; }

  platform::Harness& h() { return *h_; }
  platform::Store& store() { return h_->store(); }
  void open() {
    h_->start("GM10");
    h_->step();
  }
  ENL_Main& main() { return *h_->find("GM10")->get<ENL_Main>(); }
  ENL_Play& play() { return *h_->find("plControl")->get<ENL_Play>(); }
  platform::RectTransform& window() { return *h_->find("theWindow")->get<platform::RectTransform>(); }
  bool shown(std::string_view name) {
    platform::Object* o = h_->find(name);
    return o && o->active_in_hierarchy();
  }
  std::string text(std::string_view path) { return h_->text(path).value_or("(no text)"); }
  std::string alert() { return h_->engine().system<platform::Alerts>().open_title(); }
  AdsNetwork& add_ads() {
    platform::Object& o = h_->engine().create("Adnetworks");
    h_->engine().keep_across_screens(o);
    return o.add<AdsNetwork>();
  }

  // Steps frames until `done` holds; false after `limit` real seconds.
  bool step_until(const std::function<bool()>& done, double limit = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      h_->step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // The level's photo is on screen and taps are taken.
  bool wait_level_ready() {
    return step_until([this] { return main().level_ready() && play().can_tap(); });
  }
  bool wait_alert() {
    return step_until([this] { return !alert().empty(); });
  }

 private:
  // The server goes last: the client closes its kept-alive connections
  // first, so the server's workers are not left waiting for them to time out.
  std::shared_ptr<platform::testing::FaultTable> faults_ = std::make_shared<platform::testing::FaultTable>();
  std::unique_ptr<platform::ContentServer> server_;
  std::unique_ptr<platform::Harness> h_;
};

}  // namespace velora::testing_puzzle
