// Pointer and keyboard input.
//
// The window (or a script) queues raw events here in canvas units; they are
// applied in the Input phase at the start of the next frame: UI pointer
// targets get their down / drag / up through hit testing (see
// ui/pointer.hpp), and game code can poll the frame's pointer state:
//
//   auto& in = engine.system<Input>();
//   if (in.pressed_this_frame()) jump();
//   if (in.is_held()) charge += dt;
//
// Presses that arrive while a screen switch is pending are dropped, so a tap
// never lands on a screen that is going away. Esc runs the live BackControl
// most recently enabled (the screen's back or quit button), else quits.
// Tab, the arrow keys, Enter and Space, and a controller's d-pad, A and B
// drive the focus ring (navigation.hpp), unless a game's play has claimed
// them (claim_play). In a game played against time, Esc, P and a
// controller's Start bring up the "Paused" card instead of pressing its quit
// button (QuitControl), and take it down again; a controller's Back presses
// the quit button. What the keys mean in play is play_keys.hpp's table.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend/desktop_text.hpp"
#include "platform/backend/keys.hpp"
#include "platform/engine/engine.hpp"
#include "platform/math/vec.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/ui_walk.hpp"

namespace velora::platform {

struct PadPress {
  int player;  // controllers numbered in the order they were plugged in, from 0
  PadButton button;
  double time;  // event time, seconds, on the same clock as pointer events
};

struct KeyPress {
  Key key;
  double time;  // event time, seconds, on the same clock as pointer events
};

struct PointerState {
  int id = 0;
  Vec2 position{};
  Vec2 press_position{};
  double press_time = 0;  // event time of the press, seconds
  bool pressed_this_frame = false;
  bool released_this_frame = false;
  bool over_ui = false;  // the press landed on a UI element
};

class Input : public EngineSystem {
 public:
  explicit Input(Engine& engine);

  // --- raw events (canvas units, event time in seconds) ---
  void push_down(int id, Vec2 canvas, double time);
  void push_move(int id, Vec2 canvas, double time);
  void push_up(int id, Vec2 canvas, double time);
  // A key went down: Escape runs the back control (or pauses), any other
  // key joins the frame's presses.
  void push_key(Key key, double time = 0);
  void push_key_up(Key key);
  // Typed text (UTF-8), as the window's text entry delivers it.
  void push_text(std::string_view utf8);
  // The desktop's text entry, turned on while a text field is live
  // (text_input.hpp); none when headless, where scripts and tests type.
  void use_text_entry(std::unique_ptr<TextEntry> entry) { text_entry_ = std::move(entry); }
  void start_text_entry() {
    if (text_entry_) text_entry_->start();
  }
  void stop_text_entry() {
    if (text_entry_) text_entry_->stop();
  }
  // A controller button went down, or up.
  void push_pad(const PadPress& press);
  void push_pad_up(int player, PadButton button);
  // A tap at `canvas` made for the keyboard (the focus ring's press on a
  // TapSpot): down now, up in the next frame, through the real hit testing,
  // as a finger would; unlike a finger it leaves the ring shown.
  void tap_at(Vec2 canvas);

  // --- the frame's pointer state ---
  // Pointers down now, plus those released this frame (with released_this_frame).
  const std::vector<PointerState>& pointers() const { return pointers_; }
  bool pressed_this_frame() const;
  bool released_this_frame() const;
  bool is_held() const;
  // The first pointer's position (the last known one when none is down).
  Vec2 position() const { return last_position_; }

  // True in the frame after the key was pressed.
  bool key_pressed_this_frame(Key key) const;
  // The keys that went down since the last frame, in order.
  const std::vector<KeyPress>& key_presses() const { return keys_this_frame_; }
  // Down now (pressed in an earlier frame or this one, not yet released).
  bool key_held(Key key) const;
  // A key was pressed since the last pointer press: hints of the keys to
  // press are worth showing.
  bool keyboard_in_use() const { return keyboard_in_use_; }
  // The text typed since the last frame (UTF-8), for text fields.
  const std::string& text_this_frame() const { return text_this_frame_; }

  // The controller buttons that went down since the last frame.
  const std::vector<PadPress>& pad_presses() const { return pads_this_frame_; }
  // A button of any controller is down now.
  bool pad_held(PadButton button) const;
  // Called each frame by a game whose play takes the keys and controllers
  // (the rhythm pads, the duel's answers, the arcade games' steering): from
  // the next frame they reach only the game, not the focus ring and the back
  // control. Esc, P, Start and Back keep pausing and leaving.
  void claim_play() { play_claimed_next_ = true; }

  // The topmost UI element under `canvas` that takes taps; nullptr when none.
  Object* hit_test(Vec2 canvas) const;
  // The pointer target a press at `canvas` reaches; nullptr when none.
  PointerTarget* target_at(Vec2 canvas) const;

 private:
  struct Event {
    enum Kind { Down, Move, Up, Escape, KeyCode, KeyUp } kind;
    int id;
    Vec2 position;
    double time;
    bool from_keys = false;
    Key key = Key::Other;  // a tap_at, which leaves the focus ring shown
  };
  void apply_events();
  void apply_pads(bool claimed);
  // Esc, P, Start: the Paused card up or down; false when this is no game
  // played against time, or its back control is not its quit button.
  bool toggle_pause();
  // Back: the live quit button, else the back control.
  void leave();
  BackControl* back_control() const;
  struct Capture {
    int id;
    Ref<PointerTarget> target;
  };
  void run_back_control();
  void hand_to_drag_target(Capture& capture, const PointerEvent& ev);
  PointerState* find(int id);

  Engine& engine_;
  mutable std::vector<UiNode> hit_nodes_;  // hit_test()'s, kept so a tap allocates nothing
  std::deque<Event> queue_;
  std::vector<PadPress> pad_queue_;
  std::vector<PointerState> pointers_;
  std::vector<Capture> captures_;
  Vec2 last_position_{};
  std::vector<KeyPress> keys_this_frame_;
  std::vector<Key> keys_held_;
  std::vector<PadPress> pads_this_frame_;
  std::vector<std::pair<int, PadButton>> pads_held_;  // (player, button)
  std::vector<std::pair<int, PadButton>> pad_releases_;
  std::vector<Vec2> key_taps_to_release_;
  bool keyboard_in_use_ = false;
  bool play_claimed_ = false, play_claimed_next_ = false;
  std::string typed_, text_this_frame_;
  std::unique_ptr<TextEntry> text_entry_;
};

}  // namespace velora::platform
