// The game window: a resizable portrait SDL window with its renderer, and
// the pump that turns OS events into input.
//
// The window opens where its frame was last time, at least 270×480
// (window_place.hpp), maximised if it was.
//
// Mouse and touch become pointers (mouse events that SDL makes up from
// touches are dropped, so one touch is one tap). Esc runs the screen's back
// control, F11 toggles fullscreen, F12 writes a screenshot into the
// player's picture folder (Velora/ under it), closing the window ends the
// program normally. Game controllers are opened as they are plugged in,
// one player each (navigation.hpp, input.hpp). Losing the focus or being minimised tells Focus
// (focus/focus.hpp), which pauses the sound and, in games, the play.
#pragma once

#include <SDL2/SDL.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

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

class Window : public EngineSystem {
 public:
  explicit Window(Engine& engine) : engine_(engine) {}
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
  void on_pointer(int id, float window_x, float window_y, int kind, uint32_t timestamp_ms);
  int finger_slot(SDL_FingerID finger);
  void on_window_event(const SDL_WindowEvent& e);
  // Game controllers, hot-plugged: each takes the first free player seat.
  void plug_controller(int device_index);
  void unplug_controller(SDL_JoystickID instance);
  int player_of(SDL_JoystickID instance) const;
  // Size, and position of the frame, while neither fullscreen nor maximised.
  // A window manager puts a new window's frame where it was asked to be, so
  // the frame's place (not the client area's, which lies below the title
  // bar) is the one to keep.
  void note_windowed_place();
  // Once the window manager has framed the new window: moves it so that the
  // frame, not only the inside, lies on the display.
  void keep_frame_on_display();
  // A file name for an F12 screenshot that no other shot has.
  std::filesystem::path next_screenshot_file();

  Engine& engine_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::map<SDL_FingerID, int> fingers_;
  SDL_Rect windowed_{};
  bool windowed_known_ = false;
  int frame_checks_left_ = 0;                     // keep_frame_on_display() runs on the first few moves
  std::vector<SDL_GameController*> controllers_;  // by player; nullptr: a free seat
  std::string last_shot_stamp_;
  int shots_this_second_ = 0;
};

}  // namespace velora::platform
