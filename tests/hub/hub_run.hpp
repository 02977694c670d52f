// One run of the program for hub tests: a harness over the real screen
// table, with a data folder of its own (the leaderboards file lives there)
// and the run-wide registry as a fresh program start leaves it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/screen_table.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "platform/engine/object_path.hpp"
#include "platform/ui/graphic.hpp"
#include "support/harness.hpp"

namespace velora::testing_hub {

struct HubRunDef {
  std::unique_ptr<platform::Store> store{};  // default: in memory
  bool with_songs = false;                   // a content folder with the 44 song clips (empty files)
};

class HubRun {
 public:
  explicit HubRun(HubRunDef def = {}) {
    std::string pattern = ::testing::TempDir() + "velora-hub-XXXXXX";
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder";
    data_ = pattern;
    MyCommon::_CreatedGeneral = false;
    MyCommon::playingGame = 0;
    MyUtils::_ChanceToShowAd = 0;
    platform::HarnessDef hd;
    hd.screens = app::register_screens;
    hd.data_dir = data_;
    hd.store = std::move(def.store);
    if (def.with_songs) {
      hd.content = data_ / "content";
      std::filesystem::create_directories(hd.content / "Song");
      for (size_t i = 0; i < MyCommon::SongList.size(); ++i) {
        std::ofstream(hd.content / "Song" / (composed_key("s", static_cast<int>(i)) + ".wav"));
      }
    }
    harness_ = std::make_unique<platform::Harness>(std::move(hd));
  }
  ~HubRun() {
    harness_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data_, ignored);
  }

  platform::Harness& h() { return *harness_; }
  platform::Engine& engine() { return harness_->engine(); }
  platform::Store& store() { return harness_->store(); }
  const std::filesystem::path& data_dir() const { return data_; }

  platform::Object* object(std::string_view path) { return platform::find_by_object_path(engine(), path); }
  bool shown(std::string_view path) {
    platform::Object* o = object(path);
    return o && o->active_in_hierarchy();
  }
  template <class T>
  T* get(std::string_view path) {
    platform::Object* o = object(path);
    return o ? o->get<T>() : nullptr;
  }
  std::string text(std::string_view path) { return harness_->text(path).value_or("(no text)"); }

  // Consent given (and, when asked, the games unlocked) before the hub starts.
  void start_hub(bool consent, bool unlocked = false) {
    if (consent) store().set_int("PolicyAccept", 1000);
    if (unlocked) store().set_int("AllGameUnlocked", 1);
    harness_->start("Home");
    harness_->step();
  }

 private:
  std::filesystem::path data_;
  std::unique_ptr<platform::Harness> harness_;
};

}  // namespace velora::testing_hub
