// One run of the rhythm game's screen "GM11" over the real screen table and
// the generated content, with a data folder of its own (the downloaded songs
// live there) and the content server on port 0 over the generated served
// folder. Links, downloads and the song check run on worker threads, so the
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
#include "games/beat/ftb_build.hpp"
#include "games/beat/ftb_play.hpp"
#include "games/beat/ftb_song_lib.hpp"
#include "platform/engine/object_path.hpp"
#include "platform/services/alerts.hpp"
#include "platform/services/net.hpp"
#include "platform/world/transform.hpp"
#include "server/content_server.hpp"
#include "support/fault_table.hpp"
#include "support/harness.hpp"

namespace velora::testing_beat {

inline const std::filesystem::path kContent = VELORA_TEST_BIN_DIR "/content";
inline const std::filesystem::path kServedSongs = kContent / "served" / "storage" / "velora-fan-content" /
                                                  "VeloraBand" / "ZivoRuvAved";

class BeatRun {
 public:
  // `storage_api`: another cloud-storage API than the content server's.
  explicit BeatRun(std::string storage_api = {}) {
    std::string pattern = ::testing::TempDir() + "velora-beat-XXXXXX";
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder";
    data_ = pattern;
    platform::HarnessDef hd;
    hd.screens = app::register_screens;
    hd.content = kContent;
    hd.data_dir = data_;
    if (!storage_api.empty()) hd.settings.storage_api = std::move(storage_api);
    h_ = std::make_unique<platform::Harness>(std::move(hd));
    auto started = platform::ContentServer::start({.root = kContent / "served", .filter = faults_});
    EXPECT_TRUE(started.ok()) << "the content server starts: " << started.error();
    if (started) server_ = std::move(started.value());
    if (server_) h_->resources().set_server_base(server_->base());
  }
  ~BeatRun() {
    h_.reset();
    server_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data_, ignored);
  }

  platform::Harness& h() { return *h_; }
  platform::ContentServer& server() { return *server_; }
  platform::testing::FaultTable& faults() { return *faults_; }
  std::filesystem::path song_file(int i) const { return data_ / "ZivoRuvAved" / ("nb" + std::to_string(i) + ".mp3"); }
  // A song as if downloaded before.
  void have_song(int i) {
    std::filesystem::create_directories(data_ / "ZivoRuvAved");
    std::filesystem::copy_file(kServedSongs / ("nb" + std::to_string(i) + ".mp3"), song_file(i),
                               std::filesystem::copy_options::overwrite_existing);
  }
  AdsNetwork& add_ads() {
    platform::Object& o = h_->engine().create("Adnetworks");
    h_->engine().keep_across_screens(o);
    return o.add<AdsNetwork>();
  }
  void open() {
    h_->start("GM11");
    h_->step();
  }

  FTBSongLib& lib() { return *h_->find("_TheLIB")->get<FTBSongLib>(); }
  FTBPlay& play() { return *h_->find("_TheGamePlay")->get<FTBPlay>(); }
  FTBBuild& build() { return *h_->find("bControl")->get<FTBBuild>(); }
  bool shown(std::string_view path) {
    platform::Object* o = platform::find_by_object_path(h_->engine(), path);
    return o && o->active_in_hierarchy();
  }
  std::string text(std::string_view path) { return h_->text(path).value_or("(no text)"); }
  std::string alert() { return h_->engine().system<platform::Alerts>().open_title(); }

  bool step_until(const std::function<bool()>& done, double limit = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      h_->step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  bool wait_list() {
    return step_until([this] { return shown("_Container"); });
  }
  bool wait_alert() {
    return step_until([this] { return !alert().empty(); });
  }
  bool wait_play() {
    return step_until([this] { return play().wePlaying; });
  }

 private:
  std::filesystem::path data_;
  std::unique_ptr<platform::Harness> h_;
  std::shared_ptr<platform::testing::FaultTable> faults_ = std::make_shared<platform::testing::FaultTable>();
  std::unique_ptr<platform::ContentServer> server_;
};

}  // namespace velora::testing_beat
