/*
 * Runs a one-line UTF-8 text field. Each update takes the frame's typed text, then Backspace,
 * redraws when the value or the caret phase changed, and handles Enter last, so on_submit also
 * gets text typed in that frame. Typed and set text both pass through append_within, which
 * enforces the limit in code points.
 */
#include "platform/input/text_input.hpp"

#include <cmath>

#include "platform/engine/engine.hpp"
#include "platform/engine/object.hpp"
#include "platform/input/input.hpp"

namespace velora::platform {
namespace {

constexpr double kBlinkSeconds = 0.5;

// In UTF-8 each byte after a character's first has the form 10xxxxxx: é is C3 A9, and only A9
// matches.
bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

size_t code_points(const std::string& s) {
  size_t n = 0;
  for (char c : s) n += is_continuation(c) ? 0 : 1;
  return n;
}

// Strips the trailing continuation bytes and then the lead byte, so "aé" (61 C3 A9) becomes "a",
// not a broken sequence.
void drop_last_code_point(std::string& s) {
  while (!s.empty() && is_continuation(s.back())) s.pop_back();
  if (!s.empty()) s.pop_back();
}

// Appends `typed` one code point at a time while there is room; control
// characters never enter a field.
void append_within(std::string& value, const std::string& typed, int max_characters) {
  size_t count = code_points(value);
  for (size_t at = 0; at < typed.size();) {
    size_t end = at + 1;
    while (end < typed.size() && is_continuation(typed[end])) ++end;
    if (count >= static_cast<size_t>(max_characters)) break;
    if (static_cast<unsigned char>(typed[at]) >= 0x20 && typed[at] != 0x7f) {
      value.append(typed, at, end - at);
      ++count;
    }
    at = end;
  }
}

}  // namespace

// The text arrives as a copy, so clearing value first does no harm even when a caller passes the
// field's own value.
void TextInput::set_value(std::string text) {
  value.clear();
  append_within(value, text, max_characters);
  refresh(caret_on_);
}

void TextInput::on_enable() { engine().system<Input>().start_text_entry(); }
// Copes with an engine that has no Input at this point, which on_enable does not.
void TextInput::on_disable() {
  if (Input* input = engine().find_system<Input>()) input->stop_text_entry();
}

void TextInput::update() {
  Input& input = engine().system<Input>();
  bool changed = false;
  if (!input.text_this_frame().empty()) {
    append_within(value, input.text_this_frame(), max_characters);
    changed = true;
  }
  if (input.key_pressed_this_frame(Key::Backspace) && !value.empty()) {
    drop_last_code_point(value);
    changed = true;
  }
  // The caret shows in the first half of each one-second cycle: at 3.2 s the remainder 0.2 shows
  // it, at 3.7 s 0.7 hides it.
  const bool caret = std::fmod(engine().clock().unscaled_time(), 2 * kBlinkSeconds) < kBlinkSeconds;
  if (changed || caret != caret_on_) refresh(caret);
  if ((input.key_pressed_this_frame(Key::Return) || input.key_pressed_this_frame(Key::KeypadEnter)) && on_submit) {
    on_submit(value);
  }
}

void TextInput::refresh(bool caret) {
  caret_on_ = caret;
  Text* text = shown.get();
  if (!text) return;
  if (value.empty()) {
    text->text = (caret ? "|" : " ") + placeholder;
    text->color = theme::kInkSoft;
  } else {
    text->text = value + (caret ? "|" : " ");
    text->color = theme::kInk;
  }
}

namespace ui {
TextInput& text_input(Object& parent, std::string name, const Place& place, std::string placeholder,
                      const TextStyle& style) {
  Object& field = node(parent, std::move(name), place);
  Image& box = field.add<Image>();
  box.color = theme::kCardShade;
  box.corner_radius = 24;
  Text& shown = label(field, "Value", Place::fill(28), placeholder, style, theme::kInkSoft);
  shown.align = Text::Align::Left;
  shown.wrap = false;
  TextInput& input = field.add<TextInput>();
  input.placeholder = std::move(placeholder);
  input.shown = &shown;
  return input;
}
}  // namespace ui

}  // namespace velora::platform
