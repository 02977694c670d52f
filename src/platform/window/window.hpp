// The game window: where it goes on the desktop and what the desktop's
// events mean to the game. The desktop's own window, renderer and event
// queue are the backend's (backend/desktop_window.hpp); this side holds no
// SDL.
//
// The window opens where its frame was last time, at least 270×480
// (window_place.hpp), maximised if it was.
//
// Mouse and touch become pointers (one touch is one tap). Esc runs the
// screen's back control, F11 toggles fullscreen, F12 writes a screenshot
// into the player's picture folder (Velora/ under it), Shift+Tab goes back
// as Up does, closing the window ends the program normally. Game
// controllers are opened as they are plugged in, one player each
// (navigation.hpp, input.hpp). Losing the focus or being minimised tells
// Focus (focus/focus.hpp), which pauses the sound and, in games, the play.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/backend/desktop_window.hpp"
#include "platform/engine/engine.hpp"
#include "platform/util/result.hpp"

namespace velora::platform {

struct WindowDef {
  int width = 540;
  int height = 960;
  // Where the window's frame was last time (window_place.hpp keeps it on a
  // display); centred when not known.
  bool has_position = false;
  int x = 0, y = 0;
  bool maximized = false;
  bool fullscreen = false;
  bool vsync = false;
};

class Window : public EngineSystem, private DesktopEvents {
 public:
  // The desktop's window is SDL's unless one is given.
  explicit Window(Engine& engine, std::unique_ptr<DesktopWindow> desktop = nullptr);
  ~Window() override;

  // Opens the window and attaches the engine's Renderer to it.
  Status open(const WindowDef& def);
  // Reads every pending OS event; call once before each frame.
  void pump_events();
  void toggle_fullscreen();
  void set_fullscreen(bool on);
  bool is_fullscreen() const;
  bool is_minimized() const;
  // Writes the window's windowed size and the position of its frame, and
  // whether it is maximised or fullscreen, into the player's choices, for the
  // next start. A place never seen in a window (a start in fullscreen) is not
  // written: the one saved before stays.
  void remember_place();

 private:
  // DesktopEvents
  void closed() override;
  void placed() override;
  void focus_lost() override;
  void focus_gained() override;
  void pointer(Touch phase, int id, Vec2 pixels, double time) override;
  void key_down(Key key, bool shift, double time) override;
  void key_up(Key key) override;
  void text(std::string_view utf8) override;
  void pad_down(int player, PadButton button, double time) override;
  void pad_up(int player, PadButton button) override;

  // Size, and position of the frame, while neither fullscreen nor maximised.
  // A window manager puts a new window's frame where it was asked to be, so
  // the frame's place (not the client area's, which lies below the title
  // bar) is the one to keep.
  void note_windowed_place();
  // Once the window manager has framed the new window: moves it so that the
  // frame, not only the inside, lies on the display.
  void keep_frame_on_display();
  // Writes a screenshot (F12) into the player's picture folder, off the frame.
  void take_screenshot();
  // A file name for an F12 screenshot that no other shot has.
  std::filesystem::path next_screenshot_file();

  Engine& engine_;
  std::unique_ptr<DesktopWindow> desktop_;
  PixelRect windowed_{};
  bool windowed_known_ = false;
  int frame_checks_left_ = 0;  // keep_frame_on_display() runs on the first few moves
  std::string last_shot_stamp_;
  int shots_this_second_ = 0;
};

}  // namespace velora::platform
