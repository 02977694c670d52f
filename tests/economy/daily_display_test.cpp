/*
 * Drives the daily-mission dialog through the real hub, store and content server, as a player
 * would by tapping. A test fixes today's three games, completes some of them through the mission
 * keeper and reopens the dialog so that its rows show the new state. Tapping an open mission leads
 * to its game, while tapping a completed one opens the reward panel, which downloads a photo that
 * can then be saved or shared. Completion and the place in the reward rotation are read back from
 * the store. The last test completes a mission through the results panel instead.
 */
#include "economy/daily_display.hpp"

#include <gtest/gtest.h>

#include "hub/end_game.hpp"
#include "hub/end_game_layout.hpp"
#include "mission_run.hpp"
#include "platform/services/alerts.hpp"
#include "platform/services/gallery.hpp"
#include "platform/services/services.hpp"
#include "platform/services/share.hpp"
#include "platform/ui/layout.hpp"
#include "support/scoped_env.hpp"

namespace velora {
namespace {
using testing_missions::MissionRun;

using testing_support::ScopedEnv;

// The lookup is not checked for null, so the hub has to be started before this is called.
DailyDisplay& dialog_of(MissionRun& run) { return *run.object("DailyDisplay")->get<DailyDisplay>(); }

// Today's missions set by hand (the draw is random), shown in the dialog.
void set_missions(MissionRun& run, DailyMission& dm, std::array<int, 3> games) {
  // The games are written before the dialog is shown, because its rows are filled from them on
  // opening. The index in the array is the slot number used in names such as ClickOnMission0.
  dm.myMissionGameID = games;
  dialog_of(run).CallShowDialog();
  run.h().step();
}

TEST(DailyDisplay, ListsTodaysMissionsWithTheirMarks) {
  MissionRun run;
  DailyMission& dm = run.start_hub();
  set_missions(run, dm, {1, 4, 7});
  // The argument is a game, not a slot: game 4 sits in slot 1, so the second row is the one that
  // gets the completed mark.
  ASSERT_TRUE(dm.AMissionCompleted(4));
  // The dialog was already open when the mission was completed, so it is shown again to refresh
  // the marks.
  dialog_of(run).CallShowDialog();
  run.h().step();
  EXPECT_TRUE(run.shown("myContainer/_DialogCTN"));
  EXPECT_FALSE(run.shown("_RewardCTN")) << "the list opens first";
  EXPECT_EQ(run.text("_txtMissions0"), "Get 2 stars in the game Vodado");
  EXPECT_EQ(run.text("_txtMissions1"), "Get 2 stars in the game " + std::string(MyCommon::_ListGameNames[4]));
  // The escape is a no-break space, which keeps the two words on one line.
  EXPECT_EQ(run.text("_txtMissions2"), "Get 2 stars in the game Zuvev\u00A0Araririz")
      << "a name of two words never breaks across lines";
  EXPECT_TRUE(run.shown("_IconPlay0") && !run.shown("_IconCompletes0")) << "open mission: play mark";
  EXPECT_TRUE(!run.shown("_IconPlay1") && run.shown("_IconCompletes1")) << "completed mission: completed mark";
}

TEST(DailyDisplay, TappingAnOpenMissionStartsItsGame) {
  MissionRun run;
  DailyMission& dm = run.start_hub();
  set_missions(run, dm, {6, 2, 3});
  // A photo request would fail at once and say so in an alert.
  run.faults().inject("/rewards/", platform::Fault::status_code(500));
  ASSERT_TRUE(run.h().tap("ClickOnMission0"));
  EXPECT_FALSE(run.shown("myContainer")) << "the overlay closes";
  // The screen change takes effect while frames are stepped, not inside the tap itself.
  run.h().step(3);
  EXPECT_EQ(run.engine().screen_name(), "GM6");
  EXPECT_FALSE(run.engine().system<platform::Alerts>().is_open()) << "no download starts";
  // The fallback of -1 comes back only if the key was never written, since the first reward handed
  // out is stored as 0.
  EXPECT_EQ(run.store().get_int("TheLastRewardOrder", -1), -1) << "no reward is handed out";
}

TEST(DailyDisplay, TheRewardPanelShowsSavesAndSharesTheServedPhoto) {
  // The process id keeps test processes that run side by side from sharing an album.
  const auto pictures = std::filesystem::path(::testing::TempDir()) / ("velora-album-" + std::to_string(getpid()));
  // Set before the run is built and declared ahead of it, so the variable is in place for the
  // whole life of the run.
  ScopedEnv env("XDG_PICTURES_DIR", pictures.string());
  MissionRun run;
  DailyMission& dm = run.start_hub();
  set_missions(run, dm, {0, 5, 8});
  ASSERT_TRUE(dm.AMissionCompleted(8));
  dialog_of(run).CallShowDialog();
  run.h().step();
  ASSERT_TRUE(run.h().tap("ClickOnMission2"));
  EXPECT_TRUE(run.shown("_RewardCTN"));
  EXPECT_FALSE(run.shown("_DialogCTN"));
  EXPECT_FALSE(run.shown("thePhoto")) << "hidden until the photo has loaded";
  // The name is the day followed by the slot: 20240305 and slot 2 give 202403052.jpg.
  EXPECT_EQ(dialog_of(run).file_name(), "202403052.jpg");
  EXPECT_EQ(dialog_of(run).photo_address(), "{server}/rewards/r0.jpg") << "expanded only when fetched";
  // The photo comes over a real connection, so the number of frames it needs is not fixed and the
  // test has to wait on the result.
  ASSERT_TRUE(run.step_until([&] { return run.shown("thePhoto"); })) << "the photo arrives";
  EXPECT_EQ(run.engine().system<platform::Alerts>().open_title(), "");

  ASSERT_TRUE(run.h().tap("ClickSavePhoto"));
  EXPECT_EQ(run.engine().system<platform::Alerts>().open_title(), "Completed") << "told at once";
  EXPECT_EQ(run.text("Alert/Message"), "Saved to your gallery");
  // The alert opens before the file is known to be written, so the test waits for the gallery to
  // finish before it reads the album.
  run.engine().system<platform::Gallery>().wait_idle();
  SDL_Surface* saved = IMG_Load((pictures / "Velora Wallpaper" / "202403052.jpg").c_str());
  ASSERT_NE(saved, nullptr) << "a JPEG in the album: " << IMG_GetError();
  // The served photos are drawn 90 pixels wide, so this width shows that the picture itself was
  // saved and can be decoded.
  EXPECT_EQ(saved->w, 90);
  SDL_FreeSurface(saved);
  ASSERT_TRUE(run.h().tap("Alert/OK"));

  ASSERT_TRUE(run.h().tap("ClickSharePhoto"));
  EXPECT_EQ(run.h().services().clipboard(), "From Lumivan with love");
  run.engine().system<platform::Share>().wait_idle();
  // Sharing also works in the background. Its copy lies in the run's data folder, not in the
  // album.
  EXPECT_TRUE(std::filesystem::exists(run.h().services().data_dir() / "Shared" / "202403052.jpg"));

  // The same mission again today: the same photo, the rotation untouched.
  ASSERT_TRUE(run.h().tap("_RewardCTN/ClickClose"));
  dialog_of(run).CallShowDialog();
  run.h().step();
  ASSERT_TRUE(run.h().tap("ClickOnMission2"));
  EXPECT_EQ(dialog_of(run).photo_address(), "{server}/rewards/r0.jpg") << "expanded only when fetched";
  // The first completion took entry 0. A second handout would have moved the order on to 1.
  EXPECT_EQ(run.store().get_int("TheLastRewardOrder", -1), 0);
  EXPECT_TRUE(run.step_until([&] { return run.shown("thePhoto"); })) << "downloaded again, never stored";
  std::filesystem::remove_all(pictures);
}

TEST(DailyDisplay, ARewardStoredWhileTheServerHadAnotherPortStillLoads) {
  MissionRun run;
  // An earlier run today: its content server listened on port 1.
  run.store().set_string("LastDayMissionsCreated", "20240305");
  // Gives games 1, 4 and 7. The store is filled before the hub starts, and the stored day equals
  // the run's day, so these missions count as today's.
  for (int i = 0; i < 3; ++i) run.store().set_int(composed_key("MissionGameID_", i), 1 + 3 * i);
  run.store().set_string("LastDayICompleted0", "20240305");
  // This is a full address with a host and port, unlike the "{server}" form in the link list. Only
  // the path may survive, and r2.jpg is the last of the three photos served by default.
  run.store().set_string("MissionReward0", "http://127.0.0.1:1/rewards/r2.jpg");
  run.start_hub();
  dialog_of(run).CallShowDialog();
  run.h().step();
  ASSERT_TRUE(run.h().tap("ClickOnMission0"));
  EXPECT_EQ(dialog_of(run).photo_address(), "{server}/rewards/r2.jpg");
  EXPECT_TRUE(run.step_until([&] { return run.shown("thePhoto"); })) << "fetched from the server of this run";
  EXPECT_EQ(run.engine().system<platform::Alerts>().open_title(), "");
}

TEST(DailyDisplay, AFailedDownloadOffersTryAgainAndCancel) {
  MissionRun run;
  DailyMission& dm = run.start_hub();
  set_missions(run, dm, {0, 5, 8});
  ASSERT_TRUE(dm.AMissionCompleted(0));
  // The fault covers every address holding this path and stays until it is cleared, so the retry
  // below fails as well.
  run.faults().inject("/rewards/", platform::Fault::status_code(500));
  dialog_of(run).CallShowDialog();
  run.h().step();
  ASSERT_TRUE(run.h().tap("ClickOnMission0"));
  auto& alerts = run.engine().system<platform::Alerts>();
  ASSERT_TRUE(run.step_until([&] { return alerts.is_open(); }));
  EXPECT_EQ(alerts.open_title(), "Cannot load the photo");
  EXPECT_EQ(run.text("Alert/Message"), "Please check your internet connection and try again!");
  EXPECT_FALSE(run.shown("thePhoto"));
  // Counted after the first failure, as the base for the retry.
  const uint64_t asked = run.server().requests();

  ASSERT_TRUE(run.h().tap("Alert/Try again"));
  // This wait would end at once if the first alert were still open, so the request count on the
  // next line is what proves a second attempt.
  ASSERT_TRUE(run.step_until([&] { return alerts.is_open(); })) << "still failing: the alert again";
  EXPECT_GT(run.server().requests(), asked) << "Try again asked the server again";
  ASSERT_TRUE(run.h().tap("Alert/Cancel"));
  EXPECT_FALSE(run.shown("myContainer")) << "Cancel closes the overlay";
  EXPECT_TRUE(run.shown("_CTNMain")) << "and shows the hub's main screen";

  run.faults().clear();
  dialog_of(run).CallShowDialog();
  run.h().step();
  ASSERT_TRUE(run.h().tap("ClickOnMission0"));
  EXPECT_TRUE(run.step_until([&] { return run.shown("thePhoto"); })) << "the same address works once the server does";
  // Completing the mission took entry 0 once. Neither the two failures nor the later download
  // moves it.
  EXPECT_EQ(run.store().get_int("TheLastRewardOrder", -1), 0) << "a failure takes nothing from the rotation";
}

TEST(DailyDisplay, SaveAndShareWithoutAPhotoDoNothing) {
  MissionRun run;
  DailyMission& dm = run.start_hub();
  set_missions(run, dm, {0, 5, 8});
  ASSERT_TRUE(dm.AMissionCompleted(5));
  // The slowed body keeps the photo on its way while both buttons are tapped.
  run.faults().inject("/rewards/", platform::Fault::slow_body(10));
  dialog_of(run).CallShowDialog();
  run.h().step();
  ASSERT_TRUE(run.h().tap("ClickOnMission1"));
  ASSERT_TRUE(run.h().tap("ClickSavePhoto"));
  ASSERT_TRUE(run.h().tap("ClickSharePhoto"));
  EXPECT_FALSE(run.engine().system<platform::Alerts>().is_open()) << "no 'Saved' for nothing";
  EXPECT_EQ(run.h().services().clipboard(), "");
}

TEST(DailyDisplay, HubIndicatorsColourCompletedMissionsOnly) {
  MissionRun run;
  DailyMission& dm = run.start_hub();
  auto colour = [&](int i) { return run.object(composed_key("_CPLIndicators", i))->get<platform::Image>()->color; };
  // Taken before the first check, so the test does not depend on which colours the layout uses.
  const platform::Color before[3] = {colour(0), colour(1), colour(2)};
  dialog_of(run).CheckIndicators();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(colour(i), before[i]) << "no mission completed: no change, " << i;
  // The draw is random, so the game is read from slot 1 instead of being named.
  ASSERT_TRUE(dm.AMissionCompleted(dm.myMissionGameID[1]));
  dialog_of(run).CheckIndicators();
  EXPECT_EQ(colour(1), dialog_of(run)._CPLColor);
  EXPECT_EQ(colour(0), before[0]);
  EXPECT_EQ(colour(2), before[2]);
}

// The real results panel completes a mission: two stars in one of today's
// games, once a day; one star or another game completes nothing.
TEST(DailyDisplay, TheResultsPanelCompletesTodaysMission) {
  MissionRun run;
  DailyMission& dm = run.start_hub();
  // Game 3 is in slot 1, which is why the key checked below is LastDayICompleted1.
  dm.myMissionGameID = {0, 3, 5};
  EndGame* panel = nullptr;
  // The builder runs only when the screen loads, so the panel pointer is null until then.
  run.engine().screens().add("ResultsOnly", [&panel](platform::Engine& e) {
    panel = &build_results_panel(platform::ui::canvas(e, "GameCanvas"));
  });
  run.engine().load_screen("ResultsOnly");
  run.h().step();
  ASSERT_NE(panel, nullptr);
  struct Play {
    int game;
    int stars;
    bool completes;
  };
  bool completed = false;
  // The order matters: another game with three stars, then today's game with one star, must leave
  // the store untouched before the third play completes the mission. The fourth repeats it on the
  // same day and still shows the badge.
  for (const Play p : {Play{1, 3, false}, Play{3, 1, false}, Play{3, 2, true}, Play{3, 3, true}}) {
    MyCommon::playingGame = p.game;
    // Searches upward for the lowest score worth exactly the wanted stars, so the test holds no
    // score limits of its own. The cap ends the search if no score fits, and the assertion then
    // fails.
    int score = 1;
    while (MyUtils::CalculateBestStar(p.game, score) != p.stars && score < 5'000'000) ++score;
    ASSERT_EQ(MyUtils::CalculateBestStar(p.game, score), p.stars) << "a score worth exactly that";
    panel->showTheOver(score);
    // Once true this stays true, because a stored completion remains, while the badge is judged
    // anew for each play.
    completed = completed || p.completes;
    EXPECT_EQ(run.store().has("LastDayICompleted1"), completed) << "game " << p.game << ", " << p.stars << " stars";
    EXPECT_EQ(run.object("_DLCompletion")->active_self(), p.completes) << "the panel's badge";
  }
  EXPECT_EQ(run.store().get_string("LastDayICompleted1").value_or(""), "20240305");
  EXPECT_FALSE(run.store().has("LastDayICompleted0") || run.store().has("LastDayICompleted2"));
}

}  // namespace
}  // namespace velora
