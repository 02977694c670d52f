// The test harness: a whole engine with an in-memory store, a fixed seed and
// a fixed "now", stepping frames at exactly 1/target_fps.
//
//   Harness h({.screens = register_my_screens});
//   h.start("Home");
//   h.step_seconds(2.5);
//   EXPECT_EQ(h.store().get_int("OpenCount", 0), 1);
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/engine.hpp"
#include "platform/resources/resources.hpp"
#include "platform/services/services.hpp"
#include "platform/store/store.hpp"

namespace velora::platform {

struct HarnessDef {
  std::function<void(ScreenTable&)> screens{};
  std::filesystem::path content{};  // empty: no resources
  // Empty: a fresh folder of this harness alone, removed with it.
  std::filesystem::path data_dir{};
  uint64_t seed = 1;
  std::string now = "2024-03-05T12:00:00";  // local time
  Settings settings = Settings::defaults();
  std::unique_ptr<Store> store{};      // default: in memory
  std::unique_ptr<Browser> browser{};  // default: a recording browser, reached by browser()
};

class Harness {
 public:
  explicit Harness(HarnessDef def = {});
  ~Harness();

  Engine& engine() { return *engine_; }
  Store& store() { return *store_; }
  Resources& resources() { return resources_; }
  Services& services() { return *services_; }
  RecordingBrowser& browser() { return *browser_; }

  // Builds the screen at once; it runs from the next step.
  void start(std::string_view screen);
  void step(int frames = 1);
  void step_seconds(double seconds);
  Object* find(std::string_view name) { return engine_->find(name); }
  // Presses and releases at the centre of the shown object named by `path`
  // (see engine/object_path.hpp) through the real hit testing, then steps one
  // frame. False, and no tap, when the object is missing or not shown.
  bool tap(std::string_view path);
  // Reads the Text of the object named by `path`; nullopt when it has none.
  std::optional<std::string> text(std::string_view path);

 private:
  std::filesystem::path own_data_dir_;  // made here, removed on destruction
  std::unique_ptr<Store> store_;
  Resources resources_;
  RecordingBrowser* browser_ = nullptr;  // null with a browser of the test's own
  std::unique_ptr<Services> services_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace velora::platform
