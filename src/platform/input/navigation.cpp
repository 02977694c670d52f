#include "platform/input/navigation.hpp"

#include <algorithm>
#include <cmath>

#include "platform/focus/focus.hpp"
#include "platform/input/tap_spot.hpp"
#include "platform/input/text_input.hpp"
#include "platform/ui/layout.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/ui_walk.hpp"

namespace velora::platform {
namespace {
constexpr int kRingSortOrder = 2000;  // above alerts
constexpr float kRingWidth = 10;
constexpr float kRingGap = 8;  // between the button and the ring
// The theme's ink: dark against the light cards and skies every button sits on.
constexpr Color kRingColor = theme::kInk;

// The box a UI element covers on the canvas as drawn, with the rotations and
// scales above it (the duel's far half is upside down): empty when not drawn.
Rect drawn_box(const std::vector<UiNode>& nodes, const Object& o) {
  for (const UiNode& n : nodes) {
    if (n.object != &o) continue;
    Vec2 c[4];
    n.corners(c);
    const auto [lx, hx] = std::minmax({c[0].x, c[1].x, c[2].x, c[3].x});
    const auto [ly, hy] = std::minmax({c[0].y, c[1].y, c[2].y, c[3].y});
    return {lx, ly, hx - lx, hy - ly};
  }
  return {};
}

Rect rect_of(const std::vector<UiNode>& nodes, const Component& stop) {
  if (const auto* spot = dynamic_cast<const TapSpot*>(&stop)) return spot->canvas_rect();
  return drawn_box(nodes, stop.object());
}

bool text_field_live(const Engine& engine) {
  bool live = false;
  engine.visit([&](Object& o) {
    if (auto* field = o.get<TextInput>(); field && field->is_live()) live = true;
  });
  return live;
}
}  // namespace

Navigation::Navigation(Engine& engine) : engine_(engine) {
  // After the tweens, so the ring sits where the button is drawn this frame.
  engine.add_phase_hook(Phase::Draw, [this] { place_ring(); });
}

const std::vector<UiNode>& Navigation::ui_now() const {
  collect_ui(engine_, ui_nodes_);
  return ui_nodes_;
}

void Navigation::on_key(Key key) {
  switch (key) {
    case Key::Tab:
    case Key::Down:
    case Key::Right:
      next();
      break;
    case Key::Up:
    case Key::Left:
      previous();
      break;
    case Key::Return:
    case Key::KeypadEnter:
    case Key::Space:
      // A text field takes Enter and Space itself.
      if (!text_field_live(engine_)) press();
      break;
    default:
      break;
  }
}

void Navigation::on_pad(PadButton button) {
  switch (button) {
    case PadButton::Down:
    case PadButton::Right:
      next();
      break;
    case PadButton::Up:
    case PadButton::Left:
      previous();
      break;
    case PadButton::A:
      press();
      break;
    default:
      break;
  }
}

std::vector<Component*> Navigation::reachable() const {
  struct Found {
    Component* stop;
    Rect rect;
  };
  std::vector<Found> found;
  const Input& input = engine_.system<Input>();
  const std::vector<UiNode>& nodes = ui_now();
  engine_.visit([&](Object& o) {
    if (!o.active_in_hierarchy()) return;
    if (auto* spot = o.get<TapSpot>(); spot && spot->is_live() && spot->in_reach(input)) {
      found.push_back({spot, spot->canvas_rect()});
      return;
    }
    auto* b = o.get<Button>();
    if (!b || !b->is_live() || !b->can_click()) return;
    const Rect r = rect_of(nodes, *b);
    if (r.w <= 0 || r.h <= 0) return;
    if (input.target_at(r.center()) != b) return;  // covered, or off the canvas
    found.push_back({b, r});
  });
  // Reading order: rows from the top (y up), a row being buttons whose
  // centres lie within half the lower one's height of the row's first.
  std::stable_sort(found.begin(), found.end(),
                   [](const Found& a, const Found& b) { return a.rect.center().y > b.rect.center().y; });
  std::vector<Component*> ordered;
  for (size_t first = 0; first < found.size();) {
    size_t end = first + 1;
    while (end < found.size() && std::fabs(found[first].rect.center().y - found[end].rect.center().y) <
                                     std::min(found[first].rect.h, found[end].rect.h) / 2) {
      ++end;
    }
    std::stable_sort(found.begin() + first, found.begin() + end,
                     [](const Found& a, const Found& b) { return a.rect.center().x < b.rect.center().x; });
    for (size_t k = first; k < end; ++k) ordered.push_back(found[k].stop);
    first = end;
  }
  return ordered;
}

Component* Navigation::focused_stop() const {
  Component* stop = focused_.get();
  const Object* shown = ring_.get();
  return stop && shown && shown->active_self() ? stop : nullptr;
}

Button* Navigation::focused() const { return dynamic_cast<Button*>(focused_stop()); }

Component* Navigation::first_choice(const std::vector<Component*>& stops) {
  for (Component* stop : stops) {
    if (stop->object().get<FocusFirst>()) return stop;
  }
  return stops.front();
}

void Navigation::next() { move(1); }
void Navigation::previous() { move(-1); }

bool Navigation::covered(const Component& b) const {
  const Rect r = rect_of(ui_now(), b);
  const Object* top = engine_.system<Input>().hit_test(r.center());
  for (const Object* o = top; o; o = o->parent()) {
    if (o == &b.object()) return false;
  }
  return top != nullptr;
}

void Navigation::follow_modals() {
  const Object* shown = ring_.get();
  if (!shown || !shown->active_self()) return;
  Component* now = focused_.get();
  const bool live = now && now->is_live() && now->object().active_in_hierarchy();
  if (live ? !covered(*now) : covered_.empty()) return;  // in reach, or gone with no modal to follow
  const std::vector<Component*> buttons = reachable();
  const auto in_reach = [&](Component* b) { return std::find(buttons.begin(), buttons.end(), b) != buttons.end(); };
  // Something opened over the ring's button: remember it for when that closes.
  if (live && (covered_.empty() || covered_.back().get() != now)) covered_.push_back(now);
  focused_ = {};
  while (!covered_.empty()) {
    Component* back = covered_.back().get();
    if (back && back->object().active_in_hierarchy() && !in_reach(back)) break;  // still under a modal
    covered_.pop_back();
    if (back && in_reach(back)) {
      focused_ = back;
      return;
    }
  }
  // Into the modal on top: its first button in reading order (an alert's OK).
  if (!covered_.empty() && !buttons.empty()) focused_ = first_choice(buttons);
}

void Navigation::move(int step) {
  follow_modals();
  const std::vector<Component*> buttons = reachable();
  if (buttons.empty()) return;
  const auto at = std::find(buttons.begin(), buttons.end(), focused_stop());
  int index;
  if (at == buttons.end()) {
    // The first key shows the ring, on a dialog's safe choice when it has one.
    const Component* first = first_choice(buttons);
    if (first->object().get<FocusFirst>()) {
      index = static_cast<int>(std::find(buttons.begin(), buttons.end(), first) - buttons.begin());
    } else {
      index = step > 0 ? 0 : static_cast<int>(buttons.size()) - 1;
    }
  } else {
    const int n = static_cast<int>(buttons.size());
    index = ((static_cast<int>(at - buttons.begin()) + step) % n + n) % n;
  }
  focused_ = buttons[static_cast<size_t>(index)];
  keep_in_view(*buttons[static_cast<size_t>(index)]);
  ring().set_active(true);
  place_ring();
}

// A stop in a scrolling list brings the list along, with one more row
// showing on either side of it, so the next step finds its button in reach.
void Navigation::keep_in_view(const Component& stop) {
  const auto* rect = stop.object().get<RectTransform>();
  const float row = rect ? rect->size().y : 0;
  for (Object* o = stop.object().parent(); o; o = o->parent()) {
    if (auto* list = o->get<ScrollView>()) {
      list->reveal(stop.object(), row * kRowsAhead);
      return;
    }
  }
}

void Navigation::press() {
  follow_modals();
  Component* stop = focused_stop();
  if (!stop || !stop->is_live() || engine_.switch_pending()) return;
  if (const auto* spot = dynamic_cast<TapSpot*>(stop)) {
    engine_.system<Input>().tap_at(spot->canvas_rect().center());
    return;
  }
  auto* b = dynamic_cast<Button*>(stop);
  if (!b || !b->can_click()) return;
  // A game's quit button in the ring pauses first; the card's way home leaves.
  if (Focus& focus = engine_.system<Focus>(); b->object().get<QuitControl>() && focus.can_pause()) {
    focus.pause_play();
    return;
  }
  b->click();
}

void Navigation::hide_ring() {
  if (Object* shown = ring_.get()) shown->set_active(false);
  covered_.clear();  // the pointer took over; a key starts the ring afresh
}

Object& Navigation::ring() {
  if (Object* made = ring_.get()) return *made;
  Object& root = ui::canvas(engine_, "_FocusRing", kRingSortOrder);
  engine_.keep_across_screens(root);
  Image& frame = ui::image(root, "Frame", Place::at({0, 0}, {0, 0}, {0, 0}), kRingColor);
  frame.outline = kRingWidth;
  frame.raycast_target = false;
  root.set_active(false);
  ring_ = &root;
  return root;
}

void Navigation::place_ring() {
  follow_modals();
  Object* shown = ring_.get();
  if (!shown || !shown->active_self()) return;
  Component* b = focused_.get();
  Object* frame = shown->find_child("Frame");
  // With nothing in reach (an advert before its Close shows) the ring waits unseen.
  const bool drawn = b && b->object().active_in_hierarchy();
  frame->set_active(drawn);
  if (!drawn) return;
  const Rect r = rect_of(ui_now(), *b);
  const float g = kRingGap, w = kRingWidth;
  const Rect outer{r.x - g - w, r.y - g - w, r.w + 2 * (g + w), r.h + 2 * (g + w)};
  ui::apply(*frame->get<RectTransform>(), Place::at({0, 0}, {outer.x, outer.y}, {outer.w, outer.h}));
  // The button's own shape, grown by the gap: a pill, a disc or a card's corners.
  const Image* face = b->object().get<Image>();
  const float radius = face ? std::min({face->corner_radius, r.w / 2, r.h / 2}) : 0.f;
  frame->get<Image>()->corner_radius = radius > 0 ? radius + g + w : w;
}

}  // namespace velora::platform
