/*
 * Lets a key press stand in for a tap on an answer button. start() builds the badge, and update()
 * shows or hides it and turns a matching key into a click.
 */
#include "platform/input/answer_key.hpp"

#include "platform/input/input.hpp"
#include "platform/input/play_keys.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/layout.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora::platform {
namespace {
constexpr float kBadgeSize = 64;
constexpr float kBadgeInset = 14;
}  // namespace

void AnswerKey::start() {
  Image& badge = ui::image(object(), "Key", Place::at({0, 1}, {kBadgeInset, -kBadgeInset}, {kBadgeSize, kBadgeSize}),
                           theme::kInk);
  badge.corner_radius = kBadgeSize / 2;
  // Hit testing passes over the badge and its letter to what lies beneath.
  badge.raycast_target = false;
  Text& key = ui::label(badge.object(), "Label", Place::fill(), answer_key_label(option_), type::kCaption,
                        theme::kLight);
  key.raycast_target = false;
  badge.object().set_active(engine().system<Input>().keyboard_in_use());
  badge_ = &badge.object();
}

void AnswerKey::update() {
  const Input& input = engine().system<Input>();
  if (Object* badge = badge_.get()) badge->set_active(input.keyboard_in_use());
  const auto pressed = answer_pressed(input);
  if (!pressed || *pressed != option_) return;
  auto* button = object().get<Button>();
  const auto* rect = object().get<RectTransform>();
  if (!button || !rect || !button->can_click()) return;
  // Only the centre is tested: a dialog covering it yields another target or none, and the key
  // does nothing.
  if (input.target_at(rect->canvas_rect().center()) != button) return;  // covered, or off the canvas
  button->click();
}

}  // namespace velora::platform
