/*
 * Opens an SDL window with its renderer, answers questions about its placement and turns SDL's
 * event queue into calls on a DesktopEvents. open() has to succeed before attach() lends the
 * renderer and window to a Renderer; both stay owned here. From then on pump() drains the queue
 * through translate(), which passes window, pointer and controller events to helpers. Those share
 * two tables kept from one pump to the next: the fingers now down and the controllers by player
 * seat.
 */
#include "platform/render/sdl_window.hpp"

#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <map>
#include <string>

#include "platform/backend/sdl_keys.hpp"
#include "platform/render/renderer.hpp"

namespace velora::platform {
namespace {

class SdlWindow : public DesktopWindow {
 public:
  // The renderer goes before the window, since it draws into it.
  ~SdlWindow() override {
    for (SDL_GameController* c : controllers_) {
      if (c) SDL_GameControllerClose(c);
    }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
  }

  Status open(const DesktopWindowDef& def) override {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (def.maximized) flags |= SDL_WINDOW_MAXIMIZED;
    // SDL_WINDOWPOS_CENTERED is a marker SDL works out itself, so def.inside's x and y count only
    // when the window is not centred.
    const int x = def.centred ? SDL_WINDOWPOS_CENTERED : def.inside.x;
    const int y = def.centred ? SDL_WINDOWPOS_CENTERED : def.inside.y;
    window_ = SDL_CreateWindow("Velora", x, y, def.inside.w, def.inside.h, flags);
    if (!window_) return Error{std::string("cannot open a window: ") + SDL_GetError()};
    SDL_SetWindowMinimumSize(window_, def.min_width, def.min_height);
    const Uint32 rflags = SDL_RENDERER_ACCELERATED | (def.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    // The software renderer is the fallback where no accelerated one can be made; it is not asked
    // for vsync, so presenting may not pace the frames.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return Error{std::string("cannot create a renderer: ") + SDL_GetError()};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return Status::success();
  }

  void attach(Renderer& renderer) override { renderer.attach_window(renderer_, window_); }
  // Belongs before this window's destruction, which frees the two objects attach() handed over.
  void detach(Renderer& renderer) override { renderer.attach_window(nullptr, nullptr); }
  bool is_open() const override { return window_ != nullptr; }

  std::vector<PixelRect> usable_displays() const override {
    std::vector<PixelRect> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_Rect r;
      // A display whose bounds cannot be read is skipped, so a place in the list need not be SDL's
      // display index.
      if (SDL_GetDisplayUsableBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
    }
    return displays;
  }

  std::optional<PixelRect> usable_display() const override {
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : -1;
    SDL_Rect usable;
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return std::nullopt;
    return PixelRect{usable.x, usable.y, usable.w, usable.h};
  }

  PixelRect inside() const override {
    PixelRect r;
    if (!window_) return r;
    SDL_GetWindowPosition(window_, &r.x, &r.y);
    SDL_GetWindowSize(window_, &r.w, &r.h);
    return r;
  }

  std::optional<WindowBorders> borders() const override {
    WindowBorders b;
    if (!window_ || SDL_GetWindowBordersSize(window_, &b.top, &b.left, &b.bottom, &b.right) != 0) return std::nullopt;
    return b;
  }

  void place_inside(PixelRect inside) override {
    if (!window_) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // An unchanged size is not set again; the position is set in either case.
    if (w != inside.w || h != inside.h) SDL_SetWindowSize(window_, inside.w, inside.h);
    SDL_SetWindowPosition(window_, inside.x, inside.y);
  }

  bool fullscreen() const override { return has(SDL_WINDOW_FULLSCREEN_DESKTOP); }
  void set_fullscreen(bool on) override {
    if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
  bool maximized() const override { return has(SDL_WINDOW_MAXIMIZED); }
  // A hidden window counts as minimized, as neither can be seen.
  bool minimized() const override { return has(SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN); }

  void pump(DesktopEvents& events) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) translate(e, events);
  }

 private:
  // True when at least one of the given bits is set, not only when they all are; minimized()
  // relies on this.
  bool has(Uint32 flags) const { return window_ && (SDL_GetWindowFlags(window_) & flags) != 0; }

  void translate(const SDL_Event& e, DesktopEvents& events) {
    using Touch = DesktopEvents::Touch;
    switch (e.type) {
      case SDL_QUIT:
        events.closed();
        break;
      case SDL_WINDOWEVENT:
        on_window_event(e.window, events);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // An added device is named by its index, a removed one by its instance id, so the two
        // handlers take different numbers. SDL also reports controllers already connected at
        // startup as added, which is why nothing scans for them.
        plug_controller(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        unplug_controller(e.cdevice.which);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        // player_of() gives -1 for a controller without a seat, whose buttons are ignored.
        if (const auto button = pad_button_from_sdl(e.cbutton.button); button && player_of(e.cbutton.which) >= 0) {
          const int player = player_of(e.cbutton.which);
          if (e.type == SDL_CONTROLLERBUTTONDOWN) {
            events.pad_down(player, *button, e.cbutton.timestamp / 1000.0);
          } else {
            events.pad_up(player, *button);
          }
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // SDL also reports touches as a made-up mouse. Without this test a finger would arrive
        // twice, as pointer 0 and under its own slot.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        pointer(events, e.type == SDL_MOUSEBUTTONDOWN ? Touch::Down : Touch::Up, 0, static_cast<float>(e.button.x),
                static_cast<float>(e.button.y), e.button.timestamp);
        break;
      case SDL_MOUSEMOTION:
        // Movement counts only while the left button is held, so hovering is not reported.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
        pointer(events, Touch::Move, 0, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                e.motion.timestamp);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int ww = 1, wh = 1;
        // Finger positions run from 0 to 1 across the window. They are scaled to window points
        // first because pointer() expects those: x 0.25 in a window 800 wide becomes 200.
        SDL_GetWindowSize(window_, &ww, &wh);
        const Touch phase = e.type == SDL_FINGERDOWN ? Touch::Down : e.type == SDL_FINGERUP ? Touch::Up : Touch::Move;
        pointer(events, phase, finger_slot(e.tfinger.fingerId), e.tfinger.x * ww, e.tfinger.y * wh,
                e.tfinger.timestamp);
        // Released only after finger_slot() was asked for the Up event; erased earlier, the finger
        // would be entered again and its slot stay taken.
        if (phase == Touch::Up) fingers_.erase(e.tfinger.fingerId);
        break;
      }
      case SDL_KEYDOWN:
        // A held key gives one key_down; typed characters come separately through SDL_TEXTINPUT.
        if (e.key.repeat) break;
        events.key_down(key_from_sdl(e.key.keysym.sym), (e.key.keysym.mod & KMOD_SHIFT) != 0, e.key.timestamp / 1000.0);
        break;
      case SDL_KEYUP:
        events.key_up(key_from_sdl(e.key.keysym.sym));
        break;
      case SDL_TEXTINPUT:
        events.text(e.text.text);
        break;
      default:
        break;
    }
  }

  static void on_window_event(const SDL_WindowEvent& e, DesktopEvents& events) {
    switch (e.event) {
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_MOVED:
      // SIZE_CHANGED follows resizes by the user and by the program alike. placed() carries no
      // numbers; inside() has the current ones.
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        events.placed();
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
      // Minimizing can bring both events, so focus_lost() may be called twice in a row, and
      // focus_gained() likewise on the way back.
      case SDL_WINDOWEVENT_MINIMIZED:
        events.focus_lost();
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
      case SDL_WINDOWEVENT_RESTORED:
        events.focus_gained();
        break;
      default:
        break;
    }
  }

  // Pointers are read in renderer pixels, which differ from window points on HiDPI screens.
  void pointer(DesktopEvents& events, DesktopEvents::Touch phase, int id, float wx, float wy, uint32_t timestamp_ms) {
    // With a window 800 points wide and 1600 pixels of output, x 200 becomes 400. Starting from 1
    // keeps the division defined if a query leaves its values untouched.
    int ww = 1, wh = 1, rw = 1, rh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &rw, &rh);
    events.pointer(phase, id, {wx * rw / ww, wy * rh / wh}, timestamp_ms / 1000.0);
  }

  // Gives a finger the lowest free number from 1 up and keeps it until the finger lifts; 0 is the
  // mouse. With slots 1 and 3 taken, a new finger gets 2.
  int finger_slot(SDL_FingerID finger) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    int slot = 1;
    for (bool taken = true; taken; ++slot) {
      taken = false;
      for (auto& [f, s] : fingers_) taken |= s == slot;
      if (!taken) break;
    }
    fingers_[finger] = slot;
    return slot;
  }

  // Each controller takes the first free player seat.
  void plug_controller(int device_index) {
    SDL_GameController* c = SDL_GameControllerOpen(device_index);
    if (!c) {
      spdlog::warn("cannot open game controller {}: {}", device_index, SDL_GetError());
      return;
    }
    // The first free seat: a controller plugged back in takes its player's place again.
    auto seat = std::find(controllers_.begin(), controllers_.end(), nullptr);
    // insert() may move the vector's storage, so seat must take the iterator it returns.
    if (seat == controllers_.end()) seat = controllers_.insert(controllers_.end(), nullptr);
    *seat = c;
    spdlog::info("game controller \"{}\" is player {}", SDL_GameControllerName(c), seat - controllers_.begin() + 1);
  }

  void unplug_controller(SDL_JoystickID instance) {
    const int player = player_of(instance);
    if (player < 0) return;
    SDL_GameControllerClose(controllers_[static_cast<size_t>(player)]);
    // The seat is emptied, not erased, so the players after it keep their numbers.
    controllers_[static_cast<size_t>(player)] = nullptr;
    spdlog::info("game controller of player {} unplugged", player + 1);
  }

  // Players count from 0 here and in the events, from 1 in the log.
  int player_of(SDL_JoystickID instance) const {
    for (size_t i = 0; i < controllers_.size(); ++i) {
      SDL_GameController* c = controllers_[i];
      if (c && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == instance) return static_cast<int>(i);
    }
    return -1;
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  // Fingers now down and their slots.
  std::map<SDL_FingerID, int> fingers_;
  std::vector<SDL_GameController*> controllers_;  // by player; nullptr: a free seat
};

}  // namespace

std::unique_ptr<DesktopWindow> sdl_desktop_window() { return std::make_unique<SdlWindow>(); }

}  // namespace velora::platform
