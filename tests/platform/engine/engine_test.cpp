/*
 * Runs the engine frame by frame through a test harness and checks when component callbacks,
 * sequences, messages, destruction and screen switches take effect. Small components write what
 * happens to them into logs and counters, and the tests compare these after a chosen number of
 * frames or seconds. Much of it concerns delay: destroying an object or loading a screen is a
 * request carried out at the end of a frame, so tests step once more before they look at the
 * result. Sequences are coroutines tied to a component, and several tests check which events end
 * them and which do not.
 */
#include "platform/engine/engine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.hpp"

namespace velora::platform {
namespace {

// Records every callback, sequence step and destroy in one shared log.
struct Log {
  std::vector<std::string> lines;
  void add(std::string s) { lines.push_back(std::move(s)); }
};

class Probe : public Component {
 public:
  Probe(Log& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  Sequence steps() {
    log_.add(tag_ + ":seq-begin");
    // Resumes in the following frame, after that frame's update and before its late_update, as the
    // expected log in the frame order test shows.
    co_await next_frame();
    log_.add(tag_ + ":seq-after-next-frame");
    // The rest of the sequence runs after the draw phase of the same frame.
    co_await end_of_frame();
    log_.add(tag_ + ":seq-end-of-frame");
  }

 protected:
  void start() override {
    log_.add(tag_ + ":start");
    // The sequence runs at once up to its first wait, so its first line is logged inside start,
    // ahead of the first update.
    run(steps());
  }
  void update() override { log_.add(tag_ + ":update"); }
  void fixed_update() override { log_.add(tag_ + ":fixed"); }
  void late_update() override { log_.add(tag_ + ":late"); }
  void on_enable() override { log_.add(tag_ + ":enable"); }
  void on_disable() override { log_.add(tag_ + ":disable"); }
  void on_destroy() override { log_.add(tag_ + ":destroy"); }

 private:
  // A reference to the test's own log. The tests declare the log before the harness, so it is
  // still there when the harness destroys its remaining components and on_destroy writes to it.
  Log& log_;
  std::string tag_;
};

TEST(Engine, FrameOrderOverTwoFramesAndASwitch) {
  Log log;
  HarnessDef def;
  def.screens = [&](ScreenTable& t) {
    t.add("First", [&](Engine& e) { e.create("P").add<Probe>(log, "a"); });
    t.add("Second", [&](Engine& e) { e.create("Q").add<Probe>(log, "b"); });
  };
  Harness h(std::move(def));
  h.engine().clock().set_target_fps(100);  // 0.01 s a frame: a fixed step (0.02) every second frame
  // Each hook logs its phase between the component callbacks, which fixes their relative order;
  // "physics", for instance, comes after the components' fixed_update.
  h.engine().add_phase_hook(Phase::Input, [&] { log.add("input"); });
  h.engine().add_phase_hook(Phase::FixedStep, [&] { log.add("physics"); });
  h.engine().add_phase_hook(Phase::Tweens, [&] { log.add("tweens"); });
  h.engine().add_phase_hook(Phase::Draw, [&] { log.add("draw"); });
  h.start("First");
  h.step();  // frame 1: no fixed step yet
  // This only asks for the switch. The current screen gets one more whole frame, and the new one
  // is built once that frame has ended.
  h.engine().load_screen("Second");
  h.step();  // frame 2: fixed step, then the switch at its end
  // The new component has been enabled but not started, because start waits for the next frame.
  const std::vector<std::string> expected = {"a:enable",
                                             // frame 1
                                             "input", "a:start", "a:seq-begin", "a:update", "a:late", "tweens", "draw",
                                             // frame 2
                                             "input", "a:fixed", "physics", "a:update", "a:seq-after-next-frame",
                                             "a:late", "tweens", "draw", "a:seq-end-of-frame",
                                             // the switch at the end of frame 2
                                             "a:disable", "a:destroy", "b:enable"};
  EXPECT_EQ(log.lines, expected);
  EXPECT_EQ(h.engine().screen_name(), "Second");
  EXPECT_EQ(h.find("P"), nullptr);
}

TEST(Engine, DestroyIsDeferredAndReachesChildren) {
  Log log;
  Harness h;
  Object& parent = h.engine().create("Parent");
  Object& child = h.engine().create("Child", &parent);
  child.add<Probe>(log, "c");
  // These refs empty themselves when their object is gone, which lets the test watch the
  // destruction without touching freed memory.
  Ref<Object> parent_ref = &parent, child_ref = &child;
  h.step();
  // Marks the whole branch: lookups skip the child from now on, although its ref holds until the
  // next step ends.
  h.engine().destroy(parent_ref);
  EXPECT_TRUE(child_ref) << "still there until the end of the frame";
  EXPECT_EQ(h.find("Child"), nullptr) << "but no longer found";
  h.step();
  EXPECT_FALSE(parent_ref);
  EXPECT_FALSE(child_ref);
  EXPECT_EQ(log.lines.back(), "c:destroy");
  h.engine().destroy(parent_ref);  // an empty ref is ignored
  h.step();
}

class SelfDestroyer : public Component {
 public:
  explicit SelfDestroyer(int& after) : after_(after) {}
  Sequence body() {
    co_await wait(0.1);
    // The engine only marks the object here. Freeing it on the spot would destroy the coroutine
    // frame and the component while this very code is running in them.
    engine().destroy(&object());
    ++after_;  // the rest of this step still runs
    co_await wait(0.1);
    after_ += 100;  // never
  }

 protected:
  void start() override { run(body()); }
  void update() override {
    if (object().destroying()) ++updates_after_destroy;
  }

 public:
  int updates_after_destroy = 0;

 private:
  int& after_;
};

TEST(Engine, ComponentDestroyingItsObjectInsideItsSequence) {
  int after = 0;
  Harness h;
  Object& o = h.engine().create("Self");
  o.add<SelfDestroyer>(after);
  Ref<Object> ref = &o;
  h.step_seconds(1.0);
  EXPECT_FALSE(ref);
  // If the second wait had resumed, the counter would read 101.
  EXPECT_EQ(after, 1) << "the step that destroyed finishes; nothing runs after destroy";
  EXPECT_EQ(h.engine().sequences().live_count(), 0u);
}

class Waiter : public Component {
 public:
  Sequence body(double seconds) {
    co_await wait(seconds);
    ++fired;
  }
  int fired = 0;
};

TEST(Engine, SequenceOfADestroyedComponentNeverResumes) {
  Harness h;
  Object& o = h.engine().create("W");
  Waiter& w = o.add<Waiter>();
  int* fired = &w.fired;
  w.run(w.body(0.5));
  h.step_seconds(0.2);
  // Only the component is destroyed. Its object stays, so the test can ask it for the component
  // and get null.
  h.engine().destroy(w);
  h.step();
  EXPECT_EQ(o.get<Waiter>(), nullptr);
  // Goes well past the 0.5 s at which the wait would have ended. A sequence resumed then would add
  // to a counter in a component that no longer exists.
  h.step_seconds(1.0);
  (void)fired;  // the component is gone; the sequence frame was freed with it
  EXPECT_EQ(h.engine().sequences().live_count(), 0u);
}

TEST(Engine, DeactivatingTheOwnObjectStopsItsSequences) {
  Harness h;
  Object& owner = h.engine().create("Owner");
  Object& other = h.engine().create("Other");
  Waiter& w = owner.add<Waiter>();
  w.run(w.body(0.5));
  other.set_active(false);  // hiding another object never stops it
  h.step_seconds(0.6);
  EXPECT_EQ(w.fired, 1);

  w.run(w.body(0.5));
  // Switched off and on again with no frame between, so the sequence has to be stopped by the call
  // itself; a check made once a frame would see an active object and miss it.
  owner.set_active(false);
  owner.set_active(true);
  h.step_seconds(0.6);
  EXPECT_EQ(w.fired, 1) << "deactivation stopped the second sequence for good";
}

TEST(Engine, WaitsFollowGameTime) {
  Harness h;
  Waiter& w = h.engine().create("W").add<Waiter>();
  h.engine().clock().set_time_scale(0);
  w.run(w.body(0.0));
  h.step();
  EXPECT_EQ(w.fired, 1) << "a wait of 0 resumes on the next frame even when time stands";
  w.run(w.body(0.1));
  h.step_seconds(1.0);
  EXPECT_EQ(w.fired, 1) << "time scale 0 holds a game-time wait";
  // At half speed 0.19 s of real time is 0.095 s of game time, just short of the wait of 0.1; the
  // next 0.02 s bring it to 0.105 and the wait ends.
  h.engine().clock().set_time_scale(0.5);
  h.step_seconds(0.19);
  EXPECT_EQ(w.fired, 1);
  h.step_seconds(0.02);
  EXPECT_EQ(w.fired, 2);
}

class Parent : public Component {
 public:
  Sequence child() {
    log.push_back("child-begin");
    co_await wait(0.2);
    log.push_back("child-end");
  }
  Sequence parent() {
    // The child runs inside the parent's wait and starts immediately, so "child-begin" is logged
    // before run returns. The parent goes on when the child finishes.
    co_await child();
    log.push_back("parent-after-child");
    // The condition is tested again as frames pass, so setting `go` from outside is enough and
    // nothing has to wake the sequence.
    co_await until([this] { return go; });
    log.push_back("parent-go");
  }
  std::vector<std::string> log;
  bool go = false;
};

TEST(Engine, SequencesAwaitChildrenAndPredicates) {
  Harness h;
  Parent& p = h.engine().create("P").add<Parent>();
  p.run(p.parent());
  EXPECT_EQ(p.log, std::vector<std::string>{"child-begin"}) << "runs at once up to its first wait";
  h.step_seconds(0.3);
  EXPECT_EQ(p.log.back(), "parent-after-child");
  p.go = true;
  h.step();
  EXPECT_EQ(p.log.back(), "parent-go");
}

class Receiver : public Component {
 public:
  // Handlers are registered by name, and the parameter of each lambda decides which argument it
  // accepts.
  Receiver() {
    on("onTimeUp", [this] { ++time_up; });
    on("UserAnswer", [this](int n) { answer = n; });
    on("Named", [this](std::string s) { name = s; });
    on("Scale", [this](float f) { scale = f; });
  }
  int time_up = 0, answer = -1;
  std::string name;
  float scale = 0;
};

TEST(Engine, MessagesReachEveryComponentWithTheHandler) {
  Harness h;
  Object& o = h.engine().create("Game");
  Receiver& a = o.add<Receiver>();
  Receiver& b = o.add<Receiver>();
  // The result is the number of handlers reached, here one on each of the two components.
  EXPECT_EQ(h.engine().send(&o, "onTimeUp"), 2);
  EXPECT_EQ(a.time_up + b.time_up, 2);
  h.engine().send(&o, "UserAnswer", 3);
  h.engine().send(&o, "Named", std::string("Juno"));
  h.engine().send(&o, "Scale", 2);  // an int reaches a float handler
  EXPECT_EQ(a.answer, 3);
  EXPECT_EQ(a.name, "Juno");
  EXPECT_FLOAT_EQ(a.scale, 2.f);
  // A string cannot become the int this handler takes, so the handler is not called and the
  // earlier answer stays.
  h.engine().send(&o, "UserAnswer", std::string("x"));  // mismatch: skipped, logged
  EXPECT_EQ(a.answer, 3);
  EXPECT_EQ(h.engine().send_optional(&o, "NobodyHasThis"), 0);

  o.set_active(false);
  EXPECT_EQ(h.engine().send(&o, "onTimeUp"), 0) << "inactive objects receive nothing";
  o.set_active(true);
  Ref<Object> ref = &o;
  // The object is only marked at this point and the ref still holds, yet messages are refused
  // already. After the step the ref is empty, and sending to it must give 0 as well.
  h.engine().destroy(ref);
  EXPECT_EQ(h.engine().send(ref, "onTimeUp"), 0) << "nor do destroyed ones";
  h.step();
  EXPECT_EQ(h.engine().send(ref, "onTimeUp"), 0);
}

TEST(Engine, KeptObjectsSurviveScreenSwitches) {
  HarnessDef def;
  def.screens = [](ScreenTable& t) {
    t.add("Home", [](Engine& e) {
      e.create("HomeCanvas");
      // The builder runs each time Home is loaded, and a kept object is still there on the second
      // visit. Without this test every return to Home would add another one.
      if (!e.find("Adnetworks")) {
        Object& ads = e.create("Adnetworks");
        e.create("Child", &ads);
        // Keeping the parent keeps what is under it, so Child needs no call of its own.
        e.keep_across_screens(ads);
      }
    });
    t.add("GM0", [](Engine& e) { e.create("GameCanvas"); });
  };
  Harness h(std::move(def));
  h.start("Home");
  Ref<Object> ads = h.find("Adnetworks");
  h.engine().load_screen("GM0");
  h.step();
  EXPECT_EQ(h.find("HomeCanvas"), nullptr);
  ASSERT_TRUE(ads);
  EXPECT_EQ(h.find("Adnetworks"), ads.get());
  EXPECT_NE(h.find("Child"), nullptr);
  // Screens can also be chosen by index, in the order they were added: 0 is Home.
  h.engine().load_screen(0);
  h.step();
  EXPECT_EQ(h.engine().screen_index(), 0);
  int count = 0;
  // Counts by visiting every object, because find stops at one match and would not reveal a
  // duplicate.
  h.engine().visit([&](Object& o) { count += o.name() == "Adnetworks"; });
  EXPECT_EQ(count, 1) << "the hub finds the kept object and makes no second one";
  h.engine().load_screen("NoSuchScreen");  // logged, ignored
  h.step();
  EXPECT_EQ(h.engine().screen_name(), "Home");
}

TEST(Engine, FindByNameAndPath) {
  Harness h;
  Engine& e = h.engine();
  Object& alert = e.create("Alert");
  Object& buttons = e.create("Buttons", &alert);
  Object& retry = e.create("Try again", &buttons);
  Object& other = e.create("MyAlert");
  e.create("Try again", &other);
  alert.set_active(false);
  EXPECT_EQ(e.find("Try again"), &retry) << "hierarchy order, inactive included";
  EXPECT_EQ(e.find_all_by_path("Alert/Buttons/Try again").size(), 1u);
  // A path matches from its last name upwards, so a single name finds both objects, while the full
  // path above finds just the one below Alert.
  EXPECT_EQ(e.find_all_by_path("Try again").size(), 2u);
  // Neither object fits: one has Buttons directly above it, and the other's parent is MyAlert,
  // which merely ends in "Alert".
  EXPECT_TRUE(e.find_all_by_path("Alert/Try again").empty()) << "names match whole, in order";
  EXPECT_EQ(retry.path(), "Alert/Buttons/Try again");
  // The path is relative to the object searched from, so its own name is left out, and inactive
  // objects are found here too.
  EXPECT_EQ(alert.find_child("Buttons/Try again"), &retry);
  // Its own flag was not touched; the inactive Alert two levels up is what makes it inactive.
  EXPECT_FALSE(retry.active_in_hierarchy());
}

TEST(Engine, ActiveStateDrivesEnableAndUpdates) {
  Log log;
  Harness h;
  Object& parent = h.engine().create("Parent");
  Object& child = h.engine().create("Child", &parent);
  parent.set_active(false);
  child.add<Probe>(log, "p");
  h.step();
  EXPECT_TRUE(log.lines.empty()) << "no enable, start or update while the parent is inactive";
  parent.set_active(true);
  h.step();
  EXPECT_EQ(log.lines[0], "p:enable");
  EXPECT_EQ(log.lines[1], "p:start");
  log.lines.clear();
  // By now the sequence is waiting for its next frame. Disabling the component ends its updates
  // but leaves that wait alone, unlike deactivating the object, which stops its sequences.
  child.get<Probe>()->set_enabled(false);
  h.step();
  const std::vector<std::string> expected = {"p:disable", "p:seq-after-next-frame", "p:seq-end-of-frame"};
  EXPECT_EQ(log.lines, expected) << "a disabled component stops updating; its sequences go on";
}

TEST(Engine, FixedStepsAreCappedAfterAStall) {
  Harness h;
  int steps = 0;
  h.engine().add_phase_hook(Phase::FixedStep, [&] { ++steps; });
  h.engine().step_frame(5.0);  // a 5 s stall counts as the 0.1 s cap
  // 0.1 s in fixed steps of 0.02 s makes 5; the full 5 s would have made 250.
  EXPECT_EQ(steps, 5);
  EXPECT_FLOAT_EQ(h.engine().clock().delta(), 0.1f);
}

TEST(Engine, CurrentWithNoEngineAbortsWithAMessage) {
  // The threadsafe style runs the test again in a fresh process, so threads left in this one
  // cannot disturb the expected abort.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  { Harness h; }  // an engine that has ended leaves none current
  ASSERT_FALSE(Engine::has_current());
  EXPECT_DEATH(Engine::current(), "no engine is running");
}

}  // namespace
}  // namespace velora::platform
