/*
 * Runs tweens inside a real engine, stepped frame by frame through the harness, and checks what
 * they write, when they end and whether they report completion. A test starts a tween on a
 * component, steps a whole number of frames, then reads the component's field or the returned
 * handle. Nothing is written until a step lets the tween system make its pass, so the order of
 * starting, stepping and reading matters. Later tests cover the ways a tween can end: running out,
 * being cancelled, losing its target or having an unusable end value.
 */
#include "platform/tween/tween.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/world/transform.hpp"
#include "support/harness.hpp"

namespace velora::platform {
namespace {

// Frames of the harness's 1/120 s step.
constexpr int kFramesPerSecond = 120;
// Rounds instead of truncating, so a product that lands a hair under a whole number does not lose
// a frame: 0.4 s gives 48 and 1.25 s gives 150.
int frames(double seconds) { return static_cast<int>(std::lround(seconds * kFramesPerSecond)); }

// The component belongs to an object in the harness's engine, so the reference is good only while
// that harness lives and the object is not destroyed.
RectTransform& make_rect(Harness& h, const char* name = "Box") { return h.engine().create(name).add<RectTransform>(); }

// Each row sets up one kind of tween and hands back a reader for a single lane of its field, so
// one loop can check them all at half time and at the end.
TEST(Tween, EachKindDrivesItsField) {
  struct Case {
    const char* name;
    // Makes the target on a fresh object, starts the tween, returns a reader of one lane.
    std::function<std::function<float()>(Object&)> start;
    // The start value is what a newly added component already holds, not something the row sets. A
    // changed component default, such as a width other than 100, makes its row fail.
    float start_value, end_value;
  };
  const Case cases[] = {
      {"move",
       [](Object& o) {
         auto& t = o.add<Transform>();
         tween::move(t, {0, 0, 50}, 1).ease(Ease::Linear);
         // The reader refers to the component itself, not to a local of this lambda, so it still
         // works after start has returned.
         return std::function<float()>([&t] { return t.position().z; });
       },
       0, 50},
      {"move_anchored",
       [](Object& o) {
         auto& r = o.add<RectTransform>();
         tween::move_anchored(r, {0, 200}, 1).ease(Ease::Linear);
         return std::function<float()>([&r] { return r.anchored_position.y; });
       },
       0, 200},
      {"size",
       [](Object& o) {
         auto& r = o.add<RectTransform>();
         tween::size(r, {300, 100}, 1).ease(Ease::Linear);
         return std::function<float()>([&r] { return r.size_delta.x; });
       },
       100, 300},
      {"scale rect",
       [](Object& o) {
         auto& r = o.add<RectTransform>();
         tween::scale(r, {1, 3, 1}, 1).ease(Ease::Linear);
         return std::function<float()>([&r] { return r.scale.y; });
       },
       1, 3},
      {"scale transform",
       [](Object& o) {
         auto& t = o.add<Transform>();
         tween::scale(t, {0, 1, 1}, 1).ease(Ease::Linear);
         return std::function<float()>([&t] { return t.local_scale.x; });
       },
       1, 0},
      {"turn a card edge on",
       [](Object& o) {
         auto& r = o.add<RectTransform>();
         tween::rotate(r, {0, -90, 0}, 1).ease(Ease::Linear);
         return std::function<float()>([&r] { return r.rotation.y; });
       },
       0, -90},
      {"rotate transform",
       [](Object& o) {
         auto& t = o.add<Transform>();
         tween::rotate(t, {0, 0, 360}, 1).ease(Ease::Linear);
         return std::function<float()>([&t] { return t.local_rotation.z; });
       },
       0, 360},
      {"fade image",
       [](Object& o) {
         auto& i = o.add<Image>();
         tween::fade(i, 0, 1).ease(Ease::Linear);
         return std::function<float()>([&i] { return i.color.a; });
       },
       1, 0},
      {"fade text",
       [](Object& o) {
         auto& t = o.add<Text>();
         tween::fade(t, 0.5f, 1).ease(Ease::Linear);
         return std::function<float()>([&t] { return t.color.a; });
       },
       1, 0.5f},
      {"fade group",
       [](Object& o) {
         auto& g = o.add<CanvasGroup>();
         tween::fade(g, 0, 1).ease(Ease::Linear);
         return std::function<float()>([&g] { return g.alpha; });
       },
       1, 0},
      {"colour image",
       [](Object& o) {
         auto& i = o.add<Image>();
         tween::color(i, Color{1, 0, 1, 1}, 1).ease(Ease::Linear);
         return std::function<float()>([&i] { return i.color.g; });
       },
       1, 0},
      {"colour text",
       [](Object& o) {
         auto& t = o.add<Text>();
         tween::color(t, Color{0, 0.8f, 0, 1}, 1).ease(Ease::Linear);
         return std::function<float()>([&t] { return t.color.g; });
       },
       0, 0.8f},
  };
  for (const Case& c : cases) {
    // A new engine for each row means the running count at the end speaks for this row's tween
    // alone.
    Harness h;
    auto read = c.start(h.engine().create("Target"));
    h.step(frames(0.5));
    const float middle = (c.start_value + c.end_value) / 2;
    // A linear tween covers 1/120 of its range per frame, about 0.83%, so a 1% margin forgives a
    // single frame of drift but not two. The absolute value keeps the margin positive for falling
    // ranges such as 1 to 0.
    EXPECT_NEAR(read(), middle, std::abs(c.end_value - c.start_value) * 0.01f) << c.name << " half way";
    h.step(frames(0.5));
    EXPECT_FLOAT_EQ(read(), c.end_value) << c.name << " at the end";
    EXPECT_EQ(h.engine().system<TweenSystem>().running_count(), 0u) << c.name << " has ended";
  }
}

// No curve is set here. A linear tween would stand at 100 at half time, so 150 can be told apart
// from it.
TEST(Tween, DefaultCurveIsOutQuad) {
  Harness h;
  auto& rect = make_rect(h);
  tween::move_anchored(rect, {0, 200}, 0.4f);
  h.step(frames(0.2));
  EXPECT_NEAR(rect.anchored_position.y, 150, 0.5f) << "OutQuad is 0.75 of the way at half time";
}

TEST(Tween, GameTimeStandsStillUnderTimeScaleZeroUnscaledRuns) {
  Harness h;
  auto& game = make_rect(h, "Game");
  auto& menu = make_rect(h, "Menu");
  h.engine().clock().set_time_scale(0);
  tween::move_anchored(game, {0, 100}, 0.4f);
  tween::move_anchored(menu, {0, 100}, 0.4f).unscaled();
  h.step(frames(1));
  EXPECT_EQ(game.anchored_position.y, 0) << "a game-time tween must not move while time stands";
  EXPECT_FLOAT_EQ(menu.anchored_position.y, 100) << "an unscaled tween runs on real time";
  h.engine().clock().set_time_scale(0.5f);
  h.step(frames(0.4));
  // The 0.4 s step advances game time by 0.2 s, half the duration. The default curve is then at
  // 0.75, hence 75 and not 50.
  EXPECT_NEAR(game.anchored_position.y, 75, 0.5f) << "0.4 s at half speed is half of its time";
}

TEST(Tween, DelayHoldsThenStartsFromWhereTheTargetIsThen) {
  Harness h;
  auto& rect = make_rect(h);
  tween::move_anchored(rect, {0, 200}, 0.4f).delay(0.2f).ease(Ease::Linear);
  h.step(frames(0.1));
  EXPECT_EQ(rect.anchored_position.y, 0) << "nothing moves during the delay";
  // Tells the two possible start points apart: halfway from 100 to 200 is 150, while a start value
  // taken when the tween was created would give 100.
  rect.anchored_position.y = 100;  // moved by game code meanwhile
  h.step(frames(0.3));             // 0.2 s into its 0.4 s
  EXPECT_NEAR(rect.anchored_position.y, 150, 0.5f) << "half way from 100, where it started after the delay";
  h.step(frames(0.2));
  EXPECT_FLOAT_EQ(rect.anchored_position.y, 200) << "the end value after delay and duration";
}

// A cycle lasts one second, so the whole part of the time picks the cycle and the fraction the
// place in it. Ping-pong runs odd-numbered cycles, counted from 0, backwards: 10.25 s is a quarter
// of the way out, at 25, and 11.25 s a quarter of the way back, at 75. An even count therefore
// finishes at 0 and an odd one at 100.
TEST(Tween, LoopsRestartOrPingPong) {
  struct Case {
    Loop mode;
    int count;
    double at_seconds;
    float expected;
    bool running;
  };
  // Linear 0 → 100 over 1 s.
  const Case cases[] = {
      {Loop::Restart, 3, 1.25, 25, true},           {Loop::Restart, 3, 2.5, 50, true},
      {Loop::Restart, 3, 3.5, 100, false},                                                // the last cycle's end stays
      {Loop::PingPong, 2, 0.5, 50, true},           {Loop::PingPong, 2, 1.25, 75, true},  // on the way back
      {Loop::PingPong, 2, 2.5, 0, false},                                                 // back where it began
      {Loop::PingPong, 3, 3.5, 100, false},         {Loop::PingPong, kInfinite, 10.25, 25, true},
      {Loop::PingPong, kInfinite, 11.25, 75, true}, {Loop::Restart, 0, 1.5, 100, false},  // 0 counts as one cycle
  };
  for (const Case& c : cases) {
    Harness h;
    auto& rect = make_rect(h);
    auto handle = tween::move_anchored(rect, {100, 0}, 1).ease(Ease::Linear).loops(c.count, c.mode);
    h.step(frames(c.at_seconds));
    const char* mode = c.mode == Loop::Restart ? "restart" : "ping-pong";
    // One frame moves the box by about 0.83, so a margin of 0.5 also catches a tween that is a
    // single frame early or late.
    EXPECT_NEAR(rect.anchored_position.x, c.expected, 0.5f) << mode << " x" << c.count << " at " << c.at_seconds;
    EXPECT_EQ(handle.running(), c.running) << mode << " x" << c.count << " at " << c.at_seconds;
  }
}

TEST(Tween, OnCompleteRunsOnceAndMayStartTheNextTween) {
  Harness h;
  auto& card = make_rect(h, "Card");
  int turned = 0, back = 0;
  // A card flip: edge on, then (the face changed) back to flat.
  tween::rotate(card, {0, -90, 0}, 0.2f).on_complete([&] {
    ++turned;
    tween::rotate(card, {0, 0, 0}, 0.2f).on_complete([&] { ++back; });
  });
  h.step(frames(0.2));
  EXPECT_EQ(turned, 1) << "the first half completes at 0.2 s";
  // The second tween already exists at this point but has not moved the card: it makes its first
  // move on a later pass.
  EXPECT_FLOAT_EQ(card.rotation.y, -90) << "edge on when the first half completes";
  h.step(frames(0.1));
  EXPECT_LT(card.rotation.y, 0) << "the chained tween turns back";
  EXPECT_GT(card.rotation.y, -90) << "the chained tween turns back";
  // Brings the second tween to 0.3 s, past its 0.2 s, so its completion is certain to have been
  // reached.
  h.step(frames(0.2));
  EXPECT_EQ(turned, 1) << "on-complete runs once";
  EXPECT_EQ(back, 1) << "the chained tween completes too";
  EXPECT_FLOAT_EQ(card.rotation.y, 0) << "the card lies flat again";
}

// Object A carries two tweens on two different components, which shows that cancelling goes by
// object and not by component.
TEST(Tween, CancelByTargetEndsOnlyThatObjectsTweensWithoutCompleting) {
  Harness h;
  Object& a = h.engine().create("A");
  auto& a_rect = a.add<RectTransform>();
  auto& a_image = a.add<Image>();
  auto& b_rect = make_rect(h, "B");
  int completed = 0;
  auto a_move = tween::move_anchored(a_rect, {0, 100}, 0.5f).on_complete([&] { ++completed; });
  tween::fade(a_image, 0, 0.5f).on_complete([&] { ++completed; });
  // Adds 10 where A's callbacks add 1, so the total also tells who completed: exactly 10 means B
  // once and A not at all.
  tween::move_anchored(b_rect, {0, 100}, 0.5f).on_complete([&] { completed += 10; });
  h.step(frames(0.25));
  const float a_y = a_rect.anchored_position.y;
  const float a_alpha = a_image.color.a;
  tween::cancel(a);
  EXPECT_FALSE(a_move.running()) << "a cancelled tween's handle reads as ended at once";
  // Reaches 0.75 s in all, past the 0.5 s duration, so a tween that had merely paused or carried
  // on would show up.
  h.step(frames(0.5));
  EXPECT_EQ(a_rect.anchored_position.y, a_y) << "a cancelled tween stays where it was";
  EXPECT_EQ(a_image.color.a, a_alpha) << "every tween of the object is cancelled";
  EXPECT_FLOAT_EQ(b_rect.anchored_position.y, 100) << "another object's tween runs on";
  EXPECT_EQ(completed, 10) << "only the uncancelled tween completes";
}

// An empty component that serves as the owner of value tweens, which report to a callback and
// drive no field.
class Owner : public Component {};

// Covers both a tween that writes a field and one that only calls back. After the object is
// destroyed, rect and owner refer to dead components, so only the handle, the counters and the
// system may be read.
TEST(Tween, EndsSilentlyWithItsTarget) {
  Harness h;
  Object& o = h.engine().create("Doomed");
  auto& rect = o.add<RectTransform>();
  auto& owner = o.add<Owner>();
  int completed = 0, values = 0;
  auto move = tween::move_anchored(rect, {0, 100}, 1).on_complete([&] { ++completed; });
  tween::value(owner, 0, 1, 1, [&](float) { ++values; }).on_complete([&] { ++completed; });
  h.step(frames(0.25));
  const int values_before = values;
  h.engine().destroy(&o);
  // Goes well beyond the 1 s duration, so a tween that had survived would have completed by now
  // and raised the counter.
  h.step(frames(1.5));
  EXPECT_FALSE(move.running()) << "the handle reads as ended";
  EXPECT_EQ(h.engine().system<TweenSystem>().running_count(), 0u) << "no tween outlives its target";
  EXPECT_EQ(completed, 0) << "a tween whose target is gone never completes";
  // Leaves room for one last call around the destruction; any more would mean the tween still
  // runs.
  EXPECT_LE(values, values_before + 1) << "the value callback stops with its owner";
}

TEST(Tween, ZeroOrNegativeDurationJumpsToTheEndOnTheNextPass) {
  // NaN fails every ordered comparison, so a plain test for "zero or less" would let it through;
  // it has to end up on the same path as 0 and -1.
  const float durations[] = {0.f, -1.f, std::numeric_limits<float>::quiet_NaN()};
  for (float seconds : durations) {
    Harness h;
    auto& rect = make_rect(h);
    int completed = 0;
    // Endless loops must not keep a tween without duration alive: it still completes once, on the
    // first pass.
    tween::move_anchored(rect, {0, 100}, seconds).loops(kInfinite).on_complete([&] { ++completed; });
    EXPECT_EQ(rect.anchored_position.y, 0) << "nothing happens before a pass, duration " << seconds;
    h.step();
    EXPECT_EQ(rect.anchored_position.y, 100) << "end value on the first pass, duration " << seconds;
    EXPECT_EQ(completed, 1) << "completed on the first pass, duration " << seconds;
    h.step(3);
    EXPECT_EQ(completed, 1) << "and only once, duration " << seconds;
  }
}

// Only x is unusable, while y has a valid end value of 0. Both lanes must still keep their 5, so
// the write is withheld as a whole, not lane by lane.
TEST(Tween, NonFiniteEndValueEndsWithoutWriting) {
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
  for (float value : bad) {
    Harness h;
    auto& rect = make_rect(h);
    rect.anchored_position = {5, 5};
    int completed = 0;
    auto handle = tween::move_anchored(rect, {value, 0}, 0.5f).on_complete([&] { ++completed; });
    h.step(frames(1));
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces.
    EXPECT_EQ(rect.anchored_position, (Vec2{5, 5})) << "nothing written towards " << value;
    EXPECT_FALSE(handle.running()) << "the tween towards " << value << " has ended";
    EXPECT_EQ(completed, 0) << "a tween towards " << value << " never completes";
  }
}

TEST(Tween, ShakeStaysWithinItsStrengthAndComesBackToRest) {
  Harness h;
  auto& rect = make_rect(h);
  rect.anchored_position = {10, 20};
  tween::shake_anchored(rect, {30, 0}, 0.5f, 10);
  float widest = 0;
  // Covers 59 of the 60 frames. The last one is stepped separately below, because there the offset
  // must be exactly zero and not just within bounds.
  for (int i = 0; i < frames(0.5) - 1; ++i) {
    h.step();
    const float dx = rect.anchored_position.x - 10;
    widest = std::max(widest, std::abs(dx));
    ASSERT_LE(std::abs(dx), 30.f) << "frame " << i << " shakes beyond the strength";
    ASSERT_EQ(rect.anchored_position.y, 20) << "an axis of strength 0 stays";
  }
  // Without this a shake that never moved the box would pass all the bounds above.
  EXPECT_GT(widest, 5.f) << "the shake must be visible";
  h.step();
  EXPECT_EQ(rect.anchored_position, (Vec2{10, 20})) << "a shake ends where it began";
}

TEST(Tween, TypingRevealsTheTargetOverItsTime) {
  Harness h;
  auto& text = h.engine().create("Banner").add<Text>();
  tween::type_text(text, "round 1", 0.6f).ease(Ease::Linear);
  // Half of seven letters is 3.5, and only whole letters are shown. The linear curve matters:
  // OutQuad would already be at 0.75, which is five letters.
  h.step(frames(0.3));
  EXPECT_EQ(text.text, "rou") << "half the time, three of seven letters";
  h.step(frames(0.3));
  EXPECT_EQ(text.text, "round 1") << "the whole target at the end";
}

TEST(Tween, ValueHandsEachPassAFloatAndMayCancelItself) {
  Harness h;
  Owner& owner = h.engine().create("Owner").add<Owner>();
  std::vector<float> seen;
  tween::value(owner, 10, 20, 0.5f, [&](float v) { seen.push_back(v); }).ease(Ease::Linear);
  // Declared before the tween because the callback cancels through it. The handle is assigned
  // before the first step, so it is filled by the time the callback runs.
  TweenHandle self;
  int calls = 0;
  self = tween::value(owner, 0, 1, 1, [&](float) {
    if (++calls == 3) self.cancel();
  });
  h.step(frames(0.5));
  // Stops the test here if nothing was recorded, since calling back() on an empty vector is
  // undefined.
  ASSERT_FALSE(seen.empty()) << "the callback must run";
  for (size_t i = 1; i < seen.size(); ++i) ASSERT_GT(seen[i], seen[i - 1]) << "values rise, pass " << i;
  EXPECT_FLOAT_EQ(seen.back(), 20) << "the last value is the end value";
  // The tween lasts 1 s and the step makes 60 passes, so without the cancel the count would be far
  // above 3.
  EXPECT_EQ(calls, 3) << "no call after cancelling from inside the callback";
}

TEST(Tween, AStaleHandleNeverReachesTheTweenThatReusedItsRecord) {
  Harness h;
  auto& first = make_rect(h, "First");
  auto& second = make_rect(h, "Second");
  // A duration of 0 makes this tween end on the very next step while its handle stays in the
  // test's hands.
  auto old = tween::move_anchored(first, {0, 10}, 0);
  h.step();  // completes, and its record is free again
  auto fresh = tween::move_anchored(second, {0, 100}, 0.5f);
  old.cancel();
  // Changing settings through the old handle must be as harmless as cancelling. Had the endless
  // loops reached the new tween, it would still be running at the last check on it.
  old.ease(Ease::OutBounce).loops(kInfinite);
  EXPECT_TRUE(fresh.running()) << "cancelling through a stale handle must not reach it";
  h.step(frames(0.5));
  EXPECT_FLOAT_EQ(second.anchored_position.y, 100) << "the new tween ran untouched";
  EXPECT_FALSE(fresh.running()) << "it ended on its own time";
  EXPECT_FALSE(TweenHandle{}.running()) << "an empty handle refers to nothing";
}

}  // namespace
}  // namespace velora::platform
