// Game controllers through SDL's own virtual controllers: plugged in while
// the program runs, each takes a player seat, and its buttons reach Input.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/input/input.hpp"
#include "platform/window/window.hpp"
#include "support/harness.hpp"

namespace velora::platform {
namespace {

// A virtual controller attached for the length of a test.
class VirtualController {
 public:
  // The button count covers SDL's whole controller enum, so press() can pass an
  // SDL_GameControllerButton straight through as the button index. If attaching or opening fails,
  // joystick_ stays null and ok() reports it.
  VirtualController() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    device_ = SDL_JoystickAttachVirtualEx(&desc);
    if (device_ >= 0) joystick_ = SDL_JoystickOpen(device_);
  }
  ~VirtualController() { unplug(); }
  bool ok() const { return joystick_ != nullptr; }
  // SDL_JoystickUpdate makes SDL notice the pressed state and queue its event. Without it the
  // release set right after would overwrite the press before SDL had looked. The release itself is
  // noticed at a later update.
  void press(SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(joystick_, button, SDL_PRESSED);
    SDL_JoystickUpdate();
    SDL_JoystickSetVirtualButton(joystick_, button, SDL_RELEASED);
  }
  // May be called twice: the null joystick_ makes the destructor's call do nothing after an
  // explicit unplug.
  void unplug() {
    if (!joystick_) return;
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    SDL_JoystickDetachVirtual(device_);
  }

 private:
  int device_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

// Order matters: the pump moves SDL's events into the engine, the step runs a frame on them, and
// then the presses of that frame are read.
std::vector<PadPress> presses_after_pump(Harness& h) {
  h.engine().system<Window>().pump_events();
  h.step();
  return h.engine().system<Input>().pad_presses();
}

TEST(Controllers, PluggedInWhileRunningEachTakesAPlayerSeat) {
  // SDL is started before the inner scope and quit after it, so the controllers and the harness
  // are gone by the time the subsystems close.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
  {
    Harness h;
    h.engine().system<Window>();  // a window's event pump, without opening a window
    VirtualController first;
    ASSERT_TRUE(first.ok()) << SDL_GetError();
    presses_after_pump(h);  // the device-added event: seat 0
    VirtualController second;
    ASSERT_TRUE(second.ok()) << SDL_GetError();
    presses_after_pump(h);  // seat 1

    second.press(SDL_CONTROLLER_BUTTON_X);
    auto presses = presses_after_pump(h);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].player, 1) << "the second controller plugged in is player 2";
    EXPECT_EQ(presses[0].button, PadButton::X);

    first.press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    presses = presses_after_pump(h);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].player, 0);
    EXPECT_EQ(presses[0].button, PadButton::Left);

    first.unplug();
    // The removal must be pumped before the next controller is attached, so that seat 0 is free
    // when the newcomer is seated. The second controller still holds seat 1.
    presses_after_pump(h);
    VirtualController again;
    ASSERT_TRUE(again.ok()) << SDL_GetError();
    presses_after_pump(h);
    again.press(SDL_CONTROLLER_BUTTON_A);
    presses = presses_after_pump(h);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].player, 0) << "a controller plugged in again takes the free seat";
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace velora::platform
