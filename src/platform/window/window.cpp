/*
 * Stands between the desktop's window and the engine: pumping the desktop calls back into the
 * private event methods, which pass pointers in canvas units, keys and text to Input, and focus
 * changes to Focus. Opening fits the asked place to the displays before the Renderer is attached.
 * Later moves first correct the frame, then record the windowed place, which is kept while the
 * window is fullscreen, maximised or minimised and written to the settings on request.
 */
#include "platform/window/window.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/focus/focus.hpp"
#include "platform/input/input.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sdl_window.hpp"
#include "platform/services/data_folder.hpp"
#include "platform/services/services.hpp"
#include "platform/window/window_place.hpp"

namespace velora::platform {

Window::Window(Engine& engine, std::unique_ptr<DesktopWindow> desktop)
    : engine_(engine), desktop_(desktop ? std::move(desktop) : sdl_desktop_window()) {}

Window::~Window() {
  // The Renderer may be gone by now, hence the search that can come back empty; one still there is
  // detached before desktop_ is destroyed.
  if (Renderer* r = engine_.find_system<Renderer>()) desktop_->detach(*r);
}

Status Window::open(const WindowDef& def) {
  // An unknown place is centred on the first display, at a readable size.
  const PixelRect asked{def.has_position ? def.x : 0, def.has_position ? def.y : 0, def.width, def.height};
  const PixelRect place = place_on_displays(asked, desktop_->usable_displays());
  Status opened = desktop_->open({.inside = place,
                                  .centred = !def.has_position,
                                  .maximized = def.maximized,
                                  .fullscreen = def.fullscreen,
                                  .vsync = def.vsync,
                                  .min_width = kMinWindowWidth,
                                  .min_height = kMinWindowHeight});
  // The two checks differ: a failure with no window leaves the state alone, while one with a
  // window open still records the place but attaches no Renderer.
  if (!desktop_->is_open()) return opened;
  windowed_ = place;
  windowed_known_ = def.has_position;
  frame_checks_left_ = 4;
  if (!opened) return opened;
  desktop_->attach(engine_.system<Renderer>());
  return Status::success();
}

void Window::toggle_fullscreen() {
  if (!desktop_->is_open()) return;
  // The new state is saved as the player's choice; set_fullscreen() alone changes no setting.
  const bool on = !is_fullscreen();
  set_fullscreen(on);
  change_player_choices(engine_, [on](Settings& s) { s.fullscreen = on; });
}

bool Window::is_fullscreen() const { return desktop_->fullscreen(); }
bool Window::is_minimized() const { return desktop_->minimized(); }

void Window::set_fullscreen(bool on) {
  if (!desktop_->is_open() || on == is_fullscreen()) return;
  // Must come before the switch: once fullscreen, the place is no longer noted, and a last move or
  // resize could be lost.
  note_windowed_place();
  desktop_->set_fullscreen(on);
}

void Window::note_windowed_place() {
  if (!desktop_->is_open() || desktop_->fullscreen() || desktop_->maximized() || desktop_->minimized()) return;
  const PixelRect inside = desktop_->inside();
  // Zero without a window manager, or one that does not say.
  const WindowBorders b = desktop_->borders().value_or(WindowBorders{});
  // Position of the frame but size of the inside: an inside at (108, 137) with borders of 8 left
  // and 37 above is kept at (100, 100).
  windowed_ = {inside.x - b.left, inside.y - b.top, inside.w, inside.h};
  windowed_known_ = true;
}

void Window::keep_frame_on_display() {
  if (!desktop_->is_open() || frame_checks_left_ <= 0) return;
  if (desktop_->fullscreen() || desktop_->maximized() || desktop_->minimized()) return;
  // Only a look at a plain window uses up a check, and it does so even when the borders are not
  // yet known.
  --frame_checks_left_;
  const std::optional<WindowBorders> b = desktop_->borders();
  if (!b) return;
  const PixelRect inside = desktop_->inside();
  const std::optional<PixelRect> usable = desktop_->usable_display();
  if (!usable) return;
  const PixelRect frame{inside.x - b->left, inside.y - b->top, inside.w + b->left + b->right,
                        inside.h + b->top + b->bottom};
  // With a usable display of 1920×1040 at (0, 0), borders of 37 above and 8 elsewhere, and a
  // 540×960 inside at (100, 100), the frame is 556×1005 at (92, 63). It moves up to y 35, so the
  // inside goes to y 72 with its size unchanged.
  const PixelRect placed = place_on_displays(frame, {*usable});
  if (placed == frame) return;
  // The desktop places the inside; the frame follows it.
  desktop_->place_inside(
      {placed.x + b->left, placed.y + b->top, placed.w - b->left - b->right, placed.h - b->top - b->bottom});
}

void Window::remember_place() {
  if (!desktop_->is_open()) return;
  note_windowed_place();
  const PixelRect place = windowed_;
  const bool known = windowed_known_;
  const bool full = desktop_->fullscreen();
  const bool maximized = desktop_->maximized();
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

void Window::pump_events() { desktop_->pump(*this); }

void Window::closed() { engine_.request_quit(0); }

// Correct first, then note, so that a move the desktop reports at once is the one remembered.
void Window::placed() {
  keep_frame_on_display();
  note_windowed_place();
}

void Window::focus_lost() { engine_.system<Focus>().lost(); }
void Window::focus_gained() { engine_.system<Focus>().gained(); }

void Window::pointer(Touch phase, int id, Vec2 pixels, double time) {
  const Vec2 canvas = engine_.system<Renderer>().viewport().to_canvas(pixels);
  Input& input = engine_.system<Input>();
  switch (phase) {
    case Touch::Down:
      input.push_down(id, canvas, time);
      break;
    case Touch::Move:
      input.push_move(id, canvas, time);
      break;
    case Touch::Up:
      input.push_up(id, canvas, time);
      break;
  }
}

void Window::key_down(Key key, bool shift, double time) {
  // F11 and F12 are used up here and do not reach Input as presses.
  if (key == Key::F11) {
    toggle_fullscreen();
  } else if (key == Key::F12) {
    take_screenshot();
  } else if (key == Key::Tab && shift) {
    engine_.system<Input>().push_key(Key::Up);  // Shift+Tab goes back, as Up does
  } else {
    engine_.system<Input>().push_key(key, time);
  }
}

void Window::key_up(Key key) { engine_.system<Input>().push_key_up(key); }
void Window::text(std::string_view utf8) { engine_.system<Input>().push_text(utf8); }
void Window::pad_down(int player, PadButton button, double time) {
  engine_.system<Input>().push_pad({player, button, time});
}
void Window::pad_up(int player, PadButton button) { engine_.system<Input>().push_pad_up(player, button); }

void Window::take_screenshot() {
  const auto file = next_screenshot_file();
  // Said from the worker once the file is written; the frame goes on.
  engine_.system<Renderer>().queue_screenshot(file, [file](const Status& s) {
    if (s) {
      spdlog::info("screenshot saved to {}", file.string());
    } else {
      spdlog::error("screenshot failed: {}", s.error());
    }
  });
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
  // The counter is a member, so a skipped name stays skipped: if the second shot finds -2 on disk
  // and takes -3, the next in that second starts at -4.
  for (;; ++shots_this_second_) {
    const std::string suffix = shots_this_second_ == 1 ? "" : fmt::format("-{}", shots_this_second_);
    auto file = folder / (stamp + suffix + ".png");
    std::error_code ec;
    // exists() gives false on an error, so a folder that cannot be read ends the search instead of
    // looping.
    if (!std::filesystem::exists(file, ec)) return file;
  }
}

}  // namespace velora::platform
