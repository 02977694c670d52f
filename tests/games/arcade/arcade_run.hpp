// One arcade screen run through the headless harness over the real layout
// and the packaged content, with taps and holds at canvas points the way a
// finger gives them (press on one frame, release on a later one).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/my_common.hpp"
#include "platform/input/input.hpp"
#include "support/harness.hpp"

namespace velora::testing_arcade {

class ArcadeRun {
 public:
  ArcadeRun(int game, std::function<void(platform::Engine&)> build) : game_("GM" + std::to_string(game)) {
    MyCommon::playingGame = game;
    platform::HarnessDef def;
    def.screens = [this, build](platform::ScreenTable& t) {
      t.add("Home", [](platform::Engine&) {});  // where quitting leads
      t.add(game_, build);
    };
    def.content = VELORA_TEST_BIN_DIR "/content";
    h_ = std::make_unique<platform::Harness>(std::move(def));
    h_->start(game_);
  }

  platform::Harness& h() { return *h_; }
  platform::Engine& engine() { return h_->engine(); }
  template <class T>
  T& find(const char* object) {
    return *h_->find(object)->get<T>();
  }

  // Canvas units, y up; the centre column of a 540-pixel-wide screen is x 540.
  void press(float x, float y = 960) { input().push_down(0, {x, y}, engine().clock().unscaled_time()); }
  void release(float x, float y = 960) { input().push_up(0, {x, y}, engine().clock().unscaled_time()); }
  void tap(float x, float y = 960) {
    press(x, y);
    h_->step();
    release(x, y);
    h_->step();
  }
  // Steps until `done` holds or `seconds` of game time have passed; true when it held.
  bool step_until(const std::function<bool()>& done, double seconds) {
    const int frames = static_cast<int>(seconds * engine().clock().target_fps());
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      h_->step();
    }
    return done();
  }
  bool results_shown() { return h_->find("_Over")->active_self(); }

 private:
  platform::Input& input() { return engine().system<platform::Input>(); }
  std::string game_;
  std::unique_ptr<platform::Harness> h_;
};

}  // namespace velora::testing_arcade
