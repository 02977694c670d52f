/*
 * Feeds final scores to the results panel and checks what follows from them: the texts and stars,
 * the stored best and its report to the leaderboards, the mission badge, the interstitial and the
 * celebration. GameEnd starts the hub for its service objects, then loads a screen with only the
 * panel on it. A test first sets any stored best, then calls showTheOver, and activates the
 * panel's object where animation or buttons are needed. The game number in MyCommon::playingGame
 * decides the store keys and the star thresholds, so it is set before the score is shown. One test
 * leaves the hub out, to show that the panel manages without the services.
 */
#include "hub/end_game.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "../support/picture.hpp"
#include "ads/ads_network.hpp"
#include "ads/ads_provider.hpp"
#include "economy/daily_mission.hpp"
#include "hub/end_game_layout.hpp"
#include "hub/leaderboards.hpp"
#include "hub/results_celebration.hpp"
#include "hub_run.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/layout.hpp"
#include "platform/ui/ui_walk.hpp"
#include "support/text_contrast.hpp"

namespace velora {
namespace {
using testing_hub::HubRun;

// A bare game screen reached from the hub (so the service objects exist),
// with nothing on it but the results panel; today's missions set by hand.
struct GameEnd {
  HubRun run;
  // Set by the screen's builder when ResultsOnly loads, and null until then. The object belongs to
  // the engine, not to this struct.
  EndGame* panel = nullptr;
  DailyMission* keeper = nullptr;
  AdsNetwork* ads = nullptr;

  GameEnd(int game, std::array<int, 3> missions) {
    run.start_hub(true, true);
    // The services are found while the hub screen is up. The pointers are used after the screen
    // changes, which relies on these objects outliving the hub screen.
    keeper = run.engine().find("DailyMissions")->get<DailyMission>();
    ads = run.engine().find("Adnetworks")->get<AdsNetwork>();
    // Set directly so that the tests don't depend on the day's own choice; -1 stands for a slot
    // that matches no game.
    keeper->myMissionGameID = missions;
    MyCommon::playingGame = game;
    // The builder captures this and writes panel, so the GameEnd must stay where it is while the
    // screen can be loaded.
    run.engine().screens().add("ResultsOnly", [this](platform::Engine& e) {
      panel = &build_results_panel(platform::ui::canvas(e, "GameCanvas"));
    });
    run.engine().load_screen("ResultsOnly");
    run.h().step();
  }
  platform::Color star(int i) { return run.get<platform::Image>(composed_key("_Stars", i))->color; }
};

TEST(EndGame, FillsThePanelAndKeepsTheBest) {
  // Each row is one score against one stored best. Equalling the best is not a new best (7 against
  // 7), and a negative score is treated like zero. Stars on show and stars stored can differ: 12
  // in game 5 shows one star but stores none, because the best of 30 stands.
  const struct {
    int game;
    // nullopt leaves the key out of the store altogether, as on a first game.
    std::optional<int> best;  // stored before
    int score;
    const char* score_line;
    const char* best_line;
    // 0 differs from -1: with 0 all three stars are painted in the unearned colour, with -1 their
    // colours are not touched.
    int stars_shown;  // -1: the layout's look is left alone
    int best_after;
    int stars_after;  // the best-star entry afterwards
    bool reported;
  } cases[] = {
      {0, std::nullopt, 0, "NO SCORE", "best: 0", -1, 0, 0, false},
      {3, 12, -4, "NO SCORE", "best: 12", -1, 12, 0, false},
      {0, std::nullopt, 7, "score: 7", "new best score", 1, 7, 1, true},
      {0, 7, 7, "score: 7", "best: 7", 1, 7, 0, false},
      {1, 20, 44, "score: 44", "new best score", 2, 44, 2, true},
      {4, 41000, 56000, "score: 56000", "new best score", 3, 56000, 3, true},
      {4, 41000, 34999, "score: 34999", "best: 41000", 0, 41000, 0, false},
      {5, 30, 12, "score: 12", "best: 30", 1, 30, 0, false},
      {9, std::nullopt, 14, "score: 14", "new best score", 3, 14, 3, true},
  };
  for (const auto& c : cases) {
    GameEnd end(c.game, {-1, -1, -1});
    const std::string key = composed_key("Leaderboard", c.game);
    if (c.best) {
      end.run.store().set_int(key, *c.best);
      // Saved here so that the has_pending check below sees only what the panel itself wrote.
      ASSERT_TRUE(end.run.store().save().ok());
    }
    // Taken before the score is shown, as the rows with no score expect exactly this colour
    // afterwards.
    const platform::Color layout_star = end.star(0);
    end.panel->showTheOver(c.score);
    const std::string label = "game " + std::to_string(c.game) + " score " + std::to_string(c.score);
    EXPECT_EQ(end.run.text("cScore"), c.score_line) << label;
    EXPECT_EQ(end.run.text("bScore"), c.best_line) << label;
    for (int i = 0; i < 3; ++i) {
      // Colour 1 is for an earned star and 0 for an unearned one, filled from the left: two stars
      // give 1, 1, 0.
      const platform::Color expected = c.stars_shown < 0 ? layout_star
                                                         : end.panel->CLForStar[i < c.stars_shown ? 1 : 0];
      EXPECT_EQ(end.star(i), expected) << label << ", star " << i;
    }
    EXPECT_EQ(end.run.store().get_int(key, 0), c.best_after) << label;
    EXPECT_EQ(end.run.store().get_int(composed_key("BestStarOfTheGame", c.game), 0), c.stars_after) << label;
    EXPECT_FALSE(end.run.store().has_pending()) << label << ": a new best is saved at once";
    // The leaderboard goes by the same key as the stored best. Only a new best is reported, so the
    // other rows expect no value at all.
    const auto reported = end.run.engine().system<Leaderboards>().best(key);
    EXPECT_EQ(reported.has_value(), c.reported) << label;
    if (c.reported && reported) {
      EXPECT_EQ(reported->score, c.score) << label;
    }
    EXPECT_FALSE(end.run.shown("_DLCompletion")) << label << ": not a mission game";
  }
}

// The interstitial the panel asked for, once it has come over the panel:
// waits for its close button and closes it.
void close_the_advert(GameEnd& g) {
  // Waits up to 600 frames, or 5 s, for the close button. If it never comes, the failed ASSERT
  // ends this helper but not the calling test.
  for (int frame = 0; frame < 600 && !g.run.shown("Interstitial/Close"); ++frame) g.run.h().step();
  ASSERT_TRUE(g.run.h().tap("Interstitial/Close")) << "the advert came and can be closed";
}

TEST(EndGame, StarsPopInOneAfterAnotherAndANewBestBurstsConfetti) {
  struct Case {
    int score;
    bool new_best;
    bool advert;  // an interstitial comes over the panel; else the ads object is gone
  };
  // Against the stored 50000, 56000 is a new best and 45000 is not. The cases cover a new best
  // with and without an advert, and an advert without a new best.
  for (const Case c : {Case{56000, true, false}, Case{45000, false, true}, Case{56000, true, true}}) {
    GameEnd g(4, {0, 1, 2});
    g.run.h().step_seconds(AdsProvider::kLoadSeconds);  // an advert is ready
    // Without the ads object there is nothing to ask for an advert, so the celebration starts on
    // its own timing. The ads pointer in GameEnd must not be used after this.
    if (!c.advert) g.run.engine().destroy(g.run.engine().find("Adnetworks"));
    g.run.h().step();
    g.run.store().set_int("Leaderboard4", 50000);
    g.panel->showTheOver(c.score);
    // Activated after the score is set, so the panel opens with its stars already decided.
    g.panel->object().set_active(true);
    const std::string label = std::to_string(c.score) + (c.advert ? " under an advert" : " with no advert");
    // A star at scale 0 can't be seen; at 1 it has its full size.
    auto scale = [&](int i) { return g.run.get<platform::RectTransform>(composed_key("_Stars", i))->scale.x; };
    // In game 4, 56000 earns three stars and 45000 two. Unearned stars are left out of the scale
    // checks.
    const int earned = c.new_best ? 3 : 2;
    for (int i = 0; i < earned; ++i) EXPECT_EQ(scale(i), 0) << label << ": star " << i << " waits to pop";
    if (c.advert) {
      // The advert is asked for 0.2 s after the score, so a full second is enough for it to be up.
      g.run.h().step_seconds(1.0);
      ASSERT_TRUE(g.run.shown("Interstitial")) << label << ": the advert is over the panel";
      EXPECT_EQ(scale(0), 0) << label << ": the stars wait for the advert to close";
      close_the_advert(g);
    } else {
      // Brings this branch to the moment the other reaches when the advert closes, so the pop
      // timings below hold for both.
      g.run.h().step_seconds(ResultsCelebration::kOpenSeconds);
    }
    // The first pop is over by 0.05 s here, while the second, which starts later, is still
    // growing. Stars that popped together would fail the next check.
    g.run.h().step_seconds(ResultsCelebration::kFirstPop + ResultsCelebration::kPopSeconds + 0.05);
    EXPECT_NEAR(scale(0), 1, 0.01) << label << ": the first star has popped";
    EXPECT_LT(scale(1), 0.9f) << label << ": the second is still on its way";
    g.run.h().step_seconds(1.0);
    for (int i = 0; i < earned; ++i) EXPECT_NEAR(scale(i), 1, 0.01) << label << ": star " << i << " in place";
    // The pieces are children of the Confetti object, which is expected to exist even when no
    // confetti falls.
    const size_t pieces = g.run.engine().find("Confetti")->children().size();
    EXPECT_EQ(pieces > 0, c.new_best) << label << ": confetti only for a new best";
    g.run.h().step_seconds(ResultsCelebration::kConfettiSeconds + 0.1);
    EXPECT_TRUE(g.run.engine().find("Confetti")->children().empty()) << label << ": and it clears away";
  }
}

// Gold pixels (an earned star) in the box of a star, in a shot of the panel.
int gold_pixels(GameEnd& g, const std::string& shot, int star) {
  const platform::Object* o = g.run.object(composed_key("_Stars", star));
  const auto centre = platform::visible_center(g.run.engine(), *o);
  // A star that is not visible has no gold, which is a valid answer of 0. A picture that can't be
  // loaded gives -1 instead, which fails both the check for 0 and the check for more than 200.
  if (!centre) return 0;
  // The centre is turned into window coordinates, since the screenshot is read by pixel.
  const platform::Vec2 at = g.run.engine().system<platform::Renderer>().viewport().to_window(*centre);
  testing_support::Picture picture(shot);
  if (!picture.surface) return -1;
  int gold = 0;
  // The box is 41 by 41 pixels, 1681 in all, so the 200 asked of a landed star is about an eighth
  // of it.
  for (int y = static_cast<int>(at.y) - 20; y <= static_cast<int>(at.y) + 20; ++y) {
    for (int x = static_cast<int>(at.x) - 20; x <= static_cast<int>(at.x) + 20; ++x) {
      const uint8_t* p = picture.at(x, y);
      // Counts a pixel when its first two channels are high and the third is low; the bool adds 0
      // or 1.
      gold += p[0] > 200 && p[1] > 140 && p[2] < 120;
    }
  }
  return gold;
}

TEST(EndGame, TheCelebrationIsOnScreenAfterTheAdvertCloses) {
  GameEnd g(4, {-1, -1, -1});
  auto& renderer = g.run.engine().system<platform::Renderer>();
  // Opened before the score is shown, so that there is a surface to take the screenshots from.
  ASSERT_TRUE(renderer.open_offscreen(540, 960).ok());
  g.run.h().step_seconds(AdsProvider::kLoadSeconds);
  g.panel->showTheOver(56000);
  g.panel->object().set_active(true);
  g.run.h().step_seconds(1.0);
  const std::string dir = ::testing::TempDir();
  ASSERT_TRUE(renderer.screenshot(dir + "results_advert.png").ok());
  close_the_advert(g);
  // Only 0.1 s after the advert closes, the score is still counting and the last star has not
  // landed. A longer wait here would miss the state that this shot is for.
  g.run.h().step_seconds(0.1);
  const std::string counting = g.run.text("cScore/Count");
  ASSERT_TRUE(renderer.screenshot(dir + "results_counting.png").ok());
  g.run.h().step_seconds(1.5);
  ASSERT_TRUE(renderer.screenshot(dir + "results_settled.png").ok());

  // The running number is in a separate label, cScore/Count. It must already have the score's form
  // but not yet its final value.
  EXPECT_TRUE(counting.starts_with("score: ") && counting != "score: 56000")
      << "the score counts up once the advert is gone: " << counting;
  EXPECT_EQ(g.run.text("cScore"), "score: 56000") << "the line itself holds the score all along";
  EXPECT_GT(testing_support::share_differing(dir + "results_counting.png", dir + "results_settled.png"), 0.001)
      << "the card moves after the advert closed";
  EXPECT_EQ(gold_pixels(g, dir + "results_counting.png", 2), 0) << "the last star has not landed yet";
  for (int star = 0; star < 3; ++star) {
    EXPECT_GT(gold_pixels(g, dir + "results_settled.png", star), 200) << "star " << star << " landed, drawn gold";
  }
}

TEST(EndGame, TellsTheMissionKeeperFromTwoStarsOnly) {
  // The rows for game 6 sit on both sides of its two-star limit: 24 gives one star and 25 gives
  // two.
  const struct {
    int game;
    int score;
    std::array<int, 3> missions;
    bool badge;
    bool completed;  // mission 1 marked done
  } cases[] = {
      {6, 25, {2, 6, 8}, true, true},    // two stars in a mission game
      {6, 60, {2, 6, 8}, true, true},    // three stars
      {6, 24, {2, 6, 8}, false, false},  // one star: the keeper is not told
      {7, 7, {2, 6, 8}, false, false},   // two stars, not a mission game
      {0, 15, {3, 0, 8}, true, true},    // default thresholds, two stars
      {0, 0, {3, 0, 8}, false, false},   // no score
  };
  for (const auto& c : cases) {
    GameEnd end(c.game, c.missions);
    end.panel->showTheOver(c.score);
    const std::string label = "game " + std::to_string(c.game) + " score " + std::to_string(c.score);
    EXPECT_EQ(end.run.object("_DLCompletion")->active_self(), c.badge) << label;
    // Slot 1 is the right one to look at because the rows that complete a mission have their game
    // second in the list. In the row for game 7, which is not in the list, it must stay false.
    EXPECT_EQ(end.keeper->myCompletion[1], c.completed) << label;
  }
}

TEST(EndGame, ABadgeAlsoShowsForAMissionCompletedEarlierToday) {
  GameEnd end(8, {8, 1, 2});
  // Marks the mission done without the panel, so that the badge below can't come from a completion
  // made by this score.
  end.keeper->AMissionCompleted(8);
  end.panel->showTheOver(3);
  EXPECT_EQ(end.run.text("cScore"), "score: 3");
  EXPECT_FALSE(end.run.object("_DLCompletion")->active_self()) << "one star in game 8";
  // The same panel is shown a second time with a higher score; the badge has to appear even though
  // it was left off by the first call.
  end.panel->showTheOver(7);
  EXPECT_TRUE(end.run.object("_DLCompletion")->active_self()) << "two stars, mission already done today";
}

TEST(EndGame, AsksForAnInterstitialAfterAFifthOfASecondWhateverTheScore) {
  for (int score : {0, 5, 100}) {
    GameEnd end(2, {-1, -1, -1});
    end.panel->showTheOver(score);
    EXPECT_EQ(end.ads->interstitials_due(), 0) << "not at once, score " << score;
    // The two waits bracket the 0.2 s delay: 0.15 s is short of it, and 0.25 s in all is past it.
    end.run.h().step_seconds(0.15);
    EXPECT_EQ(end.ads->interstitials_due(), 0) << "not before 0.2 s, score " << score;
    end.run.h().step_seconds(0.1);
    EXPECT_EQ(end.ads->interstitials_due(), 1) << "after 0.2 s, score " << score;
  }
}

TEST(EndGame, WorksWithoutTheServiceObjects) {
  // With no hub there is no mission keeper, ads object or other service from it, and the panel has
  // to show and store the score without them.
  HubRun run;  // the hub never ran, as with --scene GM1
  MyCommon::playingGame = 1;
  // Built straight onto a canvas of the current screen, with no ResultsOnly screen to register.
  EndGame& panel = build_results_panel(platform::ui::canvas(run.engine(), "GameCanvas"));
  run.h().step();
  panel.showTheOver(50);
  EXPECT_EQ(run.text("cScore"), "score: 50");
  EXPECT_EQ(run.text("bScore"), "new best score");
  EXPECT_EQ(run.store().get_int("Leaderboard1", 0), 50) << "the best is kept whatever happens to the report";
  EXPECT_FALSE(run.object("_DLCompletion")->active_self());
}

TEST(EndGame, ButtonsShowTheBoardAndGoHome) {
  GameEnd end(5, {-1, -1, -1});
  end.panel->showTheOver(12);
  // showTheOver fills in the panel but the test makes it visible itself, as the buttons need to be
  // on screen to be tapped.
  end.run.object("_Over")->set_active(true);
  end.run.engine().store().set_string("LeaderboardName", "Tester");  // past the first-open name prompt
  ASSERT_TRUE(end.run.h().tap("clickLeaderBoard"));
  // The board's title follows the game number, 5 here. Its best and its first row both come from
  // the score of 12 shown above, as nothing was stored before.
  EXPECT_EQ(end.run.text("Leaderboard/Title"), "Vora Zazer");
  EXPECT_EQ(end.run.text("Leaderboard/Best"), "12");
  EXPECT_EQ(end.run.text("Leaderboard/Row0/Score"), "12");
  ASSERT_TRUE(end.run.h().tap("Leaderboard/Close"));
  ASSERT_TRUE(end.run.h().tap("ClickHome"));
  end.run.h().step();
  EXPECT_EQ(end.run.engine().screen_name(), "Home");
}

}  // namespace
}  // namespace velora
