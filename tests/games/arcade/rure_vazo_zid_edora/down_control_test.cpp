// Rure vazo zid edora played through the headless harness.
#include "games/arcade/rure_vazo_zid_edora/down_control.hpp"

#include <gtest/gtest.h>

#include "../arcade_run.hpp"
#include "games/arcade/rure_vazo_zid_edora/down_block_trigger.hpp"
#include "games/arcade/rure_vazo_zid_edora/rure_vazo_zid_edora_layout.hpp"
#include "platform/engine/object.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/world/sprite_renderer.hpp"
#include "platform/world/transform.hpp"

namespace velora {
namespace {
using testing_arcade::ArcadeRun;

// Each accessor looks its object up by name on every call, so nothing found before a replay is
// kept by the fixture itself.
struct RureVazo : ArcadeRun {
  RureVazo() : ArcadeRun(0, build_rure_vazo_zid_edora) {}
  DownControl& control() { return find<DownControl>("DownControl"); }
  platform::Transform& ball() { return find<platform::Transform>("Character"); }
  platform::Transform& camera() { return find<platform::Transform>("_TheCam"); }
  // Steps frames until the control reaches ReadyToPlay and returns false if the limit passes
  // first. Tests assert the result before they touch the pool or the score, since both belong to a
  // prepared game.
  bool ready() {
    return step_until([&] { return control().currentState == DownState::ReadyToPlay; }, 1);
  }
  // A contact as the physics hands it to a block.
  void hit(platform::Object& block, const char* by) {
    // The block's own collider fills both collider fields, so the name in `by` is what tells one
    // simulated contact from another. The trigger is called directly, with no frame stepped, and a
    // score can be checked straight after the hit.
    auto& collider = *block.get<platform::Collider2D>();
    block.get<DownBlockTrigger>()->on_collision_enter({&collider, &collider, by});
  }
};

// Waiting for theScore to become 0 is how the landing is noticed, because the count starts at -1
// and the first landing adds one. The further second leaves the ball in contact with the block,
// which would raise the score if resting contacts counted.
TEST(RureVazo, ScoreStartsAtMinusOneAndTheFirstLandingMakesItZero) {
  RureVazo g;
  ASSERT_TRUE(g.ready()) << "preparation done";
  EXPECT_EQ(g.h().text("_ScoreTxt"), "-1") << "before the ball lands";
  EXPECT_TRUE(g.h().find("_Pregame")->active_self()) << "the pre-game panel is up";
  ASSERT_TRUE(g.step_until([&] { return g.control().theScore == 0; }, 2)) << "the ball lands on the first block";
  EXPECT_EQ(g.h().text("_ScoreTxt"), "0") << "shown at once";
  g.h().step_seconds(1);
  EXPECT_EQ(g.control().theScore, 0) << "resting on the block counts once";
  EXPECT_EQ(g.control().currentState, DownState::ReadyToPlay) << "no tap yet";
}

TEST(RureVazo, TheBallWearsAMemberPhotoUntinted) {
  RureVazo g;
  ASSERT_TRUE(g.ready()) << "preparation done";
  const platform::Object* face_object = g.ball().object().find_child("Face");
  ASSERT_NE(face_object, nullptr) << "the ball has a face";
  const auto& face = *face_object->get<platform::SpriteRenderer>();
  ASSERT_TRUE(face.sprite) << "a member photo is on the ball";
  // White leaves a sprite's colours as they are when the tint is multiplied in, so any other value
  // here would show on the photo.
  EXPECT_EQ(face.color, platform::Color::white()) << "drawn in its own colours, not the fallback's";
}

TEST(RureVazo, BlocksZigzagDownFromHeightOne) {
  RureVazo g;
  ASSERT_TRUE(g.ready()) << "preparation done";
  const auto& pool = g.control()._BlockPool;
  ASSERT_EQ(pool.size(), 20u) << "twenty blocks";
  for (size_t i = 0; i < pool.size(); ++i) {
    const platform::Vec3 p = pool[i]->get<platform::Transform>()->local_position;
    // Heights fall by 1.2 per block: block 0 stands at 1, block 1 at -0.2 and block 19 at -21.8.
    // The small tolerance absorbs float rounding.
    EXPECT_NEAR(p.y, 1 - 1.2f * static_cast<float>(i), 1e-4f) << "block " << i << " height";
    if (i % 2 == 0) {
      EXPECT_EQ(p.x, 0) << "block " << i << " in the middle";
    } else {
      // The absolute value accepts either side, so the test fixes the distance from the middle but
      // not whether an odd block goes left or right.
      EXPECT_EQ(std::fabs(p.x), 1.8f) << "block " << i << " on a side";
    }
  }
}

TEST(RureVazo, EachBlockCountsOncePerPlacement) {
  RureVazo g;
  ASSERT_TRUE(g.ready()) << "preparation done";
  ASSERT_TRUE(g.step_until([&] { return g.control().theScore == 0; }, 2)) << "first landing";
  // Block 5 starts at height -5, well below the first block where the ball has just landed, so the
  // scores below come from the simulated hits and not from the ball.
  platform::Object& block = *g.control()._BlockPool[5];
  struct Step {
    const char* by;
    bool replace_first;
    int score;
  };
  // The steps share one running score, so their order matters. A placement is spent by its first
  // contact, whoever makes it: after the block is placed again, the hit by "Block" scores nothing,
  // and the "Character" hit that follows still leaves 1. Only the last step, with a fresh
  // placement and the ball first, reaches 2.
  for (const Step& s : {Step{"Character", false, 1}, Step{"Character", false, 1}, Step{"Block", true, 1},
                        Step{"Character", false, 1}, Step{"Character", true, 2}}) {
    if (s.replace_first) g.control().PosiThisBlock(block);
    g.hit(block, s.by);
    EXPECT_EQ(g.control().theScore, s.score)
        << "after a hit by " << s.by << (s.replace_first ? " on a placed block" : "");
  }
}

TEST(RureVazo, HoldingTiltsEveryFrameByTheSideHeld) {
  RureVazo g;
  ASSERT_TRUE(g.ready()) << "preparation done";
  g.press(540);  // the middle column tilts as the right half does
  // Three frames at 4 degrees each give -12, which shows that the tilt is applied per frame while
  // the press is held and not once per press.
  g.h().step(3);
  EXPECT_FLOAT_EQ(g.control()._TheAngle, -12) << "4 degrees a frame, clockwise";
  g.release(540);
  g.h().step(2);
  // The angle is read again after the release, so the next check measures only what the left press
  // adds: two frames at 4 degrees, or +8.
  const float held = g.control()._TheAngle;
  g.press(100);
  g.h().step(2);
  EXPECT_FLOAT_EQ(g.control()._TheAngle, held + 8) << "the left half turns the other way";
  // Block 3 stands for the others: its own rotation must equal the shared angle, not merely change
  // by the same amount.
  EXPECT_FLOAT_EQ(g.control()._BlockPool[3]->get<platform::Transform>()->local_rotation.z, held + 8)
      << "every block follows";
}

TEST(RureVazo, BotThatTiltsReachesTheResultsWithItsLandings) {
  RureVazo g;
  ASSERT_TRUE(g.ready()) << "preparation done";
  float lowest_ball = g.ball().position().y;
  // Rocks the blocks one way and the other until the ball leaves the column.
  bool over = false;
  for (int round = 0; round < 60 && !over; ++round) {
    // Rounds 0 and 1 press on the right, rounds 2 and 3 on the left, and then the pattern repeats.
    // A hold of 4 frames at 4 degrees turns the blocks by 16 degrees, so two rounds on one side
    // add up to 32.
    g.press(round % 4 < 2 ? 900.f : 180.f);
    g.h().step(4);
    g.release(540);
    // This wait does two jobs: it gives the ball time to roll and drop after each tilt, and it
    // stops the rocking as soon as the game is over. With a limit on each wait and 60 rounds at
    // most, a ball that never leaves fails the test instead of hanging it.
    over = g.step_until([&] { return g.control().currentState == DownState::Over; }, 1);
    lowest_ball = std::min(lowest_ball, g.ball().position().y);
  }
  ASSERT_TRUE(over) << "the ball leaves the column";
  ASSERT_TRUE(g.step_until([&] { return g.results_shown(); }, 2)) << "the results panel";
  const int score = g.control().theScore;
  // A score of 0 takes the "NO SCORE" text, so a single landing, which lifts -1 to 0, does not
  // appear as a number.
  EXPECT_EQ(g.h().text("_Over/Card/cScore"), score > 0 ? "score: " + std::to_string(score) : "NO SCORE")
      << "the panel shows the landings less one";
  EXPECT_FALSE(g.h().find("Character")->active_self()) << "the ball is hidden";
  EXPECT_GE(score, 0) << "the first landing always counts";
}

TEST(RureVazo, CameraFollowsOneBelowTheBallOnceItIsBelowOne) {
  RureVazo g;
  ASSERT_TRUE(g.ready()) << "preparation done";
  g.h().step_seconds(1);
  EXPECT_GT(g.ball().position().y, 1) << "the ball rests on the first block, above height 1";
  EXPECT_FLOAT_EQ(g.camera().position().y, 0) << "so the camera has not moved";
  // The ball is moved by hand to get below 1 without playing. It may fall further during the step
  // that follows, so the camera is compared with where the ball is drawn after that step and not
  // with -3.
  g.ball().set_position({0, -3, 0});
  g.h().step();
  EXPECT_FLOAT_EQ(g.camera().position().y, g.ball().drawn_position().y - 1) << "below 1: the camera stays 1 below";
}

TEST(RureVazo, FallingBallHoldsStillOnScreenBetweenPhysicsSteps) {
  RureVazo g;
  ASSERT_TRUE(g.ready()) << "preparation done";
  g.h().find("_PlayLayout")->set_active(false);  // nothing to land on: a free fall
  int following = 0;
  for (int frame = 0; frame < 120; ++frame) {  // 120 frames a second over 50 steps
    g.h().step();
    // Frames in which the ball is still drawn at 1 or higher are skipped, because the camera does
    // not follow yet and the distance would not be 1.
    if (g.ball().drawn_position().y >= 1) continue;
    ++following;
    // Frames come more often than physics steps, so a camera tied to the stepped position would
    // make the ball jitter against it. Comparing with the drawn position in each following frame
    // catches that.
    EXPECT_NEAR(g.ball().drawn_position().y - g.camera().position().y, 1, 1e-4f)
        << "drawn 1 above the camera centre at frame " << frame;
  }
  // Without this count the test would also pass if the ball never dropped below 1, since the loop
  // would then have checked nothing.
  EXPECT_GT(following, 50) << "the camera followed the falling ball";
}

TEST(RureVazo, ReplayPreparesTheSameBlocksAgain) {
  RureVazo g;
  ASSERT_TRUE(g.ready()) << "preparation done";
  // The address of the first block is kept only to compare identity after the replay; a pool that
  // was built anew would hold another object.
  const platform::Object* first = g.control()._BlockPool[0].get();
  // Blocks stand at most 1.8 from the middle, so x = 5 is clear of the column and the game ends
  // without a tilt.
  g.ball().set_position({5, 0, 0});  // off the column
  ASSERT_TRUE(g.step_until([&] { return g.results_shown(); }, 2)) << "lost sideways, even before the first tap";
  ASSERT_TRUE(g.h().tap("CallPreload")) << "the replay button";
  ASSERT_TRUE(g.ready()) << "ready again";
  EXPECT_EQ(g.control()._BlockPool[0].get(), first) << "the pool is reused";
  EXPECT_EQ(g.control().theScore, -1) << "the score starts again at -1";
  EXPECT_NEAR(g.ball().position().y, 2, 0.05f) << "the ball starts again at 2";
}

}  // namespace
}  // namespace velora
