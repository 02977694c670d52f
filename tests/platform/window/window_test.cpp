/*
 * Checks that a Window turns raw desktop events into what the game reads from Input, Focus, the
 * settings and the engine. A scripted desktop stands in for the real one: a test queues a
 * callback, pump_events lets the desktop replay it, and one engine step follows before the result
 * is read. Each case builds a new engine and window, so no key, setting or quit request carries
 * over to the next.
 */
#include "platform/window/window.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/focus/focus.hpp"
#include "platform/input/input.hpp"
#include "platform/render/renderer.hpp"
#include "support/harness.hpp"

namespace velora::platform {
namespace {

// A desktop window that replays the events a test queues, and keeps what the
// window asks of it.
class ScriptedDesktop : public DesktopWindow {
 public:
  // Each entry calls one or more methods of DesktopEvents, just as a real desktop would report
  // them.
  std::vector<std::function<void(DesktopEvents&)>> queued;
  // Stands for the real window state: set_fullscreen writes it and fullscreen reads it back, so a
  // toggle has something true to start from.
  bool full = false;

  Status open(const DesktopWindowDef&) override { return Status::success(); }
  void attach(Renderer&) override {}
  void detach(Renderer&) override {}
  bool is_open() const override { return true; }
  std::vector<PixelRect> usable_displays() const override { return {{0, 0, 1920, 1080}}; }
  std::optional<PixelRect> usable_display() const override { return PixelRect{0, 0, 1920, 1080}; }
  // The same size as the offscreen frame the test opens, with an offset of 100 that must not leak
  // into pointer positions.
  PixelRect inside() const override { return {100, 100, 540, 960}; }
  std::optional<WindowBorders> borders() const override { return std::nullopt; }
  void place_inside(PixelRect) override {}
  bool fullscreen() const override { return full; }
  void set_fullscreen(bool on) override { full = on; }
  bool maximized() const override { return false; }
  bool minimized() const override { return false; }
  void pump(DesktopEvents& events) override {
    // An event must not queue another one from here, since growing the vector would invalidate
    // this loop.
    for (auto& event : queued) event(events);
    // Clearing makes each event arrive once, however often the window pumps.
    queued.clear();
  }
};

// What each event from the desktop becomes: a key, a pointer, a pad, text,
// fullscreen, focus or the end of the run, as the window's pump hands it on.
TEST(Window, TheDesktopsEventsBecomeTheGamesInput) {
  using Touch = DesktopEvents::Touch;
  struct Case {
    const char* what;
    std::function<void(DesktopEvents&)> event;
    // Judged after the step, with the harness for the game's side and the desktop for what the
    // window asked of it.
    std::function<bool(Harness&, const ScriptedDesktop&)> holds;
  };
  const auto key_pressed = [](Key k) {
    // The key is captured by value because this predicate outlives the call that made it.
    return [k](Harness& h, const ScriptedDesktop&) { return h.engine().system<Input>().key_pressed_this_frame(k); };
  };
  const Case cases[] = {
      {"a letter is that key", [](DesktopEvents& e) { e.key_down(Key::Q, false, 1.0); }, key_pressed(Key::Q)},
      {"Shift+Tab goes back as Up does", [](DesktopEvents& e) { e.key_down(Key::Tab, true, 1.0); },
       key_pressed(Key::Up)},
      {"F11 toggles fullscreen, and is no key for the game", [](DesktopEvents& e) { e.key_down(Key::F11, false, 1.0); },
       [](Harness& h, const ScriptedDesktop& d) {
         // The toggle must reach both the desktop and the stored setting, and leave no key press
         // behind.
         return d.full && h.services().settings().fullscreen && h.engine().system<Input>().key_presses().empty();
       }},
      {"a press lands on the canvas",
       [](DesktopEvents& e) {
         e.pointer(Touch::Down, 0, {270, 480}, 1.0);  // the centre of the 540×960 frame
       },
       [](Harness& h, const ScriptedDesktop&) {
         const Input& in = h.engine().system<Input>();
         // The frame's centre, 270 by 480, lands on 540 by 960, so the canvas has twice the
         // frame's resolution; the margin of 2 absorbs rounding.
         return in.pressed_this_frame() && (in.position() - Vec2{540, 960}).length() < 2;
       }},
      {"typed text", [](DesktopEvents& e) { e.text("é"); },
       [](Harness& h, const ScriptedDesktop&) { return h.engine().system<Input>().text_this_frame() == "é"; }},
      {"a controller's button, with its player", [](DesktopEvents& e) { e.pad_down(1, PadButton::Y, 1.0); },
       [](Harness& h, const ScriptedDesktop&) {
         const auto& pads = h.engine().system<Input>().pad_presses();
         return pads.size() == 1 && pads[0].player == 1 && pads[0].button == PadButton::Y;
       }},
      {"losing the focus tells Focus", [](DesktopEvents& e) { e.focus_lost(); },
       [](Harness& h, const ScriptedDesktop&) { return !h.engine().system<Focus>().has_focus(); }},
      {"closing ends the run", [](DesktopEvents& e) { e.closed(); },
       [](Harness& h, const ScriptedDesktop&) { return h.engine().quit_requested(); }},
  };
  for (const Case& c : cases) {
    Harness h;
    ASSERT_TRUE(h.engine().system<Renderer>().open_offscreen(540, 960).ok());
    auto scripted = std::make_unique<ScriptedDesktop>();
    // The reference is taken before ownership moves to the window, and stays valid as long as the
    // window keeps the desktop.
    ScriptedDesktop& desktop = *scripted;
    // Declared after the harness, so it is destroyed first, while the engine it refers to still
    // exists.
    Window window(h.engine(), std::move(scripted));
    ASSERT_TRUE(window.open({}).ok());
    // Queued only after open, so the pump below is the one that delivers it.
    desktop.queued.push_back(c.event);
    window.pump_events();
    h.step();
    EXPECT_TRUE(c.holds(h, desktop)) << c.what;
  }
}

}  // namespace
}  // namespace velora::platform
