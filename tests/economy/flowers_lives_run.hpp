// A screen with the flower and lives pieces alone, as the puzzle screen
// lays them out, over the headless harness: the wall clock can be moved and
// the store written before the screen opens, as a closed program would have
// left it. "Home" is a bare screen to leave to.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "ads/ads_network.hpp"
#include "core/my_utils.hpp"
#include "economy/flower_manager_layout.hpp"
#include "economy/life_manager_layout.hpp"
#include "platform/services/alerts.hpp"
#include "platform/time/stored_moment.hpp"
#include "support/harness.hpp"

namespace velora::testing_economy {

// Counts the lives keeper's resume messages, as a game would act on them.
class ResumeCounter : public platform::Component {
 public:
  ResumeCounter() {
    on("MakeResumeFromNoLife", [this] { ++resumes; });
  }
  int resumes = 0;
};

inline void build_economy_screen(platform::Engine& engine) {
  namespace ui = platform::ui;
  using platform::Place;
  platform::Object& canvas = ui::canvas(engine, "Economy");
  canvas.add<ResumeCounter>();
  FlowerManager& flowers = add_flower_manager(canvas, {.counter = Place::at({1, 1}, {-40, -50}, {270, 110}),
                                                       .free_button = Place::at({0.5f, 0}, {-250, 40}, {470, 170}),
                                                       .video_button = Place::at({0.5f, 0}, {250, 40}, {470, 170})});
  add_life_manager(canvas, Place::at({0.5f, 1}, {0, -172}, {560, 92}), flowers, canvas);
}

class EconomyRun {
 public:
  EconomyRun()
      : h_({.screens = [](platform::ScreenTable& t) {
          t.add("Home", [](platform::Engine& e) { platform::ui::canvas(e, "Hub"); });
          t.add("Economy", build_economy_screen);
        }}) {}

  platform::Harness& h() { return h_; }
  platform::Store& store() { return h_.store(); }
  platform::WallTime now() { return h_.engine().wall().now(); }
  // The stored form of the moment `seconds` before now (negative: ahead).
  std::string moment_ago(double seconds) {
    return platform::encode_moment(now() -
                                   std::chrono::duration_cast<platform::Ticks>(std::chrono::duration<double>(seconds)));
  }

  // Opens the screen as the puzzle does: flowers set up, lives read.
  void open() {
    h_.start("Economy");
    flowers().CheckCollect();
    lives().GetTheLives();
    h_.step();
  }
  FlowerManager& flowers() { return *h_.find("fManager")->get<FlowerManager>(); }
  LifeManager& lives() { return *h_.find("lManager")->get<LifeManager>(); }
  int resumes() { return h_.find("Economy")->get<ResumeCounter>()->resumes; }
  bool shown(std::string_view name) {
    platform::Object* o = h_.find(name);
    return o && o->active_in_hierarchy();
  }
  std::string text(std::string_view path) { return h_.text(path).value_or("(no text)"); }
  std::string alert() { return h_.engine().system<platform::Alerts>().open_title(); }
  // The ads object as the hub leaves it, kept across screens.
  AdsNetwork& add_ads() {
    platform::Object& o = h_.engine().create("Adnetworks");
    h_.engine().keep_across_screens(o);
    return o.add<AdsNetwork>();
  }
  // Seconds from the moment stored under `key` to now; NaN when absent or unreadable.
  double seconds_since(std::string_view key) {
    const auto text = store().get_string(key);
    const auto moment = text ? platform::decode_moment(*text) : std::nullopt;
    return moment ? platform::seconds_between(*moment, now()) : std::nan("");
  }

 private:
  platform::Harness h_;
};

}  // namespace velora::testing_economy
