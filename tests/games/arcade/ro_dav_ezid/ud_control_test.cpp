// Ro dav Ezid played through the headless harness: the first press, taps
// that reverse, the alternating coin, monsters ending the game through the
// physics triggers, the spawn schedule and the Respawn areas, and replay.
#include "games/arcade/ro_dav_ezid/ud_control.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "../arcade_run.hpp"
#include "games/arcade/ro_dav_ezid/ro_dav_ezid_layout.hpp"
#include "games/arcade/ro_dav_ezid/ud_enm.hpp"
#include "games/arcade/ro_dav_ezid/ud_spawn.hpp"
#include "platform/engine/object.hpp"
#include "platform/world/sprite_renderer.hpp"
#include "platform/world/transform.hpp"

namespace velora {
namespace {
using testing_arcade::ArcadeRun;

// Drives the dodging game by placing the character and monsters directly and letting the physics
// triggers report the contacts. A game goes from Preparing through Playing to Over, and the replay
// button leads back to Preparing with the same seven pooled monsters. Timing checks step exact
// amounts of game time, since the first monster enters after one second. The frames used by taps
// and teleports count towards that second too.
struct Dodge : ArcadeRun {
  // The extra frame lets the screen's start-up finish, so a test finds the pool filled and the
  // state at Preparing from its first line.
  Dodge() : ArcadeRun(3, build_ro_dav_ezid) { h().step(); }
  UDControl& control() { return find<UDControl>("UDControl"); }
  UDSpawn& spawner() { return find<UDSpawn>("_Spawnner"); }
  platform::Transform& character() { return find<platform::Transform>("Character"); }
  platform::Transform& coin() { return find<platform::Transform>("_TheCoin"); }
  int monsters_out() {
    int n = 0;
    for (const auto& m : spawner().mtPool) n += m->active_self() ? 1 : 0;
    return n;
  }
  // Puts the character at height y for long enough that the physics steps
  // with it there (a step every 0.02 s, 2.4 frames).
  void teleport(float y) {
    character().set_position({0, y, 0});
    // Six frames are 0.05 s, which holds at least two physics steps. During play the character
    // goes on moving at 6 units a second, so it ends about 0.3 away from y.
    h().step(6);
  }
};

TEST(RoDavEzid, ScreenStartPreparesPoolCoinAndCharacter) {
  Dodge g;
  EXPECT_EQ(g.control().currentState, UDState::Preparing) << "ready for the first press";
  ASSERT_EQ(g.spawner().mtPool.size(), 7u) << "seven monsters, made once";
  for (int i = 0; i < 7; ++i) {
    const platform::Object& m = *g.spawner().mtPool[i];
    EXPECT_EQ(m.name(), "Monster") << "monster " << i;
    EXPECT_FALSE(m.active_self()) << "monster " << i << " hidden";
    // Lanes are 0.8 apart, from -3.2 for monster 0 to 1.6 for monster 6.
    EXPECT_NEAR(m.get<platform::Transform>()->position().y, 0.8f * i - 3.2f, 1e-5f) << "lane of monster " << i;
  }
  EXPECT_NEAR(g.coin().position().y, 3.5f, 1e-6f) << "the first coin is at the top";
  EXPECT_NEAR(g.character().position().y, -2, 1e-6f) << "the character waits at -2";
  EXPECT_NEAR(g.character().local_scale.x, 0.5f, 1e-6f) << "big while waiting";
  EXPECT_TRUE(g.h().find("_Instruct")->active_self()) << "instructions shown";
  EXPECT_FALSE(g.h().find("_ScoreTxt")->active_self()) << "no score before the first coin";
}

TEST(RoDavEzid, TheCharacterWearsAMemberPhotoUntinted) {
  Dodge g;
  const auto& photo = *g.h().find("Character")->get<platform::SpriteRenderer>();
  ASSERT_TRUE(photo.sprite) << "a member photo is on the character";
  // White is the tint that leaves a picture's colours unchanged.
  EXPECT_EQ(photo.color, platform::Color::white()) << "drawn in its own colours, not the fallback's";
}

TEST(RoDavEzid, FirstPressOnlyStartsGoingUpAndLaterTapsReverse) {
  Dodge g;
  g.tap(540);
  EXPECT_EQ(g.control().currentState, UDState::Playing) << "the first press starts the game";
  EXPECT_TRUE(g.control().goingUp) << "the first press does not reverse";
  EXPECT_FALSE(g.h().find("_Instruct")->active_self()) << "instructions hidden";
  // Read after the tap, whose two frames have already moved the character.
  const float y0 = g.character().position().y;
  g.h().step_seconds(0.5);
  // 6 units a second for 0.5 s is 3.0. The tolerance of 0.06 is little more than one frame's
  // travel of 0.05.
  EXPECT_NEAR(g.character().position().y - y0, 3.0f, 0.06f) << "6 units a second upwards";
  EXPECT_NEAR(g.character().local_scale.x, 0.25f, 1e-5f) << "shrunk for play";

  struct Step {
    bool going_up;
    float dy;  // over 0.2 s after the tap
  };
  // The game starts upwards, so the first later tap turns down. 0.2 s at 6 units a second is 1.2
  // either way.
  for (const Step& s : {Step{false, -1.2f}, Step{true, 1.2f}, Step{false, -1.2f}}) {
    g.tap(300);
    const float before = g.character().position().y;
    g.h().step_seconds(0.2);
    EXPECT_EQ(g.control().goingUp, s.going_up) << "each tap reverses";
    EXPECT_NEAR(g.character().position().y - before, s.dy, 0.06f) << "moving the other way";
    EXPECT_NEAR(g.character().position().x, 0, 1e-6f) << "never sideways";
  }
}

TEST(RoDavEzid, CoinsAlternateBetweenTopAndBottom) {
  Dodge g;
  g.tap(540);
  // Within the first second no monster is on the field, so nothing interferes.
  const float heights[] = {3.5f, -3.5f, 3.5f};
  // A round takes two teleports, 0.1 s together, so all three end well inside the first second.
  for (int i = 0; i < 3; ++i) {
    ASSERT_NEAR(g.coin().position().y, heights[i], 1e-6f) << "coin " << i;
    g.teleport(heights[i]);
    EXPECT_EQ(g.control().theScore, i + 1) << "coin " << i << " collected";
    // The top lane is at 1.6 and the coin at 3.5. Even with a drift of 0.3 the character stays
    // between them, so no second coin is taken here.
    g.teleport(2.5f);  // above the lanes, clear of both coin heights
    EXPECT_EQ(g.h().text("_ScoreTxt"), "score: " + std::to_string(i + 1)) << "the score shows";
    EXPECT_TRUE(g.h().find("_TheCoin")->active_self()) << "the coin is shown again";
  }
  // Three coins were taken, an odd number, so the next one lies at the bottom.
  EXPECT_NEAR(g.coin().position().y, -3.5f, 1e-6f) << "and went to the other end";
  EXPECT_TRUE(g.h().find("_ScoreTxt")->active_self()) << "score text shown after the first coin";
}

TEST(RoDavEzid, MonsterContactEndsTheGameOnceThroughTheTrigger) {
  Dodge g;
  platform::Object& monster = *g.spawner().mtPool[3];  // the lane at height −0.8
  // Monster and character are put in the same place while the game is still Preparing, to show
  // that a contact alone does not end it.
  monster.get<platform::Transform>()->local_position.x = 0;
  g.character().set_position({0, -0.8f, 0});
  monster.set_active(true);
  g.h().step(6);
  EXPECT_EQ(g.control().currentState, UDState::Preparing) << "a contact before play ends nothing";
  // The monster is moved off and physics is stepped, so that bringing it back during play makes a
  // new contact.
  monster.get<platform::Transform>()->local_position.x = 2.5f;
  g.h().step(6);

  g.tap(540);
  monster.get<platform::Transform>()->local_position.x = 0;
  g.teleport(-0.8f);
  ASSERT_EQ(g.control().currentState, UDState::Over) << "a kinematic monster meeting the kinematic character";
  EXPECT_FALSE(g.spawner().wePlaying) << "the spawner stops";
  // Called directly, as a second monster touching the character would do, to check that a game
  // already over stays over.
  g.control().imHit();
  EXPECT_EQ(g.control().currentState, UDState::Over) << "a second contact starts nothing";
  ASSERT_TRUE(g.step_until([&] { return g.results_shown(); }, 1)) << "the results panel follows";
  EXPECT_FALSE(g.h().find("_Playlayout")->active_self()) << "play area hidden";
  EXPECT_EQ(g.h().text("_Over/Card/cScore"), "NO SCORE") << "lost before the first coin";
}

TEST(RoDavEzid, SpawnTicksSpeedUpAndRespawnAreasTakeMonstersBack) {
  Dodge g;
  g.tap(540);  // and never again: the character flies up, away from every lane
  // The tap's two frames and 0.98 s make about 0.997 s, just short of the first tick. The 0.04 s
  // below carries it past 1 s.
  g.h().step_seconds(0.98);
  EXPECT_EQ(g.monsters_out(), 0) << "no monster in the first second";
  g.h().step_seconds(0.04);
  ASSERT_EQ(g.monsters_out(), 1) << "the first monster enters after 1 s";
  for (const auto& m : g.spawner().mtPool) {
    if (!m->active_self()) continue;
    const platform::Transform& t = *m->get<platform::Transform>();
    // The tolerance covers the way the monster has already gone since it entered.
    EXPECT_NEAR(std::fabs(t.position().x), 3.8f, 0.15f) << "enters at one side";
    // Size is read from y because x also carries the mirroring and may be negative.
    const float r = t.local_scale.y;
    EXPECT_GE(r, 0.7f) << "size";
    EXPECT_LE(r, 1.3f) << "size";
    EXPECT_EQ(t.local_scale.x < 0, m->get<UDEnm>()->toLeft) << "mirrored when it comes from the right";
  }

  std::set<const platform::Object*> pool;
  for (const auto& m : g.spawner().mtPool) pool.insert(m.get());
  // One flag collects the result of several thousand frames, so a broken rule is reported once
  // instead of on each frame.
  bool every_step_ok = true;
  while (g.spawner().spCount < 150) {
    g.h().step();
    const int ticks = g.spawner().spCount;
    // The wait shrinks with the ticks and must not reach 0.5 s before tick 25. The small margin
    // absorbs float rounding.
    if (ticks < 25 && g.spawner().timeStep <= 0.5f + 1e-4f) every_step_ok = false;
    if (g.monsters_out() > 7) every_step_ok = false;
    for (const auto& m : g.spawner().mtPool) {
      // Monsters enter near 3.8, so 4.7 leaves them room to cross the field and reach the area on
      // the far side before they are taken back.
      if (m->active_self() && std::fabs(m->get<platform::Transform>()->position().x) > 4.7f) every_step_ok = false;
    }
  }
  EXPECT_TRUE(every_step_ok)
      << "the wait stays above 0.5 s before tick 25; at most seven out; none beyond the Respawn areas";
  EXPECT_NEAR(g.spawner().timeStep, 0.5f, 1e-4f) << "the wait settles at 0.5 s";
  EXPECT_NEAR(g.spawner().mtSpeed, 6.1f, 1e-4f) << "the base speed settles at 6.1";
  EXPECT_EQ(g.control().currentState, UDState::Playing) << "never hit";
  std::set<const platform::Object*> after;
  for (const auto& m : g.spawner().mtPool) after.insert(m.get());
  // Comparing addresses shows that monsters were reused; equal counts alone would not reveal a
  // replaced one.
  EXPECT_EQ(pool, after) << "the same seven monsters, none made during play";
}

TEST(RoDavEzid, ReplayPreparesANewGameWithTheSamePool) {
  Dodge g;
  g.tap(540);
  g.teleport(3.5f);
  // Long enough for the first monster to come out, so the replay has something to hide. The
  // character has meanwhile flown far above the lanes.
  g.h().step_seconds(1.5);
  g.control().imHit();
  ASSERT_TRUE(g.step_until([&] { return g.results_shown(); }, 1)) << "the game ends";
  EXPECT_EQ(g.h().text("_Over/Card/cScore"), "score: 1") << "the coin scores";
  ASSERT_TRUE(g.h().tap("clickReplay")) << "the replay button is shown";
  EXPECT_EQ(g.control().currentState, UDState::Preparing) << "a new game waits for its first press";
  EXPECT_EQ(g.monsters_out(), 0) << "monsters hidden";
  EXPECT_EQ(g.spawner().spCount, 0) << "schedule reset";
  EXPECT_NEAR(g.coin().position().y, 3.5f, 1e-6f) << "coin back at the top";
  EXPECT_EQ(g.control().theScore, 0) << "score reset";
  EXPECT_FALSE(g.results_shown()) << "results hidden";
  // Two seconds is longer than the first wait of 1 s, so a tick left over from the last game would
  // have shown a monster by now.
  g.h().step_seconds(2);
  EXPECT_EQ(g.monsters_out(), 0) << "no tick of the last game places a monster while preparing";
}

// A bot that turns round at the coins' heights plays until a monster gets it.
TEST(RoDavEzid, BotCollectsCoinsUntilAMonsterEndsTheGame) {
  Dodge g;
  g.tap(540);
  // The limit is 14400 rounds, at least 120 s of game time, so a bot that is not hit cannot run on
  // forever.
  for (int frame = 0; frame < 120 * 120 && g.control().currentState == UDState::Playing; ++frame) {
    const float y = g.character().position().y;
    // Turning at 3.6 lies just past the coin at 3.5. The direction is checked too, because after a
    // tap the character may still be beyond 3.6 and a second tap would send it outwards again.
    if ((g.control().goingUp && y > 3.6f) || (!g.control().goingUp && y < -3.6f)) g.tap(540);
    else g.h().step();
  }
  ASSERT_TRUE(g.step_until([&] { return g.results_shown(); }, 2)) << "a monster ends the game";
  // From -2 up to 3.5 is 5.5 units, about 0.92 s at 6 units a second, so the first coin is reached
  // before the first monster enters at 1 s.
  EXPECT_GE(g.control().theScore, 1) << "the first coin comes before any monster";
  EXPECT_EQ(g.h().text("_Over/Card/cScore"), "score: " + std::to_string(g.control().theScore)) << "on the panel";
}

}  // namespace
}  // namespace velora
