// Dedu Vor played through the headless harness: a climbing bot, a bot that
// lets go, and the recycling of the obstacle groups.
#include "games/arcade/dedu_vor/jt_control.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "../arcade_run.hpp"
#include "games/arcade/dedu_vor/dedu_vor_layout.hpp"
#include "games/arcade/dedu_vor/jt_group.hpp"
#include "games/arcade/dedu_vor/jt_spawn.hpp"
#include "platform/engine/object.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/world/transform.hpp"

namespace velora {
namespace {
using testing_arcade::ArcadeRun;

// Plays the Dedu Vor screen by finding its controller, spawner, chibi and camera by object name
// and feeding taps through the harness. Set-up takes some frames, so a test waits for ready()
// before it taps or reads the groups, and waits again after a retry. climb_for is a bot that
// steers by target_x, which reads the positions of the pooled groups. Where a long climb would
// only be a means, the camera is moved by hand instead.
struct DeduVor : ArcadeRun {
  DeduVor() : ArcadeRun(2, build_dedu_vor) {}
  JTControl& control() { return find<JTControl>("JTControl"); }
  JTSpawn& spawner() { return find<JTSpawn>("_Spawnner"); }
  platform::Transform& chibi() { return find<platform::Transform>("_TheChibi"); }
  platform::Transform& camera() { return find<platform::Transform>("_TheCam"); }
  bool ready() {
    return step_until([&] { return control().currentState == JTState::ReadyToPlay; }, 1);
  }
  // Heights come in pool order, which stops matching height order once groups are reused, so
  // callers sort them.
  std::vector<float> group_heights() {
    std::vector<float> ys;
    for (const auto& g : spawner()._Pool) ys.push_back(g->get<platform::Transform>()->position().y);
    return ys;
  }

  // Climbs: it taps when falling, or when drifting away from its target x:
  // the gap of the group above, or beside that group's lower block while
  // still under it.
  void climb_for(double seconds) {
    // Frames are counted at 120 a second, but a round with a tap steps three frames instead of
    // one. climb_for(1) therefore covers between 1 and 3 seconds of game time while play lasts.
    const int frames = static_cast<int>(seconds * 120);
    for (int i = 0; i < frames && control().currentState == JTState::Playing; ++i) {
      const float y = chibi().position().y, x = chibi().position().x;
      const platform::Vec2 v = chibi().object().get<platform::Rigidbody2D>()->velocity();
      const float off = target_x(y) - x;
      // A negative product means that the target and the movement lie on opposite sides: off 0.5
      // with v.x -1 gives -0.5, so the bot taps right. Within 0.2 of the target it leaves the
      // drift alone, which avoids needless taps.
      const bool drifting_away = std::fabs(off) > 0.2f && off * v.x < 0;
      // Canvas x 800 lies right of the middle at 540 and 280 left of it, so the tap pushes towards
      // the target.
      if (v.y < -1.5f || drifting_away) tap(off > 0 ? 800.f : 280.f);
      h().step();
    }
  }
  // Returns the x the bot should steer to from height y, or 0 when no group is left above it.
  float target_x(float y) {
    const JTGroup* above = nullptr;
    float best = 1e9f;
    for (const auto& g : spawner()._Pool) {
      const float gy = g->get<platform::Transform>()->position().y;
      // Picks the lowest group that is not yet passed. The 0.3 of slack keeps a group as the
      // target until the chibi is a little above it, so the bot does not turn towards the next gap
      // too early.
      if (gy > y - 0.3f && gy < best) {
        best = gy;
        above = g->get<JTGroup>();
      }
    }
    if (!above) return 0;
    const float gx = above->object().get<platform::Transform>()->position().x;
    const float bottom_x = gx + above->vtb.x;
    // Until the chibi is 0.6 above the lower block's centre, it aims 1.75 beside that block, on
    // the side facing the group's centre. With gx 0 and the block at x 1 the target is -0.75.
    // Above that height it steers for the gap itself.
    if (y < best + above->vtb.y + 0.6f) return bottom_x + (bottom_x > gx ? -1.75f : 1.75f);
    return gx;
  }
};

// The heights of a fresh set-up, lowest first.
void expect_fresh_shaft(DeduVor& g, const char* when) {
  std::vector<float> ys = g.group_heights();
  std::sort(ys.begin(), ys.end());
  // The spacing is 6 up to height 37 and 5 from there on.
  const std::vector<float> expected{7, 13, 19, 25, 31, 37, 42, 47};
  // A wrong count leaves this helper at once, so the loop below cannot index past the shorter
  // list.
  ASSERT_EQ(ys.size(), expected.size()) << "eight groups " << when;
  for (size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], expected[i], 1e-4f) << "group " << i << " " << when;
}

TEST(DeduVor, SetUpPlacesEightGroupsUpTheShaft) {
  DeduVor g;
  ASSERT_TRUE(g.ready()) << "set-up done within a second";
  expect_fresh_shaft(g, "at the first set-up");
  EXPECT_TRUE(g.h().find("_Pregame")->active_self()) << "first game: the pre-game panel is up";
  EXPECT_NEAR(g.chibi().position().y, -2, 1e-4f) << "the chibi waits at -2";
}

TEST(DeduVor, GroupsBelowTheViewAreReusedAboveTheHighest) {
  DeduVor g;
  ASSERT_TRUE(g.ready()) << "set-up done";
  std::set<const platform::Object*> before;
  for (const auto& r : g.spawner()._Pool) before.insert(r.get());
  // With the camera at 30, the groups at 7, 13 and 19 are taken away and the one at 25 stays. They
  // come back above 47, at 52, 57 and 63, all within a single frame.
  g.camera().set_position({0, 30, -50});
  g.h().step();
  std::vector<float> ys = g.group_heights();
  std::sort(ys.begin(), ys.end());
  const std::vector<float> expected{25, 31, 37, 42, 47, 52, 57, 63};
  for (size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], expected[i], 1e-4f) << "group " << i << " after reuse";
  std::set<const platform::Object*> after;
  for (const auto& r : g.spawner()._Pool) after.insert(r.get());
  EXPECT_EQ(before, after) << "the same eight groups, moved, none made";
  // Eight placements at set-up and three more here make 11, so the counter goes on counting when a
  // group is reused.
  EXPECT_EQ(g.spawner().blockCount, 11) << "three groups placed again";
}

TEST(DeduVor, BotThatLetsGoFallsOutOfViewAndScoresItsHeight) {
  DeduVor g;
  ASSERT_TRUE(g.ready()) << "set-up done";
  g.tap(900);
  EXPECT_EQ(g.control().currentState, JTState::Playing) << "the first tap starts play";
  EXPECT_FALSE(g.h().find("_Pregame")->active_self()) << "and hides the pre-game panel";
  ASSERT_TRUE(g.step_until([&] { return g.results_shown(); }, 10)) << "falling out of view ends the game";
  // floor matters below zero: a height of -5.3 scores -6, while the cast alone would give -5.
  EXPECT_EQ(g.control().theScore, static_cast<int>(std::floor(g.chibi().position().y)))
      << "score = height at the end, rounded down";
  EXPECT_LE(g.control().theScore, 0) << "lost before climbing";
  EXPECT_EQ(g.h().text("_Over/Card/cScore"), "NO SCORE") << "the results panel shows no score";
}

TEST(DeduVor, ClimbingBotScoresItsHeightAndCameraNeverGoesDown) {
  DeduVor g;
  ASSERT_TRUE(g.ready()) << "set-up done";
  // The first tap both starts play and pushes, so its side is chosen from the waiting height of
  // -2.
  g.tap(g.target_x(-2) > 0 ? 900.f : 180.f);
  float highest_camera = g.camera().position().y;
  for (int second = 0; second < 40 && g.control().currentState == JTState::Playing; ++second) {
    g.climb_for(1);
    EXPECT_GE(g.camera().position().y, highest_camera - 1e-4f) << "the camera never goes down";
    highest_camera = std::max(highest_camera, g.camera().position().y);
  }
  // A bot still alive after 40 rounds is stopped by hand, so the score checks below run either
  // way.
  if (g.control().currentState == JTState::Playing) g.control().failCatch();
  ASSERT_TRUE(g.step_until([&] { return g.results_shown(); }, 3)) << "the bot reaches the results panel";
  EXPECT_EQ(g.control().theScore, static_cast<int>(std::floor(g.chibi().position().y)))
      << "score = height at the end, rounded down";
  // The lowest group stands at 7, so a rounded-down score of 8 or more means the chibi got above
  // it.
  EXPECT_GT(g.control().theScore, 7) << "the bot climbed past the first group";
}

TEST(DeduVor, FollowedChibiHoldsStillOnScreenBetweenPhysicsSteps) {
  DeduVor g;
  ASSERT_TRUE(g.ready()) << "set-up done";
  g.tap(900);
  int following = 0;
  for (int frame = 0; frame < 60; ++frame) {  // 120 frames a second over 50 steps
    const float before = g.camera().position().y;
    g.h().step();
    // The exact comparison is deliberate: a camera left alone keeps the very same value, and such
    // frames say nothing about following.
    if (g.camera().position().y == before) continue;
    ++following;
    // Physics steps come every 2.4 frames, so the check uses the drawn position, which is what the
    // player sees on each frame.
    EXPECT_NEAR(g.chibi().drawn_position().y - g.camera().position().y, -2, 1e-4f)
        << "drawn 2 below the camera at frame " << frame;
  }
  // Without this count, a camera that stood still would skip every frame and the test would pass
  // unchecked.
  EXPECT_GT(following, 30) << "the camera followed the rising chibi";
}

TEST(DeduVor, TapSideFollowsTheScreenHalfAndTheMiddleGoesLeft) {
  struct Case {
    float canvas_x;
    float sign;
  };
  // 540 pixels wide: pixel = canvas / 2; the middle column (pixel 270) pushes left.
  for (const Case& c : {Case{1000, 1}, Case{542, 1}, Case{540, -1}, Case{100, -1}}) {
    DeduVor g;
    ASSERT_TRUE(g.ready()) << "set-up done";
    g.press(c.canvas_x);
    g.h().step();
    // 0.05 s holds at least two physics steps of 0.02 s, enough for the push to show in the
    // velocity.
    g.h().step_seconds(0.05);
    const float vx = g.chibi().object().get<platform::Rigidbody2D>()->velocity().x;
    EXPECT_EQ(vx > 0 ? 1.f : -1.f, c.sign) << "tap at canvas x " << c.canvas_x;
  }
}

TEST(DeduVor, RapidTapsDoNotAddUp) {
  DeduVor g;
  ASSERT_TRUE(g.ready()) << "set-up done";
  g.tap(900);
  g.h().step_seconds(0.1);
  const float one = g.chibi().object().get<platform::Rigidbody2D>()->velocity().y;
  for (int i = 0; i < 3; ++i) g.tap(900);
  // Both readings are taken 0.1 s after the last tap, so gravity has acted equally long. Pushes
  // that added up would differ by far more than the 0.25 allowed for frame and physics timing.
  g.h().step_seconds(0.1);
  const float many = g.chibi().object().get<platform::Rigidbody2D>()->velocity().y;
  EXPECT_NEAR(many, one, 0.25f) << "every tap stops the chibi before the push";
}

TEST(DeduVor, RetryStartsAgainWithoutThePreGamePanel) {
  DeduVor g;
  ASSERT_TRUE(g.ready()) << "set-up done";
  g.tap(900);
  ASSERT_TRUE(g.step_until([&] { return g.results_shown(); }, 10)) << "game over";
  ASSERT_TRUE(g.h().tap("clickRetry")) << "the retry button";
  ASSERT_TRUE(g.ready()) << "ready again";
  EXPECT_FALSE(g.h().find("_Pregame")->active_self()) << "no pre-game panel after a retry";
  EXPECT_NEAR(g.chibi().local_scale.x, 1, 1e-5f) << "the chibi is big again";
  g.tap(900);
  EXPECT_EQ(g.control().currentState, JTState::Playing) << "the first tap plays at once";
}

TEST(DeduVor, RetryAfterAClimbPlacesTheGroupsFromTheBottomAgain) {
  DeduVor g;
  ASSERT_TRUE(g.ready()) << "set-up done";
  g.tap(900);
  // At 60 the camera is 13 above the highest fresh group, at 47. A group at 19 is already reused
  // under a camera at 30, 11 above it, so a retry that placed groups before moving the camera down
  // would send all eight upwards.
  g.camera().set_position({0, 60, -50});  // as after a long climb
  g.control().failCatch();
  ASSERT_TRUE(g.step_until([&] { return g.results_shown(); }, 3)) << "game over";
  ASSERT_TRUE(g.h().tap("clickRetry")) << "the retry button";
  ASSERT_TRUE(g.ready()) << "ready again";
  expect_fresh_shaft(g, "after a retry: none recycled under the old, high camera");
  EXPECT_NEAR(g.camera().position().y, 0, 1e-4f) << "the camera is back at the bottom";
}

}  // namespace
}  // namespace velora
