// The states of the screens that opening them does not show, reached as a
// player reaches them (or, where the way there needs the network, by showing
// the dialog the way there ends in). The contrast and layout checks both walk
// this table.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/ads_provider.hpp"
#include "app/screen_table.hpp"
#include "core/my_common.hpp"
#include "hub/leaderboards.hpp"
#include "platform/focus/focus.hpp"
#include "platform/input/input.hpp"
#include "platform/services/net.hpp"
#include "server/content_server.hpp"
#include "server/running_server.hpp"
#include "server/server_config.hpp"
#include "support/harness.hpp"
#include "support/text_contrast.hpp"

namespace velora::testing_support {

struct ScreenState {
  std::string screen;
  std::string name;
  std::function<void(platform::Harness&)> reach = [](platform::Harness&) {};
  std::vector<std::pair<std::string, int>> store = {};  // entries written before the screen starts
  // The generated online content served on loopback, as the game serves it
  // itself: for a screen whose way to the state needs the network.
  bool online = false;
};

// A harness on a state, with the content server it reaches when online
// (stopped after the harness).
struct OpenState {
  std::unique_ptr<platform::ContentServer> server;
  std::unique_ptr<platform::Harness> harness;
  platform::Harness& operator*() const { return *harness; }
  platform::Harness* operator->() const { return harness.get(); }
};

// Steps a screen in short slices, with real time between them for the
// loopback server, until every request it made has been answered and handed
// over (at most ~4 s of real time): a screen that starts online settles on
// its replies, however slow the machine, before a state is reached over it.
inline void settle_network(platform::Harness& h) {
  const platform::HttpClient& http = h.engine().system<platform::Net>().http();
  for (int i = 0; i < 800 && (http.pending() > 0 || http.awaiting_delivery() > 0); ++i) {
    h.step_seconds(0.02);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  h.step(2);  // what waited on a reply runs on
}

// A harness drawing offscreen at the contrast size, on `s.screen` in state `s.name`.
inline OpenState open_state(const ScreenState& s) {
  OpenState open;
  if (s.online) {
    platform::ServerConfig config;
    config.port = 0;
    config.served = VELORA_TEST_BIN_DIR "/content/served";
    auto def = platform::content_server_def(config, nullptr);
    EXPECT_TRUE(def) << (def ? "" : def.error());
    if (def) {
      auto started = platform::ContentServer::start(std::move(*def));
      EXPECT_TRUE(started) << (started ? "" : started.error());
      if (started) open.server = std::move(*started);
    }
  }
  open.harness = std::make_unique<platform::Harness>(
      platform::HarnessDef{.screens = app::register_screens, .content = VELORA_TEST_BIN_DIR "/content"});
  platform::Harness* h = open.harness.get();
  if (open.server) h->resources().set_server_base("http://127.0.0.1:" + std::to_string(open.server->port()));
  platform::Renderer& renderer = h->engine().system<platform::Renderer>();
  EXPECT_TRUE(renderer.open_offscreen(kContrastWidth, kContrastHeight).ok());
  // A fresh program: the hub makes its service objects (adverts, missions) again.
  MyCommon::_CreatedGeneral = false;
  if (s.screen.starts_with("GM")) MyCommon::playingGame = std::stoi(s.screen.substr(2));
  for (const auto& [key, value] : s.store) h->store().set_int(key, value);
  h->start(s.screen);
  h->step_seconds(2.0);
  if (s.online) settle_network(*h);
  s.reach(*h);
  return open;
}

inline void show(platform::Harness& h, std::string_view name) {
  if (platform::Object* o = h.find(name)) o->set_active(true);
  h.step_seconds(1);
}

// A tap at canvas units from the top left, as a finger on a world object.
inline void tap_at(platform::Harness& h, float x, float y_from_top) {
  auto& input = h.engine().system<platform::Input>();
  const platform::Vec2 at{x, platform::kCanvasSize.y - y_from_top};
  const double now = h.engine().clock().unscaled_time();
  input.push_down(0, at, now);
  input.push_up(0, at, now);
  h.step(2);
}

// The ads provider with an advert of each kind loaded (it loads for a moment
// from when it is first asked).
inline AdsProvider& advert_ready(platform::Harness& h) {
  auto& ads = h.engine().system<AdsProvider>();
  h.step_seconds(AdsProvider::kLoadSeconds + 0.1);
  return ads;
}

// Play under way on a screen of each kind, and the hub past its consent.
inline std::vector<ScreenState> play_states() {
  return {
      {"Home", "hub",
       [](platform::Harness& h) {
         h.tap("ClickAcceptGDPR");
         h.step_seconds(1);
       }},
      {"Home",
       "hub_unlocked",
       [](platform::Harness& h) {
         h.tap("_DialogCTN/ClickClose");  // the day's missions, shown at the day's first opening
         h.step_seconds(1);
       },
       {{"PolicyAccept", 1000}, {"AllGameUnlocked", 1}}},  // every tile open, the footer under them
      {"GM3", "arcade_play",
       [](platform::Harness& h) {
         h.tap("_Instruct/Card");
         h.step_seconds(1);
       }},
      {"GM5", "quiz_play",
       [](platform::Harness& h) {
         h.tap("ClickPlay");
         h.step_seconds(2);
       }},
      {"GM7", "pick",
       [](platform::Harness& h) {
         h.tap("ClickPlay");
         h.step_seconds(1.5);
         h.tap("_OBack0");
       }},
      {"GM9", "question",
       [](platform::Harness& h) {
         h.tap("CallANewRound");
         h.step_seconds(2);
       }},
  };
}

inline std::vector<ScreenState> dialog_states() {
  return {
      {"GM4", "face_up",
       [](platform::Harness& h) {
         h.tap("clickStart");
         h.step_seconds(0.5);
         tap_at(h, 151, 686);  // the top left card
         h.step_seconds(0.6);
       }},
      {"GM6", "paused",
       [](platform::Harness& h) {
         h.engine().system<platform::Focus>().pause_play();
         h.step_seconds(1);
       }},
      {"Settings", "about",
       [](platform::Harness& h) {
         h.tap("ClickAbout");
         h.step_seconds(1);
       }},
      {"Settings", "reset",
       [](platform::Harness& h) {
         h.tap("ClickResetProgress");
         h.step_seconds(1);
       }},
      {"GM10", "no_life", [](platform::Harness& h) { show(h, "myDialog"); }, {}, true},
      {"GM11", "download", [](platform::Harness& h) { show(h, "_DownloadDialog"); }, {}, true},
      {"Home", "rewarded_video",
       [](platform::Harness& h) {
         h.tap("ClickAcceptGDPR");
         advert_ready(h).show_rewarded();
         h.step_seconds(1);
       }},
      {"Home", "interstitial",
       [](platform::Harness& h) {
         h.tap("ClickAcceptGDPR");
         advert_ready(h).show_interstitial();
         h.step_seconds(3);
       }},
      {"Home",
       "missions",
       [](platform::Harness& h) {
         h.tap("ClickAcceptGDPR");
         h.step_seconds(0.5);
         h.tap("ClickOpenDailyMission");
         h.step_seconds(1);
       },
       {{"AllGameUnlocked", 1}}},  // the missions' button is on the unlocked hub
      {"Home", "name_prompt",
       [](platform::Harness& h) {
         h.tap("ClickAcceptGDPR");
         h.engine().system<Leaderboards>().show_all();
         h.step_seconds(1);
       }},
      {"Home", "all_boards",
       [](platform::Harness& h) {
         h.tap("ClickAcceptGDPR");
         h.engine().store().set_string("LeaderboardName", "Mina");
         h.engine().system<Leaderboards>().show_all();
         h.step_seconds(1);
       }},
  };
}

}  // namespace velora::testing_support
