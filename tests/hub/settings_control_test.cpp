/*
 * Works the settings screen by taps and then looks at what changed: the labels, the audio mix, the
 * settings file and the store. The tests keep their files in temporary folders outside HubRun's
 * own data folder, so a file can outlive a run or stand in its way. Files and store values are set
 * up first, and the screen is opened after that.
 */
#include "hub/settings_control.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "hub_run.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/services/alerts.hpp"
#include "platform/services/services.hpp"
#include "platform/settings/settings_file.hpp"
#include "platform/store/store.hpp"

namespace velora {
namespace {
using testing_hub::HubRun;

void open_settings(HubRun& run) {
  run.h().start("Settings");
  run.h().step(2);
}

TEST(SettingsControl, ChoicesApplyAtOnceAndComeBackNextRun) {
  const auto config = std::filesystem::path(::testing::TempDir()) / ("velora-config-" + std::to_string(getpid()));
  // A failed ASSERT leaves the test before the cleanup at its end, so leftovers under the same
  // process id are cleared first.
  std::filesystem::remove_all(config);
  const auto file = config / "velora" / "settings.json";
  {
    HubRun run;
    run.h().services().set_settings_file(file);
    open_settings(run);
    EXPECT_EQ(run.text("_MusicLevel"), "100%");
    // A tap moves a level by ten points: three downs take the music from 100 % to 70 %, one takes
    // the effects to 90 %. Mute and fullscreen flip once each.
    for (const char* tap :
         {"ClickMusicDown", "ClickMusicDown", "ClickMusicDown", "ClickEffectsDown", "ClickMute", "ClickFullscreen"}) {
      ASSERT_TRUE(run.h().tap(tap)) << tap;
    }
    EXPECT_EQ(run.text("_MusicLevel"), "70%");
    EXPECT_EQ(run.text("_EffectsLevel"), "90%");
    EXPECT_EQ(run.text("ClickMute/Label"), "Sound: off");
    EXPECT_EQ(run.text("ClickFullscreen/Label"), "Fullscreen: on");
    auto& audio = run.engine().system<platform::AudioSystem>();
    // Sound is muted by now, yet 0.7 is expected and not 0: this gain does not include the mute.
    EXPECT_FLOAT_EQ(audio.mix_gain({}), 0.7f) << "the music level applies at once";
    // Read while the run is still alive, so a save at shutdown could not make this pass.
    const platform::Settings saved = platform::read_settings_file(file);
    EXPECT_FLOAT_EQ(saved.music_volume, 0.7f) << "and is in the file at once";
    EXPECT_FLOAT_EQ(saved.effects_volume, 0.9f);
    EXPECT_TRUE(saved.muted);
    EXPECT_TRUE(saved.fullscreen);
    // The first tap goes from 90 % to 100 %; the other eleven must still land but change nothing.
    for (int k = 0; k < 12; ++k) ASSERT_TRUE(run.h().tap("ClickEffectsUp"));
    EXPECT_EQ(run.text("_EffectsLevel"), "100%") << "the level stops at 100 %";
  }
  HubRun next;
  // The saved choices are copied in by hand before the screen opens; this second run shares
  // nothing else with the first.
  next.h().services().change_settings_in_memory([&](platform::Settings& s) { s = platform::read_settings_file(file); });
  open_settings(next);
  EXPECT_EQ(next.text("_MusicLevel"), "70%") << "the next run starts with the saved choices";
  EXPECT_EQ(next.text("ClickMute/Label"), "Sound: off");
  std::filesystem::remove_all(config);
}

TEST(SettingsControl, AFailedSaveTellsThePlayerOnceWhyAndTheChoiceStillApplies) {
  const auto folder = std::filesystem::path(::testing::TempDir()) / ("velora-unsaved-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // A plain file with the folder's name makes creating the folder fail, even for a user whom
  // permissions would not stop. The temporary stream closes at the end of the statement, so the
  // file is in place before the run.
  std::ofstream(folder / "velora") << "a file where the settings folder should be";
  HubRun run;
  run.h().services().set_settings_file(folder / "velora" / "settings.json");
  open_settings(run);
  auto& alerts = run.engine().system<platform::Alerts>();
  ASSERT_TRUE(run.h().tap("ClickMute"));
  EXPECT_EQ(run.text("ClickMute/Label"), "Sound: off") << "the choice applies though it is not written";
  EXPECT_EQ(alerts.open_title(), "Settings cannot be saved");
  EXPECT_NE(run.text("Alert/Message").find((folder / "velora").string()), std::string::npos)
      << "the alert says why: " << run.text("Alert/Message");
  ASSERT_TRUE(run.h().tap("Alert/OK"));
  // Both taps fail to save as well, since the file is still in the way, but the player has already
  // been told.
  for (const char* tap : {"ClickMute", "ClickMusicDown"}) {
    ASSERT_TRUE(run.h().tap(tap)) << tap;
    EXPECT_FALSE(alerts.is_open()) << tap << ": told once, not at every tap";
  }
  // With the way clear this tap writes, and that success is what lets the next failure raise the
  // alert again.
  std::filesystem::remove(folder / "velora");
  ASSERT_TRUE(run.h().tap("ClickMute"));
  EXPECT_FALSE(alerts.is_open()) << "the folder can be made now, and the write works";
  std::filesystem::remove_all(folder / "velora");
  std::ofstream(folder / "velora") << "in the way again";
  ASSERT_TRUE(run.h().tap("ClickMute"));
  EXPECT_EQ(alerts.open_title(), "Settings cannot be saved") << "a new failure after a write worked is told again";
  std::filesystem::remove_all(folder);
}

TEST(SettingsControl, ResetProgressAsksTwiceAndKeepsADatedBackup) {
  const auto folder = std::filesystem::path(::testing::TempDir()) / ("velora-reset-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  const auto file = folder / "store.sqlite3";
  HubRun run({.store = platform::Store::open(file)});
  run.store().set_int("CashSave", 777);
  run.store().set_int("PolicyAccept", 1000);
  run.store().set_int("RhythmOffsetMs", 35);
  ASSERT_TRUE(run.store().save());
  open_settings(run);
  auto& alerts = run.engine().system<platform::Alerts>();

  struct Step {
    const char* first;
    const char* second;  // nullptr: no second question
    bool reset;
  };
  // The two refusals come before the row that resets, because they expect the 777 to be still
  // there.
  const Step steps[] = {{"Alert/Cancel", nullptr, false},
                        {"Alert/Continue", "Alert/Cancel", false},
                        {"Alert/Continue", "Alert/Reset", true}};
  for (const Step& step : steps) {
    ASSERT_TRUE(run.h().tap("ClickResetProgress"));
    run.h().step();
    ASSERT_TRUE(run.h().tap(step.first)) << step.first;
    run.h().step();
    if (step.second) {
      EXPECT_EQ(alerts.open_title(), "Are you sure?") << "a second question before anything goes";
      ASSERT_TRUE(run.h().tap(step.second)) << step.second;
      run.h().step();
    }
    EXPECT_EQ(run.store().get_int("CashSave", 0), step.reset ? 0 : 777)
        << step.first << " then " << (step.second ? step.second : "-");
  }
  EXPECT_EQ(alerts.open_title(), "Progress reset");
  EXPECT_EQ(run.store().get_int("RhythmOffsetMs", 0), 35) << "the tap timing belongs to the speakers, and stays";
  std::vector<std::filesystem::path> backups;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("store.sqlite3.backup-")) backups.push_back(entry.path());
  }
  // One backup after three rows also shows that the two refusals made none.
  ASSERT_EQ(backups.size(), 1u) << "the old store is kept once, with the date in its name";
  EXPECT_EQ(platform::Store::open(backups[0])->get_int("CashSave", 0), 777);
  ASSERT_TRUE(run.h().tap("Alert/OK"));
  run.h().step(3);
  EXPECT_EQ(run.engine().screen_name(), "Home") << "back to a hub that starts from nothing";
  EXPECT_TRUE(run.shown("ClickAcceptGDPR")) << "even the consent is asked again";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace velora
