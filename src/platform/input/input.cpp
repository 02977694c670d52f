/*
 * Turns queued window, script and controller events into UI calls and into state that game code
 * can poll for one frame. The push methods only store; apply_events() runs in the Input phase,
 * clears the last frame's presses, drains the event queue in order and then handles the
 * controllers. A press is hit tested once and captured by the target it reaches, which gets the
 * later moves and the release. Pause, back and quit keys look for live controls in the object tree
 * at the moment of the press.
 */
#include "platform/input/input.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/focus/focus.hpp"
#include "platform/input/navigation.hpp"
#include "platform/time/frame_log.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/ui_walk.hpp"

namespace velora::platform {
namespace {
bool takes_raycasts(const Object& o) {
  if (const auto* img = o.get<Image>(); img && img->raycast_target) return true;
  if (const auto* txt = o.get<Text>(); txt && txt->raycast_target) return true;
  return false;
}

// Climbs from the object hit to the nearest live target, so a tap on a button's label reaches the
// button. A target that is not live is passed over and the climb goes on.
PointerTarget* target_for(Object* hit) {
  for (Object* o = hit; o; o = o->parent()) {
    if (auto* t = o->get<PointerTarget>(); t && t->is_live()) return t;
  }
  return nullptr;
}

// The pointer of the taps made for the keyboard, clear of mouse (0) and fingers (1 up).
constexpr int kKeyTapPointer = 1000;

bool is_within(const Object* hit, const Object& ancestor) {
  for (const Object* o = hit; o; o = o->parent()) {
    if (o == &ancestor) return true;
  }
  return false;
}
}  // namespace

Input::Input(Engine& engine) : engine_(engine) {
  engine.add_phase_hook(Phase::Input, [this] { apply_events(); });
}

void Input::push_down(int id, Vec2 p, double t) { queue_.push_back({Event::Down, id, p, t}); }
void Input::push_move(int id, Vec2 p, double t) { queue_.push_back({Event::Move, id, p, t}); }
void Input::push_up(int id, Vec2 p, double t) { queue_.push_back({Event::Up, id, p, t}); }
void Input::push_key(Key key, double time) {
  // Escape gets its own kind and so never shows up among the frame's key presses or the held keys.
  queue_.push_back({key == Key::Escape ? Event::Escape : Event::KeyCode, 0, {}, time, false, key});
}
void Input::push_key_up(Key key) { queue_.push_back({Event::KeyUp, 0, {}, 0, false, key}); }

void Input::push_pad(const PadPress& press) { pad_queue_.push_back(press); }

PointerTarget* Input::target_at(Vec2 canvas) const { return target_for(hit_test(canvas)); }

void Input::push_text(std::string_view utf8) { typed_ += utf8; }
void Input::push_pad_up(int player, PadButton button) { pad_releases_.emplace_back(player, button); }

// Queues only the press; apply_events() adds the release a frame later. A second tap in the same
// frame is dropped, because this pointer id is still down.
void Input::tap_at(Vec2 canvas) { queue_.push_back({Event::Down, kKeyTapPointer, canvas, 0, true}); }

bool Input::key_pressed_this_frame(Key key) const {
  return std::any_of(keys_this_frame_.begin(), keys_this_frame_.end(),
                     [key](const KeyPress& k) { return k.key == key; });
}

bool Input::key_held(Key key) const { return std::find(keys_held_.begin(), keys_held_.end(), key) != keys_held_.end(); }

bool Input::pad_held(PadButton button) const {
  return std::any_of(pads_held_.begin(), pads_held_.end(),
                     [button](const auto& held) { return held.second == button; });
}

// Skips pointers already released this frame, so one id can go down, up and down again within a
// frame: the second press gets an entry of its own.
PointerState* Input::find(int id) {
  for (auto& p : pointers_) {
    if (p.id == id && !p.released_this_frame) return &p;
  }
  return nullptr;
}

// Walks the collected nodes from last to first and stops at the first one that takes taps and
// contains the point.
Object* Input::hit_test(Vec2 canvas) const {
  collect_ui(engine_, hit_nodes_);
  for (auto it = hit_nodes_.rbegin(); it != hit_nodes_.rend(); ++it) {
    if (!it->blocks_raycasts || !takes_raycasts(*it->object)) continue;
    if (it->contains(canvas)) return it->object;
  }
  return nullptr;
}

void Input::apply_events() {
  // Last frame's releases are over; last frame's presses are now holds.
  std::erase_if(pointers_, [](const PointerState& p) { return p.released_this_frame; });
  // A released pointer stays listed for the rest of its frame, so that polling code can see it,
  // and is erased at the start of the next.
  for (auto& p : pointers_) p.pressed_this_frame = false;
  keys_this_frame_.clear();
  pads_this_frame_.clear();
  // Behind the "Paused" card the keys and controllers are the card's again.
  const Focus* focus = engine_.find_system<Focus>();
  // A claim lasts one frame: if play stops calling claim_play(), the focus ring and back control
  // get the keys again.
  play_claimed_ = play_claimed_next_ && !(focus && focus->play_paused());
  play_claimed_next_ = false;
  text_this_frame_.clear();
  text_this_frame_.swap(typed_);
  // Last frame's taps for the keyboard let go, before anything new comes.
  for (Vec2 at : key_taps_to_release_) queue_.push_front({Event::Up, kKeyTapPointer, at, 0, true});
  key_taps_to_release_.clear();

  // Runs until the queue is empty, so an event pushed by a handler is applied in this same pass.
  while (!queue_.empty()) {
    const Event e = queue_.front();
    queue_.pop_front();
    switch (e.kind) {
      case Event::Escape:
        keyboard_in_use_ = true;
        if (!toggle_pause()) run_back_control();
        break;
      case Event::KeyCode:
        keyboard_in_use_ = true;
        // A repeated press without a release is listed once as held, but still counts again among
        // the frame's presses.
        if (!key_held(e.key)) keys_held_.push_back(e.key);
        // A P that pauses or resumes is used up here; otherwise it goes on as an ordinary key.
        if (e.key == Key::P && toggle_pause()) break;
        keys_this_frame_.push_back({e.key, e.time});
        if (!play_claimed_) engine_.system<Navigation>().on_key(e.key);
        break;
      case Event::KeyUp:
        std::erase(keys_held_, e.key);
        break;

      case Event::Down: {
        // A press is also dropped when its id is already down. The moves and release of a press
        // dropped for a screen switch find no pointer and are ignored.
        if (engine_.switch_pending() || find(e.id)) break;  // no taps on a screen that is going
        Object* hit = hit_test(e.position);
        frame_log::record("down", e.id);
        pointers_.push_back({e.id, e.position, e.position, e.time, true, false, hit != nullptr});
        if (e.from_keys) {
          key_taps_to_release_.push_back(e.position);  // let go in the next frame
        } else {
          engine_.system<Navigation>().hide_ring();
          keyboard_in_use_ = false;
        }
        last_position_ = e.position;
        if (PointerTarget* t = target_for(hit)) {
          // From here on the target gets this pointer's moves and release wherever the pointer
          // goes.
          captures_.push_back({e.id, t});
          t->on_pointer_down({e.id, e.position, e.position, e.time});
        }
        break;
      }
      case Event::Move: {
        PointerState* p = find(e.id);
        if (!p) break;
        p->position = e.position;
        last_position_ = e.position;
        const PointerEvent ev{e.id, e.position, p->press_position, e.time};
        for (auto& c : captures_) {
          if (c.id != e.id || !c.target) continue;
          // Measured from where the press began, not from the last move, so a slow drag adds up
          // until it passes the threshold.
          if (!c.target->wants_drag() && (e.position - p->press_position).length() > kDragThreshold) {
            hand_to_drag_target(c, ev);
          }
          // Read again because the hand-over may have changed the target; the new one gets this
          // very move as its first drag.
          if (PointerTarget* t = c.target.get()) t->on_pointer_drag(ev);
        }
        break;
      }
      case Event::Up: {
        PointerState* p = find(e.id);
        if (!p) break;
        p->position = e.position;
        p->released_this_frame = true;
        last_position_ = e.position;
        const PointerEvent ev{e.id, e.position, p->press_position, e.time};
        for (auto it = captures_.begin(); it != captures_.end();) {
          if (it->id != e.id) {
            ++it;
            continue;
          }
          // The capture is removed before the target is called, so the loop holds no reference
          // into the list during the call.
          Ref<PointerTarget> target = it->target;
          it = captures_.erase(it);
          if (PointerTarget* t = target.get()) {
            // Tested afresh at the release point: sliding off, something now covering the target,
            // or a pending screen switch all count as outside.
            const bool inside = !engine_.switch_pending() && is_within(hit_test(e.position), t->object());
            t->on_pointer_up(ev, inside);
          }
        }
        break;
      }
    }
  }
  apply_pads(play_claimed_);
}

void Input::apply_pads(bool claimed) {
  for (const auto& released : pad_releases_) std::erase(pads_held_, released);
  pad_releases_.clear();
  // A controller drives the focus ring and the back control, unless a game's
  // play has claimed it; Start pauses and Back leaves whatever the game.
  for (const PadPress& press : pad_queue_) {
    pads_this_frame_.push_back(press);
    const std::pair held{press.player, press.button};
    // Held buttons are kept per player: if players 0 and 1 both hold A and one lets go, pad_held()
    // still reports A.
    if (std::find(pads_held_.begin(), pads_held_.end(), held) == pads_held_.end()) pads_held_.push_back(held);
    // During a screen switch the press is recorded for polling but triggers nothing.
    if (engine_.switch_pending()) continue;
    if (press.button == PadButton::Start) {
      toggle_pause();
    } else if (press.button == PadButton::Back) {
      leave();
    } else if (claimed) {
      continue;
    } else if (press.button == PadButton::B) {
      run_back_control();
    } else {
      engine_.system<Navigation>().on_pad(press.button);
    }
  }
  pad_queue_.clear();
}

BackControl* Input::back_control() const {
  // The last live BackControl in hierarchy order: dialogs are built after
  // the screen below them, so theirs wins.
  BackControl* back = nullptr;
  engine_.visit([&](Object& o) {
    if (auto* b = o.get<BackControl>(); b && b->is_live()) back = b;
  });
  return back;
}

// Returns true when it has used up the press, which tells the Escape and P handling to do nothing
// more. The paused case comes first because can_pause() is false while the card is up.
bool Input::toggle_pause() {
  // Headless runs too: a pause key pauses there as in a window.
  Focus& focus = engine_.system<Focus>();
  if (focus.play_paused()) {
    focus.Resume();
    return true;
  }
  // Only while the game's own quit button is what Esc would press: an alert
  // or a results panel keeps its own way out.
  const BackControl* back = back_control();
  if (!focus.can_pause() || !back || !back->object().get<QuitControl>()) return false;
  focus.pause_play();
  return true;
}

void Input::leave() {
  QuitControl* quit = nullptr;
  engine_.visit([&](Object& o) {
    if (auto* q = o.get<QuitControl>(); q && q->is_live()) quit = q;
  });
  Button* button = quit ? quit->object().get<Button>() : nullptr;
  if (!button) {
    run_back_control();
    return;
  }
  // Resumes first, so that the quit button is clicked with the card hidden and the game clock
  // running.
  if (Focus* focus = engine_.find_system<Focus>(); focus && focus->play_paused()) focus->Resume();
  button->click();
}

bool Input::pressed_this_frame() const {
  return std::any_of(pointers_.begin(), pointers_.end(), [](const auto& p) { return p.pressed_this_frame; });
}
bool Input::released_this_frame() const {
  return std::any_of(pointers_.begin(), pointers_.end(), [](const auto& p) { return p.released_this_frame; });
}
// Counts a pointer from the frame of its press and stops in the frame of its release. A press and
// release in one frame set both of the queries above but never this one.
bool Input::is_held() const {
  return std::any_of(pointers_.begin(), pointers_.end(), [](const auto& p) { return !p.released_this_frame; });
}

// Passes a press to the nearest live ancestor that wants drags, such as a list around a button. If
// there is none the capture stays as it was, and the press can still end as a click. The capture's
// target must exist, which the caller checks.
void Input::hand_to_drag_target(Capture& capture, const PointerEvent& ev) {
  PointerTarget* from = capture.target.get();
  for (Object* o = from->object().parent(); o; o = o->parent()) {
    auto* t = o->get<PointerTarget>();
    if (!t || !t->is_live() || !t->wants_drag()) continue;
    from->on_pointer_up(ev, false);  // the press is no longer a click
    capture.target = t;
    // The new target is told of the press at its original point, so the distance already moved is
    // part of its drag: pressed at x 100 and now at 160, it gets a down at 100 and then a drag at
    // 160.
    t->on_pointer_down({ev.id, ev.press_position, ev.press_position, ev.timestamp});
    return;
  }
}

// With no live back control this asks the engine to quit; one whose object has no Button does
// nothing.
void Input::run_back_control() {
  BackControl* back = back_control();
  if (!back) {
    engine_.request_quit(0);
    return;
  }
  if (auto* button = back->object().get<Button>()) button->click();
}

}  // namespace velora::platform
