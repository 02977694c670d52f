/*
 * Tests how the builder turns a list of beat times into orbs with a height, a lane and a colour,
 * and how it hands out further beats from a fixed pool. PrepareTheSong lays out the first beats,
 * and ReUseAnOrb then gives an orb that leaves play the next beat, or hides it when none remain.
 * The tests do not run the play loop: they read positions and colours straight from the pool and
 * call ReUseAnOrb themselves. Where lanes are drawn at random, they repeat over many seeds.
 */
#include "games/beat/ftb_build.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "games/beat/ftb_orb.hpp"
#include "platform/world/sprite_renderer.hpp"
#include "platform/world/transform.hpp"
#include "support/harness.hpp"

namespace velora {
namespace {
using platform::Color;
using platform::Object;

// The four colours differ from each other, so an orb's colour tells which index was used to pick
// it.
const std::vector<Color> kColors = {Color::hex(0x110000), Color::hex(0x002200), Color::hex(0x000033),
                                    Color::hex(0x444444)};

// Used as the builder's prototype function. myCore must point at a renderer on the same orb, since
// colour() reads the result through it.
Object& plain_orb(platform::Engine& e) {
  Object& orb = e.create("Prototype");
  orb.add<platform::Transform>();
  auto& look = orb.add<FTBOrb>();
  look.myCore = &orb.add<platform::SpriteRenderer>();
  return orb;
}

// A builder on its own (the play loop's motion settings at their defaults).
struct BuildRun {
  platform::Harness h;
  FTBBuild* build = nullptr;
  // The prototype, the parent and the colours are set before the step, and the tests find the pool
  // ready after it. The seed fixes the random draws, so a failure that names its seed can be
  // repeated.
  explicit BuildRun(uint64_t seed = 1) : h({.seed = seed}) {
    Object& holder = h.engine().create("bControl");
    build = &holder.add<FTBBuild>();
    build->_OrbCTN = &h.engine().create("_OrbCTN");
    build->_OrbCTN->add<platform::Transform>();
    build->_OrbPRF = plain_orb;
    build->_CLByPosi = kColors;
    h.step();
  }
  // Returns the active orbs in pool order, which is not beat order once orbs have been used again.
  // The pointers are borrowed from the pool.
  std::vector<Object*> shown() const {
    std::vector<Object*> out;
    for (const auto& o : build->_Pool) {
      if (o && o->active_self()) out.push_back(o.get());
    }
    return out;
  }
};

float height(const Object& orb) { return orb.get<platform::Transform>()->local_position.y; }
float lane(const Object& orb) { return orb.get<platform::Transform>()->local_position.x; }
Color colour(const Object& orb) { return orb.get<FTBOrb>()->myCore->color; }
// Undoes the layout rule height = 3 * beat + 6: an orb at 12 gives (12 - 6) / 3 = 2 seconds.
float beat_of(const Object& orb) { return (height(orb) - 6) / 3; }

// Beats of a song as the content has them: mostly on a grid, some close.
std::vector<float> song_beats(int n) {
  std::vector<float> beats;
  float t = 0.003f;
  for (int i = 0; i < n; ++i) {
    beats.push_back(t);
    // In every five gaps one is 0.3 s and four are 0.58 s, so the song has beats on both sides of
    // the spacing at which neighbours may share a lane. The times always rise, which lets a beat
    // be found again from its height.
    t += (i % 5 == 3) ? 0.3f : 0.58f;
  }
  return beats;
}

TEST(FTBBuild, MakesAPoolOfThirtyHiddenOrbs) {
  BuildRun run;
  ASSERT_EQ(run.build->_Pool.size(), 30u) << "pAmount orbs";
  for (const auto& orb : run.build->_Pool) {
    EXPECT_EQ(orb->name(), "ORB") << "the catchers recognise orbs by name";
    EXPECT_EQ(orb->parent(), run.build->_OrbCTN.get()) << "under the orb parent";
    EXPECT_FALSE(orb->active_self()) << "hidden until a song lays them out";
  }
  const std::vector<float> lanes = {-1.8f, -0.6f, 0.6f, 1.8f};
  ASSERT_EQ(run.build->_XForOrb.size(), lanes.size()) << "four lanes";
  for (size_t i = 0; i < lanes.size(); ++i) EXPECT_NEAR(run.build->_XForOrb[i], lanes[i], 1e-5) << "lane " << i;
}

TEST(FTBBuild, LaysOutTheFirstThirtyBeatsAtTheirHeights) {
  BuildRun run;
  std::vector<float> beats = song_beats(40);
  // These two values replace the start of the song to give round heights. The list is then out of
  // order, as beat 2 lies near 1.16 s, which does no harm because each height depends on its own
  // beat alone.
  beats[0] = 0;
  beats[1] = 2;
  run.build->PrepareTheSong(beats);
  // countingPool is the index of the next beat to hand out: beats 0 to 29 are placed, and 10 of
  // the 40 wait for orbs to come free.
  EXPECT_EQ(run.build->countingPool, 30) << "orb k takes beat k";
  ASSERT_EQ(run.shown().size(), 30u);
  EXPECT_FLOAT_EQ(height(*run.build->_Pool[0]), 6) << "a beat at 0 s stands at 6";
  EXPECT_FLOAT_EQ(height(*run.build->_Pool[1]), 12) << "a beat at 2 s stands at 12";
  for (int k = 2; k < 30; ++k) {
    EXPECT_NEAR(height(*run.build->_Pool[k]), 3 * beats[k] + 6, 1e-4) << "orb " << k;
  }
}

TEST(FTBBuild, CloseBeatsNeverShareALane) {
  // One seed could avoid shared lanes by luck, so the rule is checked for 29 pairs of neighbours
  // in each of 20 layouts.
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    BuildRun run(seed);
    std::vector<float> beats;
    for (int i = 0; i < 30; ++i) beats.push_back(static_cast<float>(i) * 0.35f);
    run.build->PrepareTheSong(beats);
    for (int k = 1; k < 30; ++k) {
      EXPECT_NE(lane(*run.build->_Pool[k]), lane(*run.build->_Pool[k - 1])) << "seed " << seed << " beat " << k;
    }
  }
  // 0.36 s apart they may: over many seeds some neighbours do.
  int shared = 0;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    BuildRun run(seed);
    std::vector<float> beats;
    for (int i = 0; i < 30; ++i) beats.push_back(static_cast<float>(i) * 0.36f);
    run.build->PrepareTheSong(beats);
    // Each comparison adds 1 when two neighbours share a lane. The total over all seeds is
    // checked, because a single layout may happen to have none.
    for (int k = 1; k < 30; ++k) shared += lane(*run.build->_Pool[k]) == lane(*run.build->_Pool[k - 1]);
  }
  EXPECT_GT(shared, 0) << "beats 0.36 s apart may share a lane";
}

TEST(FTBBuild, ColourFollowsThePlaceAmongTheCandidates) {
  int checked_full = 0, checked_short = 0;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    BuildRun run(seed);
    std::vector<float> beats;
    // Gaps of 0.3 s are short enough that every beat after the first loses its predecessor's lane,
    // so the shortened list of candidates is tested all along the pool.
    for (int i = 0; i < 30; ++i) beats.push_back(static_cast<float>(i) * 0.3f);
    run.build->PrepareTheSong(beats);
    const auto& pool = run.build->_Pool;
    // The first beat draws among all four lanes: colour = lane's place.
    const auto first = std::find(run.build->_XForOrb.begin(), run.build->_XForOrb.end(), lane(*pool[0]));
    EXPECT_EQ(colour(*pool[0]), kColors[first - run.build->_XForOrb.begin()]) << "seed " << seed;
    ++checked_full;
    // Later beats lost the previous lane: lanes right of it move one place left.
    for (int k = 1; k < 30; ++k) {
      std::vector<float> candidates = run.build->_XForOrb;
      // Rebuilds the list that the builder drew from. The lookup compares floats exactly, which
      // works only while an orb's x is an unchanged copy of a lane value; a lane not found here
      // would make the erase invalid.
      candidates.erase(std::find(candidates.begin(), candidates.end(), lane(*pool[k - 1])));
      const auto at = std::find(candidates.begin(), candidates.end(), lane(*pool[k]));
      ASSERT_NE(at, candidates.end()) << "never the previous lane";
      // The colour goes with the place in the shortened list, not with the lane. If the previous
      // orb was at -0.6, the candidates are -1.8, 0.6 and 1.8, so an orb at 1.8 takes the third
      // colour and not the fourth.
      EXPECT_EQ(colour(*pool[k]), kColors[at - candidates.begin()]) << "seed " << seed << " beat " << k;
      if (std::fabs(lane(*pool[k]) - 1.8f) < 1e-5f) ++checked_short;
    }
  }
  EXPECT_GT(checked_full, 0);
  // The last lane is where the two ways of counting differ each time: with another lane removed it
  // is third, so the test must have met it at least once to prove anything.
  EXPECT_GT(checked_short, 0) << "lane 1.8 with a lane removed was seen";
}

TEST(FTBBuild, EveryBeatOfASongGetsAnOrbExactlyOnce) {
  BuildRun run;
  const std::vector<float> beats = song_beats(157);
  run.build->PrepareTheSong(beats);
  std::map<int, int> given;  // beat index → times placed
  auto beat_index = [&](const Object& orb) {
    const float t = beat_of(orb);
    // Going from beat to height and back loses a little float precision, so the nearest beat is
    // taken. Beats are at least about 0.3 s apart, which leaves no doubt about which one is meant.
    const auto near = std::min_element(beats.begin(), beats.end(),
                                       [t](float a, float b) { return std::fabs(a - t) < std::fabs(b - t); });
    return static_cast<int>(near - beats.begin());
  };
  // The thirty orbs laid out at the start are counted here; the loop below counts only those
  // placed later.
  for (Object* orb : run.shown()) ++given[beat_index(*orb)];
  // Leave play in beat order, as a player catching or missing everything would.
  for (size_t next = 0; !run.shown().empty(); ++next) {
    std::vector<Object*> live = run.shown();
    Object* lowest = *std::min_element(live.begin(), live.end(),
                                       [](Object* a, Object* b) { return height(*a) < height(*b); });
    EXPECT_EQ(beat_index(*lowest), static_cast<int>(next)) << "orbs leave play in beat order";
    run.build->ReUseAnOrb(*lowest);
    // An orb still active after the call has received a new beat and is counted under it. A hidden
    // one keeps no beat, so counting it would record its old one twice.
    if (lowest->active_self()) ++given[beat_index(*lowest)];
  }
  ASSERT_EQ(given.size(), beats.size()) << "every beat had an orb";
  for (auto [beat, times] : given) EXPECT_EQ(times, 1) << "beat " << beat;
  EXPECT_EQ(run.build->countingPool, 157) << "all beats given out, and the pool is hidden";
}

TEST(FTBBuild, ThirtyOneBeatsPlaceOneMoreOrbThenStayHidden) {
  BuildRun run;
  run.build->PrepareTheSong(song_beats(31));
  Object& first = *run.build->_Pool[0];
  // Beats 0 to 29 fill the pool, which leaves just index 30 for the first orb returned and nothing
  // for the second.
  run.build->ReUseAnOrb(first);
  EXPECT_TRUE(first.active_self()) << "the first orb out takes beat 30";
  EXPECT_NEAR(beat_of(first), song_beats(31)[30], 1e-4);
  Object& second = *run.build->_Pool[1];
  run.build->ReUseAnOrb(second);
  EXPECT_FALSE(second.active_self()) << "no beats left: it stays hidden";
}

TEST(FTBBuild, ShortAndEmptyBeatFilesLayOutWhatTheyHave) {
  BuildRun run;
  run.build->PrepareTheSong({1, 2, 3});
  EXPECT_EQ(run.shown().size(), 3u) << "three beats, three orbs; the rest of the pool hidden";
  // The same builder is used again, so the three orbs of the song before must be hidden and not
  // left on show.
  run.build->PrepareTheSong({});
  EXPECT_TRUE(run.shown().empty()) << "no beats, no orbs";
  // The height for 1e30 is about 3e30, still within a float's range, and -2 gives a height of 0.
  // Neither value nor the missing order may cost an orb, so four beats show four.
  run.build->PrepareTheSong({5, 1e30f, -2, 0});
  EXPECT_EQ(run.shown().size(), 4u) << "unsorted and huge values are placed without a fault";
}

}  // namespace
}  // namespace velora
