// The program's window on the desktop, as the backend opens and reads it:
// the window library (platform/window) decides where it goes and what its
// events mean; this side knows only the desktop's window, its renderer, its
// event queue and the game controllers plugged in.
//
//   std::unique_ptr<DesktopWindow> desktop = sdl_desktop_window();   // render/sdl_window.hpp
//   desktop->open({.inside = {x, y, 540, 960}});
//   desktop->attach(engine.system<Renderer>());
//   desktop->pump(events);   // once before each frame
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/backend/keys.hpp"
#include "platform/math/vec.hpp"
#include "platform/util/result.hpp"

namespace velora::platform {

class Renderer;

// A rectangle in desktop pixels.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

// What the window manager draws around the window's inside.
struct WindowBorders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

struct DesktopWindowDef {
  PixelRect inside{0, 0, 540, 960};  // position and size of the window's inside
  bool centred = false;              // inside.x and .y unknown: centred on the first display
  bool maximized = false;
  bool fullscreen = false;
  bool vsync = false;
  int min_width = 0, min_height = 0;
};

// What the desktop sends, in the game's terms; DesktopWindow::pump calls these.
class DesktopEvents {
 public:
  enum class Touch { Down, Move, Up };
  virtual ~DesktopEvents() = default;
  virtual void closed() = 0;
  // Shown, moved or resized.
  virtual void placed() = 0;
  // Also minimised, and restored.
  virtual void focus_lost() = 0;
  virtual void focus_gained() = 0;
  // The left mouse button (id 0) or a finger (1 up, the first free number),
  // at `pixels` of the renderer's output; `time` in seconds. Mouse events the
  // desktop makes up from touches never come, so one touch is one tap.
  virtual void pointer(Touch phase, int id, Vec2 pixels, double time) = 0;
  // Repeats of a held key never come.
  virtual void key_down(Key key, bool shift, double time) = 0;
  virtual void key_up(Key key) = 0;
  virtual void text(std::string_view utf8) = 0;
  // Controllers are numbered from 0 in the order they were plugged in; one
  // plugged back in takes the first free number.
  virtual void pad_down(int player, PadButton button, double time) = 0;
  virtual void pad_up(int player, PadButton button) = 0;
};

class DesktopWindow {
 public:
  virtual ~DesktopWindow() = default;
  // Opens the window and its renderer (accelerated, else software).
  virtual Status open(const DesktopWindowDef& def) = 0;
  // The renderer draws into the window from now on; detach before either goes.
  virtual void attach(Renderer& renderer) = 0;
  virtual void detach(Renderer& renderer) = 0;
  virtual bool is_open() const = 0;

  // The usable part of each connected display (no panels or docks).
  virtual std::vector<PixelRect> usable_displays() const = 0;
  // The usable part of the display the window is on; nullopt when not known.
  virtual std::optional<PixelRect> usable_display() const = 0;
  virtual PixelRect inside() const = 0;
  // nullopt without a window manager, or one that does not say.
  virtual std::optional<WindowBorders> borders() const = 0;
  // Moves the inside there, resizing it first when its size differs.
  virtual void place_inside(PixelRect inside) = 0;
  virtual bool fullscreen() const = 0;
  virtual void set_fullscreen(bool on) = 0;
  virtual bool maximized() const = 0;
  // Minimised or hidden.
  virtual bool minimized() const = 0;

  // Reads every pending desktop event into `events`, and opens or closes the
  // controllers plugged in or out. Works before open() too (controllers).
  virtual void pump(DesktopEvents& events) = 0;
};

}  // namespace velora::platform
