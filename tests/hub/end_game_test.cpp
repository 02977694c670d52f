/*
 * Checks what the results panel shows, stores and reports when a game ends with a score. GameEnd
 * first starts an unlocked hub, so that the mission keeper and the ads object exist, then
 * overrides the day's missions and loads a screen holding just the panel. The tests call
 * showTheOver and read the outcome from the texts, the star colours, the store, the leaderboards,
 * the keeper and the ads object. The current game and any stored best must be in place before that
 * call, since they decide the store keys, the star thresholds and whether the score is a new best.
 */
#include "hub/end_game.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "ads/ads_network.hpp"
#include "economy/daily_mission.hpp"
#include "hub/end_game_layout.hpp"
#include "hub/results_celebration.hpp"
#include "hub_run.hpp"
#include "platform/services/leaderboards.hpp"
#include "platform/ui/layout.hpp"

namespace velora {
namespace {
using testing_hub::HubRun;

// A bare game screen reached from the hub (so the service objects exist),
// with nothing on it but the results panel; today's missions set by hand.
struct GameEnd {
  HubRun run;
  // Null until the ResultsOnly builder runs; the panel belongs to the screen, and this is only a
  // pointer to it.
  EndGame* panel = nullptr;
  DailyMission* keeper = nullptr;
  AdsNetwork* ads = nullptr;

  // The order matters. Starting the hub creates the service objects and draws missions of its own,
  // so the test's missions are written after it, and the panel's screen is loaded last. keeper and
  // ads stay valid because the service objects live on through a change of screen.
  GameEnd(int game, std::array<int, 3> missions) {
    run.start_hub(true, true);
    keeper = run.engine().find("DailyMissions")->get<DailyMission>();
    ads = run.engine().find("Adnetworks")->get<AdsNetwork>();
    keeper->myMissionGameID = missions;
    MyCommon::playingGame = game;
    // The builder captures this and writes panel through it, so a GameEnd must stay where it was
    // constructed.
    run.engine().screens().add("ResultsOnly", [this](platform::Engine& e) {
      panel = &build_results_panel(platform::ui::canvas(e, "GameCanvas"));
    });
    run.engine().load_screen("ResultsOnly");
    run.h().step();
  }
  platform::Color star(int i) { return run.get<platform::Image>(composed_key("_Stars", i))->color; }
};

TEST(EndGame, FillsThePanelAndKeepsTheBest) {
  const struct {
    int game;
    std::optional<int> best;  // stored before
    int score;
    const char* score_line;
    const char* best_line;
    int stars_shown;  // -1: the layout's look is left alone
    int best_after;
    // Written only along with a new best. Game 0 with a best of 7 and a score of 7 shows one star,
    // yet its entry stays at 0.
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
    // No game has the number -1, so none of these rows can count as a mission.
    GameEnd end(c.game, {-1, -1, -1});
    const std::string key = composed_key("Leaderboard", c.game);
    if (c.best) {
      end.run.store().set_int(key, *c.best);
      // Saved here, so that the has_pending() check below speaks only of what the panel itself
      // wrote.
      ASSERT_TRUE(end.run.store().save().ok());
    }
    // Read before the panel is filled: it is the look expected of all three stars in the rows with
    // no score.
    const platform::Color layout_star = end.star(0);
    end.panel->showTheOver(c.score);
    const std::string label = "game " + std::to_string(c.game) + " score " + std::to_string(c.score);
    EXPECT_EQ(end.run.text("cScore"), c.score_line) << label;
    EXPECT_EQ(end.run.text("bScore"), c.best_line) << label;
    for (int i = 0; i < 3; ++i) {
      // CLForStar[1] is the colour of an earned star and CLForStar[0] that of an unearned one;
      // with two shown, stars 0 and 1 take the first and star 2 the second.
      const platform::Color expected = c.stars_shown < 0 ? layout_star
                                                         : end.panel->CLForStar[i < c.stars_shown ? 1 : 0];
      EXPECT_EQ(end.star(i), expected) << label << ", star " << i;
    }
    EXPECT_EQ(end.run.store().get_int(key, 0), c.best_after) << label;
    EXPECT_EQ(end.run.store().get_int(composed_key("BestStarOfTheGame", c.game), 0), c.stars_after) << label;
    EXPECT_FALSE(end.run.store().has_pending()) << label << ": a new best is saved at once";
    const auto reported = end.run.engine().system<platform::Leaderboards>().best(key);
    // Equalling the best is not beating it: 7 against a stored 7 reports nothing.
    EXPECT_EQ(reported.has_value(), c.reported) << label;
    if (c.reported && reported) {
      EXPECT_EQ(reported->score, c.score) << label;
    }
    EXPECT_FALSE(end.run.shown("_DLCompletion")) << label << ": not a mission game";
  }
}

TEST(EndGame, StarsPopInOneAfterAnotherAndANewBestBurstsConfetti) {
  struct Case {
    int score;
    bool new_best;
  };
  for (const Case c : {Case{56000, true}, Case{45000, false}}) {
    GameEnd g(4, {0, 1, 2});
    // A best between the two scores, so 56000 beats it and 45000 does not; both earn at least two
    // stars, which the check of the second star needs.
    g.run.store().set_int("Leaderboard4", 50000);
    g.panel->showTheOver(c.score);
    // The panel is filled first and shown second, and the scales are read before a frame has
    // passed, while the earned stars are still at zero.
    g.panel->object().set_active(true);
    auto scale = [&](int i) { return g.run.get<platform::RectTransform>(composed_key("_Stars", i))->scale.x; };
    const int earned = c.new_best ? 3 : 2;
    for (int i = 0; i < earned; ++i) EXPECT_EQ(scale(i), 0) << c.score << ": star " << i << " waits to pop";
    // Just past the end of the first star's pop. The 0.05 s margin has to stay shorter than the
    // delay between stars, or the second would be done as well.
    g.run.h().step_seconds(ResultsCelebration::kFirstPop + ResultsCelebration::kPopSeconds + 0.05);
    EXPECT_NEAR(scale(0), 1, 0.01) << c.score << ": the first star has popped";
    EXPECT_LT(scale(1), 0.9f) << c.score << ": the second is still on its way";
    g.run.h().step_seconds(1.0);
    for (int i = 0; i < earned; ++i) EXPECT_NEAR(scale(i), 1, 0.01) << c.score << ": star " << i << " in place";
    const size_t pieces = g.run.engine().find("Confetti")->children().size();
    EXPECT_EQ(pieces > 0, c.new_best) << c.score << ": confetti only for a new best";
    // Counted from here, after the burst has begun, so the whole life of the confetti has passed
    // whenever within the last second it started.
    g.run.h().step_seconds(ResultsCelebration::kConfettiSeconds + 0.1);
    EXPECT_TRUE(g.run.engine().find("Confetti")->children().empty()) << c.score << ": and it clears away";
  }
}

// The rows sit on both sides of the two-star line: in game 6 a score of 24 earns one star and 25
// earns two.
TEST(EndGame, TellsTheMissionKeeperFromTwoStarsOnly) {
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
    // active_self() reads the badge's own flag, as the test leaves the panel itself as it was.
    EXPECT_EQ(end.run.object("_DLCompletion")->active_self(), c.badge) << label;
    // The rows that expect completion have their game at index 1 of the missions, so that is the
    // entry to look at.
    EXPECT_EQ(end.keeper->myCompletion[1], c.completed) << label;
  }
}

TEST(EndGame, ABadgeAlsoShowsForAMissionCompletedEarlierToday) {
  GameEnd end(8, {8, 1, 2});
  // Marked done before the panel is filled, so the badge cannot depend on this score being the one
  // that completes the mission.
  end.keeper->AMissionCompleted(8);
  end.panel->showTheOver(3);
  EXPECT_EQ(end.run.text("cScore"), "score: 3");
  EXPECT_FALSE(end.run.object("_DLCompletion")->active_self()) << "one star in game 8";
  // The same panel is filled a second time, so the badge must follow the latest score.
  end.panel->showTheOver(7);
  EXPECT_TRUE(end.run.object("_DLCompletion")->active_self()) << "two stars, mission already done today";
}

TEST(EndGame, AsksForAnInterstitialAfterAFifthOfASecondWhateverTheScore) {
  for (int score : {0, 5, 100}) {
    GameEnd end(2, {-1, -1, -1});
    end.panel->showTheOver(score);
    EXPECT_EQ(end.ads->interstitials_due(), 0) << "not at once, score " << score;
    end.run.h().step_seconds(0.15);
    EXPECT_EQ(end.ads->interstitials_due(), 0) << "not before 0.2 s, score " << score;
    // The checks fall at 0.15 s and 0.25 s, either side of the 0.2 s delay.
    end.run.h().step_seconds(0.1);
    EXPECT_EQ(end.ads->interstitials_due(), 1) << "after 0.2 s, score " << score;
  }
}

TEST(EndGame, WorksWithoutTheServiceObjects) {
  // GameEnd is not used because it would start the hub and so create the mission keeper and the
  // ads object.
  HubRun run;  // the hub never ran, as with --scene GM1
  MyCommon::playingGame = 1;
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
  // Shown by hand, because a tap reaches only what is visible.
  end.run.object("_Over")->set_active(true);
  end.run.engine().store().set_string("LeaderboardName", "Tester");  // past the first-open name prompt
  ASSERT_TRUE(end.run.h().tap("clickLeaderBoard"));
  EXPECT_EQ(end.run.text("Leaderboard/Title"), "Vora Zazer");
  EXPECT_EQ(end.run.text("Leaderboard/Best"), "12");
  EXPECT_EQ(end.run.text("Leaderboard/Row0/Score"), "12");
  ASSERT_TRUE(end.run.h().tap("Leaderboard/Close"));
  ASSERT_TRUE(end.run.h().tap("ClickHome"));
  // The change of screen takes effect at the end of a frame, so one is stepped before the name is
  // read.
  end.run.h().step();
  EXPECT_EQ(end.run.engine().screen_name(), "Home");
}

}  // namespace
}  // namespace velora
