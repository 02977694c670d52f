/*
 * Drives the hub screen the way a player does and checks what it shows, stores and starts. A test
 * builds a HubRun, writes the store values the hub is to find, starts "Home", then taps or clicks
 * objects by path and reads back visibility, text, screen name or store. Store values that steer
 * the start must be written before the start, because they decide which panels and service objects
 * appear. Several unlocked tests first close the mission dialog, which opens by itself over the
 * hub's buttons.
 */
#include "hub/home_control.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "ads/ads_network.hpp"
#include "economy/daily_mission.hpp"
#include "hub/home_item.hpp"
#include "hub/leaderboards.hpp"
#include "hub_run.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/input/input.hpp"
#include "platform/services/alerts.hpp"
#include "platform/services/services_kit.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_walk.hpp"

namespace velora {
namespace {
using testing_hub::HubRun;

// The order is part of the expectation: tests index into this list, so position 2 must stay
// DailyMissions, and the three must appear among the roots in this sequence.
constexpr const char* kServiceNames[] = {"Adnetworks", "MyPromotion", "DailyMissions"};
constexpr const char* kPanels[] = {"_CTNMain", "_CTNCasual", "_CTNGoodies", "_CTNOnline",
                                   "_Footer",  "myDisplay",  "myContainer", "_Loading"};

// Counts all the matches, because a plain find returns one object and would hide a duplicate.
int count_named(platform::Engine& e, std::string_view name) {
  return static_cast<int>(e.find_all_by_path(name).size());
}

// Position of each service object among the engine's roots; -1 when missing.
std::vector<int> service_positions(platform::Engine& e) {
  // Positions follow the order of kServiceNames, so rising numbers mean the objects stand among
  // the roots in that order.
  std::vector<int> positions;
  for (const char* name : kServiceNames) {
    const auto& roots = e.roots();
    auto found = std::find_if(roots.begin(), roots.end(), [&](auto* o) { return o->name() == name; });
    positions.push_back(found == roots.end() ? -1 : static_cast<int>(found - roots.begin()));
  }
  return positions;
}

// Presses and releases at an object's centre without stepping, so that
// several taps can land in one frame.
void queue_tap(HubRun& run, std::string_view path) {
  // The ASSERT macros return from this helper only. A caller carries on after a failed tap, with
  // the failure recorded.
  platform::Object* o = run.object(path);
  ASSERT_NE(o, nullptr) << path;
  const auto centre = platform::visible_center(run.engine(), *o);
  ASSERT_TRUE(centre) << path << " is not shown";
  auto& input = run.engine().system<platform::Input>();
  input.push_down(0, *centre, 0);
  input.push_up(0, *centre, 0);
}

// No PolicyAccept is stored, so the dialog must hold back the panels and the service objects
// alike. The extra second at the end catches anything created late by a timer or a later frame.
TEST(HomeControl, FirstStartShowsOnlyTheConsentDialog) {
  HubRun run;
  run.start_hub(false);
  EXPECT_TRUE(run.shown("_GDPRDialog")) << "the consent dialog comes first";
  for (const char* panel : kPanels) EXPECT_FALSE(run.shown(panel)) << panel << " must wait for consent";
  for (const char* name : kServiceNames) EXPECT_EQ(run.engine().find(name), nullptr) << name << " before consent";
  EXPECT_FALSE(run.h().tap("pickAGroup0")) << "no group card can be reached";
  run.h().step_seconds(1);
  EXPECT_EQ(run.engine().find("DailyMissions"), nullptr) << "still nothing without consent";
}

// The limit lies between 9 and 10: a stored 9 still asks, 10 does not, and a negative value counts
// as no consent. The dialog, the main panel and the service objects must all switch at the same
// value.
TEST(HomeControl, ConsentIsAskedBelowTen) {
  const struct {
    int stored;
    bool asked;
  } cases[] = {{0, true}, {9, true}, {10, false}, {1000, false}, {-5, true}};
  for (const auto& c : cases) {
    // A new run for each case gives an empty store and resets the run-wide statics, which would
    // otherwise carry over from the case before.
    HubRun run;
    run.store().set_int("PolicyAccept", c.stored);
    // Passing false keeps start_hub from overwriting the case's value with 1000.
    run.start_hub(false);
    EXPECT_EQ(run.shown("_GDPRDialog"), c.asked) << "PolicyAccept " << c.stored;
    EXPECT_EQ(run.shown("_CTNMain"), !c.asked) << "PolicyAccept " << c.stored;
    EXPECT_EQ(run.engine().find("Adnetworks") != nullptr, !c.asked) << "PolicyAccept " << c.stored;
  }
}

// Follows the service objects from the accepting tap through six returns to the hub: they are
// created once, survive every screen change, and only the mission draw is repeated.
TEST(HomeControl, AcceptingStoresConsentAndCreatesTheServiceObjectsOnceInOrder) {
  HubRun run;
  run.start_hub(false);
  ASSERT_TRUE(run.h().tap("ClickAcceptGDPR"));
  EXPECT_EQ(run.store().get_int("PolicyAccept", 0), 1000);
  EXPECT_FALSE(run.store().has_pending()) << "consent is saved at once";
  EXPECT_FALSE(run.shown("_GDPRDialog"));
  EXPECT_TRUE(run.shown("_CTNMain"));

  const std::vector<int> first = service_positions(run.engine());
  // The strict comparisons also catch missing objects: with positions 3, -1, 5 the test 3 < -1
  // fails, so only the first needs its own check against zero.
  ASSERT_TRUE(first[0] >= 0 && first[0] < first[1] && first[1] < first[2])
      << "Adnetworks, MyPromotion, DailyMissions in that order: " << first[0] << " " << first[1] << " " << first[2];
  // References to the first objects are kept so that a later object of the same name, made anew,
  // is told apart from the one created here.
  std::vector<platform::Ref<platform::Object>> made;
  for (const char* name : kServiceNames) made.emplace_back(run.engine().find(name));
  platform::Ref<platform::Object> keeper = made[2];
  // This plain pointer is read again after the screen changes, so it relies on the DailyMissions
  // object outliving them.
  auto* missions = keeper->get<DailyMission>();
  ASSERT_NE(missions, nullptr) << "the keeper is built from its template";
  EXPECT_NE(run.engine().find("Adnetworks")->get<AdsNetwork>(), nullptr);
  EXPECT_EQ(missions->init_calls(), 1);
  EXPECT_EQ(missions->new_missions_calls(), 1);

  constexpr int kReturns = 6;
  // Even rounds leave through "Multi" and odd ones through "GM3", so both the duel and a game
  // screen are left three times each.
  for (int i = 0; i < kReturns; ++i) {
    run.engine().load_screen(i % 2 ? "GM3" : "Multi");
    run.h().step();
    run.engine().load_screen("Home");
    run.h().step(2);
  }
  EXPECT_EQ(run.engine().screen_name(), "Home");
  for (const char* name : kServiceNames) EXPECT_EQ(count_named(run.engine(), name), 1) << name << " made once";
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(made[i] && made[i].get() == run.engine().find(kServiceNames[i])) << kServiceNames[i] << " lives on";
  }
  const std::vector<int> later = service_positions(run.engine());
  EXPECT_TRUE(later[0] < later[1] && later[1] < later[2]) << "still in their creation order";
  // After six returns the two counters differ: the init count is still 1, while the draw count is
  // 1 + 6 = 7.
  EXPECT_EQ(missions->init_calls(), 1) << "CallInit only after creation";
  EXPECT_EQ(missions->new_missions_calls(), 1 + kReturns) << "the day's missions at every hub start";
  EXPECT_FALSE(run.shown("_GDPRDialog")) << "consent is not asked again";
}

// All four cards are tried, including the last, which starts the duel once unlocked. While locked
// none may change the panel or the screen.
TEST(HomeControl, LockedGroupsAnswerWithTheLockedAlert) {
  HubRun run;
  run.start_hub(true);
  EXPECT_TRUE(run.shown("_UnlockGame")) << "the quiz invitation shows while locked";
  EXPECT_FALSE(run.shown("_Footer"));
  EXPECT_FALSE(run.shown("myContainer")) << "new missions do not open the dialog while locked";
  auto& alerts = run.engine().system<platform::Alerts>();
  for (int g = 0; g < 4; ++g) {
    const std::string card = composed_key("pickAGroup", g);
    ASSERT_TRUE(run.h().tap(card)) << card;
    EXPECT_TRUE(alerts.is_open()) << card;
    EXPECT_EQ(alerts.open_title(), "Locked") << card;
    EXPECT_EQ(run.text("Alert/Message"), "Complete the entrance quiz to unlock");
    // The result is not checked, since this tap is meant to miss the card. Had it reached card 1,
    // a second alert could be open after the first one closes, which the check below the OK tap
    // would notice.
    run.h().tap("pickAGroup1");  // lands on the alert's dim layer
    ASSERT_TRUE(run.h().tap("Alert/OK"));
    run.h().step();
    EXPECT_FALSE(alerts.is_open()) << "the tap under the alert asked for no second one";
    EXPECT_TRUE(run.shown("_CTNMain")) << card << " leaves the main screen";
    EXPECT_EQ(run.engine().screen_name(), "Home") << card;
  }
}

// With the games unlocked, the first three cards each show one container and the fourth changes
// the screen instead.
TEST(HomeControl, UnlockedHubShowsFooterGroupsAndNewMissions) {
  HubRun run;
  run.start_hub(true, true);
  EXPECT_FALSE(run.shown("_UnlockGame"));
  EXPECT_TRUE(run.shown("_Footer"));
  EXPECT_TRUE(run.shown("myContainer")) << "missions drawn now open the dialog once unlocked";
  // The dialog has to go first, or the group cards below could not be tapped.
  ASSERT_TRUE(run.h().tap("_DialogCTN/ClickClose"));
  const char* containers[] = {"_CTNCasual", "_CTNGoodies", "_CTNOnline"};
  for (int g = 0; g < 3; ++g) {
    ASSERT_TRUE(run.h().tap(composed_key("pickAGroup", g)));
    // All three containers are compared each time, so one left visible from the previous group
    // also fails.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(run.shown(containers[k]), k == g) << "group " << g;
    EXPECT_FALSE(run.shown("_CTNMain"));
    // A pushed key is only queued, so the step that follows is what lets the hub act on it.
    run.engine().system<platform::Input>().push_key(platform::Key::Escape);
    run.h().step();
    EXPECT_TRUE(run.shown("_CTNMain")) << "Esc goes back from group " << g;
  }
  ASSERT_TRUE(run.h().tap("pickAGroup3"));
  EXPECT_EQ(run.engine().screen_name(), "Multi") << "the fourth group is the duel";
}

// The stored count is compared before it is raised: a stored 2 plays nothing and becomes 3, a
// stored 3 plays a song and becomes 4. A locked start neither plays nor counts, so 5 stays 5.
TEST(HomeControl, OpenCountPlaysASongFromTheFourthUnlockedSetUp) {
  const struct {
    int stored;
    bool unlocked;
    bool song;
    int after;
  } cases[] = {{0, true, false, 1}, {1, true, false, 2},  {2, true, false, 3}, {3, true, true, 4},
               {7, true, true, 8},  {0, false, false, 0}, {5, false, false, 5}};
  for (const auto& c : cases) {
    // The clips are empty files, enough for the hub to pick one and for the test to read its name.
    HubRun run({.with_songs = true});
    run.store().set_int("OpenCount", c.stored);
    run.start_hub(true, c.unlocked);
    auto* player = run.get<platform::AudioSource>("Home");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(static_cast<bool>(player->clip()), c.song) << "OpenCount " << c.stored;
    if (c.song) {
      // Only the start of the name is compared, so any song from the folder will do.
      EXPECT_EQ(run.h().resources().name_of(player->clip()).substr(0, 6), "Song/s") << "a packaged song";
    }
    EXPECT_EQ(run.store().get_int("OpenCount", -1), c.after) << "OpenCount " << c.stored;
  }
}

// Games 5 and 0 have stored stars, while 1 and 9 have no entry and must show none. The puzzle
// tile, number 10, shows a level in words.
TEST(HomeControl, TilesShowBestStarsAndThePuzzleLevel) {
  HubRun run;
  run.store().set_int("BestStarOfTheGame5", 2);
  run.store().set_int("BestStarOfTheGame0", 3);
  run.start_hub(true, true);
  // Both colours come from one tile and serve as the reference for the others, so the test holds
  // whatever colours the layout uses, provided the tiles share them.
  const platform::Color off = run.get<HomeItem>("_GItems5")->cForStar[0];
  const platform::Color on = run.get<HomeItem>("_GItems5")->cForStar[1];
  const struct {
    int game;
    int earned;
  } tiles[] = {{5, 2}, {0, 3}, {1, 0}, {9, 0}};
  for (const auto& t : tiles) {
    for (int i = 0; i < 3; ++i) {
      const std::string star = composed_key("_GItems", t.game) + "/" + composed_key("myStars", i);
      auto* image = run.get<platform::Image>(star);
      ASSERT_NE(image, nullptr) << star;
      // Stars light from the left: with two earned, myStars0 and myStars1 take the lit colour and
      // myStars2 the unlit one.
      EXPECT_EQ(image->color, i < t.earned ? on : off) << star;
    }
    EXPECT_EQ(run.get<HomeItem>(composed_key("_GItems", t.game))->game_id(), t.game);
  }
  EXPECT_EQ(run.text("_GItems10/myProgress"), "level 0 / 89");
  // Unlocking must reach all twelve tiles, 0 to 11: full frame size, full opacity and a visible
  // name.
  for (int game = 0; game < 12; ++game) {
    const std::string frame = composed_key("cdGame", game);
    EXPECT_EQ(run.get<platform::RectTransform>(frame)->size(), (platform::Vec2{180, 180})) << frame;
    EXPECT_EQ(run.get<platform::CanvasGroup>(frame)->alpha, 1.f) << frame;
    EXPECT_TRUE(run.object(composed_key("gNames", game))->active_self()) << "name of game " << game;
  }
}

// The stored number goes into the label unchanged, so 37 reads as level 37 and an absent entry as
// level 0.
TEST(HomeControl, PuzzleTileReadsItsStoredLevel) {
  HubRun run;
  run.store().set_int("EyesNoseLipsProgress", 37);
  run.start_hub(true, true);
  EXPECT_EQ(run.text("_GItems10/myProgress"), "level 37 / 89");
}

// The counterpart of the unlocked look, sampled at the first, a middle and the last tile.
// Comparing with "less than" leaves the exact locked size and opacity to the layout.
TEST(HomeControl, LockedTilesKeepTheirLayoutLook) {
  HubRun run;
  run.start_hub(true);
  for (int game : {0, 6, 11}) {
    const std::string frame = composed_key("cdGame", game);
    EXPECT_LT(run.get<platform::CanvasGroup>(frame)->alpha, 1.f) << frame;
    EXPECT_LT(run.get<platform::RectTransform>(frame)->size().x, 180.f) << frame;
    EXPECT_FALSE(run.object(composed_key("gNames", game))->active_self()) << game;
  }
}

// Opacity is read right after the tap, before the fade can finish. The next tap must land in that
// state, so a panel that waited for full opacity before taking input would fail here.
TEST(HomeControl, AGroupFadesInAndTakesTapsAtOnce) {
  HubRun run;
  run.start_hub(true, true);
  ASSERT_TRUE(run.h().tap("_DialogCTN/ClickClose"));
  ASSERT_TRUE(run.h().tap("pickAGroup1"));
  const auto* fade = run.get<platform::CanvasGroup>("_CTNGoodies");
  EXPECT_LT(fade->alpha, 0.9f) << "the group comes in faded";
  EXPECT_GT(fade->alpha, 0.f) << "from a faint picture, never from nothing";
  EXPECT_TRUE(run.h().tap("_CTNGoodies/ShowMainSC")) << "its buttons take a tap while it fades";
  EXPECT_TRUE(run.shown("_CTNMain")) << "back on the main groups";
  run.h().step_seconds(0.2);
  EXPECT_EQ(run.get<platform::CanvasGroup>("_CTNMain")->alpha, 1.f) << "faded in within 0.2 s";
}

TEST(HomeControl, ATileOpensItsGameThroughTheLoadingPanel) {
  HubRun run;
  run.start_hub(true, true);
  ASSERT_TRUE(run.h().tap("_DialogCTN/ClickClose"));
  ASSERT_TRUE(run.h().tap("pickAGroup1"));
  // The button is clicked directly, without running a frame, so the moment between the request and
  // the screen change can be observed.
  run.object("_GItems7")->get<platform::Button>()->click();
  EXPECT_TRUE(run.shown("_Loading")) << "the loading panel shows before the switch";
  EXPECT_EQ(run.engine().screen_name(), "Home") << "the switch waits for the end of the frame";
  run.h().step();
  EXPECT_EQ(run.engine().screen_name(), "GM7");
  EXPECT_EQ(MyCommon::playingGame, 7);
}

// The screen change waits for the end of the frame, so further taps can arrive while the old tiles
// still exist. The first tap has to win.
TEST(HomeControl, TwoQuickTapsSwitchOnce) {
  HubRun run;
  run.start_hub(true, true);
  ASSERT_TRUE(run.h().tap("_DialogCTN/ClickClose"));
  ASSERT_TRUE(run.h().tap("pickAGroup0"));
  // Both taps, and a third on another tile, reach the input in one frame.
  queue_tap(run, "_GItems2");
  queue_tap(run, "_GItems2");
  queue_tap(run, "_GItems3");
  // One step handles all three taps together. If the last had counted, the screen would be GM3 and
  // playingGame 3.
  run.h().step();
  EXPECT_EQ(run.engine().screen_name(), "GM2");
  EXPECT_EQ(MyCommon::playingGame, 2) << "the later taps never reached a tile";
  // Ten more frames give a switch that was merely postponed the time to show itself.
  run.h().step(10);
  EXPECT_EQ(run.engine().screen_name(), "GM2") << "no second switch follows";
}

// Here the switch has already begun when the input arrives, and both another tile and the back
// button are tried. Neither may alter the game number or the target screen.
TEST(HomeControl, ATapDuringTheSwitchIsIgnored) {
  HubRun run;
  run.start_hub(true, true);
  ASSERT_TRUE(run.h().tap("_DialogCTN/ClickClose"));
  ASSERT_TRUE(run.h().tap("pickAGroup1"));
  run.object("_GItems5")->get<platform::Button>()->click();  // the switch is under way
  queue_tap(run, "_GItems6");
  queue_tap(run, "_CTNGoodies/ShowMainSC");
  run.h().step();
  EXPECT_EQ(run.engine().screen_name(), "GM5");
  EXPECT_EQ(MyCommon::playingGame, 5);
}

// A failed switch must also release whatever blocks further taps. Otherwise the hub would stay on
// screen but ignore every tile, which the second half checks.
TEST(HomeControl, ASwitchToAnUnknownScreenClearsItselfAndTheNextOneWorks) {
  HubRun run;
  run.start_hub(true, true);
  ASSERT_TRUE(run.h().tap("_DialogCTN/ClickClose"));
  // The handler is called directly because the tiles go only up to 11.
  run.get<HomeControl>("Home")->pickAGame(15);  // as a damaged store's mission would
  run.h().step(2);
  EXPECT_EQ(run.engine().screen_name(), "Home") << "there is no GM15";
  EXPECT_FALSE(run.shown("_Loading")) << "the loading panel does not stay up";
  ASSERT_TRUE(run.h().tap("pickAGroup1"));
  run.object("_GItems7")->get<platform::Button>()->click();
  run.h().step();
  EXPECT_EQ(run.engine().screen_name(), "GM7") << "a later switch is not held back";
}

TEST(HomeControl, LeaderboardButtonFirstInitialisesTheKit) {
  HubRun run;
  // start_hub would also run a frame, which starts the hub. Starting through the harness alone
  // keeps the kit down for the checks that follow.
  run.h().start("Home");  // built, not yet started: the kit is still down
  auto* hub = run.get<HomeControl>("Home");
  ASSERT_NE(hub, nullptr);
  auto& kit = run.engine().system<platform::ServicesKit>();
  ASSERT_FALSE(kit.is_initialised());
  // Without a stored name the second call would open the name prompt, and is_showing would remain
  // false.
  run.engine().store().set_string("LeaderboardName", "Tester");  // past the first-open name prompt
  hub->ClickShowLeaderboard();
  EXPECT_TRUE(kit.is_initialised());
  EXPECT_FALSE(run.engine().system<Leaderboards>().is_showing()) << "that tap only initialises";
  hub->ClickShowLeaderboard();
  EXPECT_TRUE(run.engine().system<Leaderboards>().is_showing());
}

// Goes through the footer in one run: the board list, a mission that starts its game, and after a
// return to the hub the social page.
TEST(HomeControl, FooterOpensLeaderboardsMissionsAndTheSocialPage) {
  HubRun run;
  run.h().resources().set_server_base("http://127.0.0.1:5000");
  run.start_hub(true, true);
  ASSERT_TRUE(run.h().tap("_DialogCTN/ClickClose"));
  run.engine().store().set_string("LeaderboardName", "Tester");  // past the first-open name prompt
  ASSERT_TRUE(run.h().tap("ClickShowLeaderboard"));
  // Rows count from 0, so Row9 is the tenth.
  EXPECT_TRUE(run.shown("Leaderboard/Row9")) << "all ten boards are listed";
  EXPECT_EQ(run.text("Leaderboard/Row6/Title"), "Zure Vuzuv");
  ASSERT_TRUE(run.h().tap("Leaderboard/Close"));
  run.h().step();
  EXPECT_EQ(run.engine().find("Leaderboard"), nullptr);

  ASSERT_TRUE(run.h().tap("ClickOpenDailyMission"));
  EXPECT_TRUE(run.shown("myContainer"));
  // The missions are drawn anew in each run, so the expected text and screen are built from the
  // keeper's own entry for mission 1.
  auto* keeper = run.engine().find("DailyMissions")->get<DailyMission>();
  // A no-break space takes two bytes in UTF-8, which is why the loop replaces a length of 2 with
  // one plain space.
  std::string line = run.text("_txtMissions1");
  // The name's words are joined by no-break spaces; as read, they are spaces.
  for (size_t at; (at = line.find("\u00A0")) != std::string::npos;) line.replace(at, 2, " ");
  EXPECT_EQ(line, "Get 2 stars in the game " + std::string(MyCommon::_ListGameNames[keeper->myMissionGameID[1]]));
  ASSERT_TRUE(run.h().tap("ClickOnMission1"));
  run.h().step();
  EXPECT_EQ(run.engine().screen_name(), composed_key("GM", keeper->myMissionGameID[1]))
      << "an open mission starts its game";

  run.engine().load_screen("Home");
  run.h().step(2);
  ASSERT_TRUE(run.h().tap("ClickGoFacebook"));
  ASSERT_EQ(run.h().browser().opened().size(), 1u);
  EXPECT_EQ(run.h().browser().opened()[0], "http://127.0.0.1:5000/social.html");
}

// Starts without consent, since the link is tapped while the consent dialog is up. The page opens
// through the harness's browser, which records the address.
TEST(HomeControl, PolicyLinkOpensThePrivacyPage) {
  HubRun run;
  run.h().resources().set_server_base("http://127.0.0.1:5000");
  run.start_hub(false);
  ASSERT_TRUE(run.h().tap("ClickViewPolicy"));
  ASSERT_EQ(run.h().browser().opened().size(), 1u);
  EXPECT_EQ(run.h().browser().opened()[0], "http://127.0.0.1:5000/privacy.html");
  EXPECT_TRUE(run.shown("_GDPRDialog")) << "reading the policy is not accepting it";
}

TEST(HomeControl, CompletedMissionsColourTheirIndicators) {
  HubRun run;
  run.start_hub(true, true);
  auto* keeper = run.engine().find("DailyMissions")->get<DailyMission>();
  // Taken while no mission is done, this colour is the reference for all three indicators.
  const platform::Color open = run.get<platform::Image>("_CPLIndicators1")->color;
  // The argument is the game's id, not the mission's position, hence the lookup through the
  // keeper.
  keeper->AMissionCompleted(keeper->myMissionGameID[1]);
  // The hub is loaded again before the colours are read, and each Image is looked up afresh
  // because the earlier ones belonged to the screen just replaced.
  run.engine().load_screen("Home");
  run.h().step(2);
  EXPECT_NE(run.get<platform::Image>("_CPLIndicators1")->color, open) << "mission 1 is done";
  EXPECT_EQ(run.get<platform::Image>("_CPLIndicators0")->color, open) << "mission 0 is not";
  EXPECT_EQ(run.get<platform::Image>("_CPLIndicators2")->color, open) << "mission 2 is not";
}

}  // namespace
}  // namespace velora
