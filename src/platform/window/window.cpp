#include "platform/window/window.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/backend/sdl_keys.hpp"
#include "platform/focus/focus.hpp"
#include "platform/input/input.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/data_folder.hpp"
#include "platform/services/services.hpp"
#include "platform/window/window_place.hpp"

namespace velora::platform {
namespace {
enum PointerKind { kDown, kMove, kUp };
}

Window::~Window() {
  for (SDL_GameController* c : controllers_) {
    if (c) SDL_GameControllerClose(c);
  }
  if (Renderer* r = engine_.find_system<Renderer>()) r->attach_window(nullptr, nullptr);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

Status Window::open(const WindowDef& def) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (def.maximized) flags |= SDL_WINDOW_MAXIMIZED;
  std::vector<PixelRect> displays;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
  }
  // An unknown place is centred on the first display, at a readable size.
  const PixelRect asked{def.has_position ? def.x : 0, def.has_position ? def.y : 0, def.width, def.height};
  PixelRect place = place_on_displays(asked, displays);
  if (!def.has_position) place.x = place.y = SDL_WINDOWPOS_CENTERED;
  window_ = SDL_CreateWindow("Velora", place.x, place.y, place.w, place.h, flags);
  if (!window_) return Error{std::string("cannot open a window: ") + SDL_GetError()};
  SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
  windowed_ = {place.x, place.y, place.w, place.h};
  windowed_known_ = def.has_position;
  frame_checks_left_ = 4;
  Uint32 rflags = SDL_RENDERER_ACCELERATED | (def.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  renderer_ = SDL_CreateRenderer(window_, -1, rflags);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) return Error{std::string("cannot create a renderer: ") + SDL_GetError()};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  engine_.system<Renderer>().attach_window(renderer_, window_);
  return {};
}

void Window::toggle_fullscreen() {
  if (!window_) return;
  const bool on = !is_fullscreen();
  set_fullscreen(on);
  change_player_choices(engine_, [on](Settings& s) { s.fullscreen = on; });
}

bool Window::is_fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool Window::is_minimized() const {
  return window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void Window::set_fullscreen(bool on) {
  if (!window_ || on == is_fullscreen()) return;
  note_windowed_place();
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::note_windowed_place() {
  if (!window_ || (SDL_GetWindowFlags(window_) &
                   (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))) {
    return;
  }
  int x = 0, y = 0, top = 0, left = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  // Zero without a window manager, or one that does not say.
  if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) != 0) top = left = 0;
  windowed_ = {x - left, y - top, 0, 0};
  SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  windowed_known_ = true;
}

void Window::keep_frame_on_display() {
  if (!window_ || frame_checks_left_ <= 0) return;
  if (SDL_GetWindowFlags(window_) &
      (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) {
    return;
  }
  --frame_checks_left_;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  const int display = SDL_GetWindowDisplayIndex(window_);
  SDL_Rect usable;
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
  const PixelRect frame{x - left, y - top, w + left + right, h + top + bottom};
  const PixelRect placed = place_on_displays(frame, {{usable.x, usable.y, usable.w, usable.h}});
  if (placed == frame) return;
  if (placed.w != frame.w || placed.h != frame.h) {
    SDL_SetWindowSize(window_, placed.w - left - right, placed.h - top - bottom);
  }
  // SDL places the inside; the frame follows it.
  SDL_SetWindowPosition(window_, placed.x + left, placed.y + top);
}

void Window::remember_place() {
  if (!window_) return;
  note_windowed_place();
  const SDL_Rect place = windowed_;
  const bool known = windowed_known_;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  const bool full = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  const bool maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
  auto saved = engine_.services().change_settings([&](Settings& s) {
    if (known) {
      s.window_x = place.x;
      s.window_y = place.y;
      s.window_width = place.w;
      s.window_height = place.h;
    }
    // Fullscreen over a maximised window leaves it maximised underneath.
    if (!full) s.window_maximized = maximized;
    s.fullscreen = full;
  });
  if (!saved) spdlog::warn("cannot save the window's place: {}", saved.error());
}

void Window::plug_controller(int device_index) {
  SDL_GameController* c = SDL_GameControllerOpen(device_index);
  if (!c) {
    spdlog::warn("cannot open game controller {}: {}", device_index, SDL_GetError());
    return;
  }
  // The first free seat: a controller plugged back in takes its player's place again.
  auto seat = std::find(controllers_.begin(), controllers_.end(), nullptr);
  if (seat == controllers_.end()) seat = controllers_.insert(controllers_.end(), nullptr);
  *seat = c;
  spdlog::info("game controller \"{}\" is player {}", SDL_GameControllerName(c), seat - controllers_.begin() + 1);
}

void Window::unplug_controller(SDL_JoystickID instance) {
  const int player = player_of(instance);
  if (player < 0) return;
  SDL_GameControllerClose(controllers_[static_cast<size_t>(player)]);
  controllers_[static_cast<size_t>(player)] = nullptr;
  spdlog::info("game controller of player {} unplugged", player + 1);
}

int Window::player_of(SDL_JoystickID instance) const {
  for (size_t i = 0; i < controllers_.size(); ++i) {
    SDL_GameController* c = controllers_[i];
    if (c && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == instance) return static_cast<int>(i);
  }
  return -1;
}

void Window::on_window_event(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      keep_frame_on_display();
      note_windowed_place();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
      engine_.system<Focus>().lost();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
      engine_.system<Focus>().gained();
      break;
    default:
      break;
  }
}

int Window::finger_slot(SDL_FingerID finger) {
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

void Window::on_pointer(int id, float wx, float wy, int kind, uint32_t timestamp_ms) {
  // Pointers are read in renderer pixels, which differ from window points on HiDPI screens.
  int ww = 1, wh = 1, rw = 1, rh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &rw, &rh);
  const Vec2 px{wx * rw / ww, wy * rh / wh};
  const Vec2 canvas = engine_.system<Renderer>().viewport().to_canvas(px);
  Input& input = engine_.system<Input>();
  const double t = timestamp_ms / 1000.0;
  if (kind == kDown) input.push_down(id, canvas, t);
  if (kind == kMove) input.push_move(id, canvas, t);
  if (kind == kUp) input.push_up(id, canvas, t);
}

std::filesystem::path Window::next_screenshot_file() {
  const LocalDateTime d = engine_.wall().local_now();
  const std::string stamp = fmt::format("screenshot-{:04}{:02}{:02}-{:02}{:02}{:02}", d.year, d.month, d.day, d.hour,
                                        d.minute, d.second);
  // Presses within one second, and files left by an earlier run, get -2, -3, …;
  // the earlier shot of this second may still be on its way to the disk.
  shots_this_second_ = stamp == last_shot_stamp_ ? shots_this_second_ + 1 : 1;
  last_shot_stamp_ = stamp;
  const auto folder = pictures_folder() / "Velora";
  for (;; ++shots_this_second_) {
    const std::string suffix = shots_this_second_ == 1 ? "" : fmt::format("-{}", shots_this_second_);
    auto file = folder / (stamp + suffix + ".png");
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return file;
  }
}

void Window::pump_events() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        engine_.request_quit(0);
        break;
      case SDL_WINDOWEVENT:
        on_window_event(e.window);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        plug_controller(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        unplug_controller(e.cdevice.which);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (const auto button = pad_button_from_sdl(e.cbutton.button); button && player_of(e.cbutton.which) >= 0) {
          const int player = player_of(e.cbutton.which);
          if (e.type == SDL_CONTROLLERBUTTONDOWN) {
            engine_.system<Input>().push_pad({player, *button, e.cbutton.timestamp / 1000.0});
          } else {
            engine_.system<Input>().push_pad_up(player, *button);
          }
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        on_pointer(0, static_cast<float>(e.button.x), static_cast<float>(e.button.y),
                   e.type == SDL_MOUSEBUTTONDOWN ? kDown : kUp, e.button.timestamp);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
        on_pointer(0, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), kMove, e.motion.timestamp);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        const int slot = finger_slot(e.tfinger.fingerId);
        const int kind = e.type == SDL_FINGERDOWN ? kDown : e.type == SDL_FINGERUP ? kUp : kMove;
        on_pointer(slot, e.tfinger.x * ww, e.tfinger.y * wh, kind, e.tfinger.timestamp);
        if (kind == kUp) fingers_.erase(e.tfinger.fingerId);
        break;
      }
      case SDL_KEYDOWN: {
        if (e.key.repeat) break;
        const Key key = key_from_sdl(e.key.keysym.sym);
        if (key == Key::F11) {
          toggle_fullscreen();
        } else if (key == Key::F12) {
          const auto file = next_screenshot_file();
          // Said from the worker once the file is written; the frame goes on.
          engine_.system<Renderer>().queue_screenshot(file, [file](const Status& s) {
            if (s) {
              spdlog::info("screenshot saved to {}", file.string());
            } else {
              spdlog::error("screenshot failed: {}", s.error());
            }
          });
        } else if (key == Key::Tab && (e.key.keysym.mod & KMOD_SHIFT)) {
          engine_.system<Input>().push_key(Key::Up);  // Shift+Tab goes back, as Up does
        } else {
          engine_.system<Input>().push_key(key, e.key.timestamp / 1000.0);
        }
        break;
      }
      case SDL_KEYUP:
        engine_.system<Input>().push_key_up(key_from_sdl(e.key.keysym.sym));
        break;
      case SDL_TEXTINPUT:
        engine_.system<Input>().push_text(e.text.text);
        break;
      default:
        break;
    }
  }
}

}  // namespace velora::platform
