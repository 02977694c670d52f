/*
 * Animates a score without touching the line's text. count splits the text into words and a
 * trailing number, makes the line transparent and shows a styled copy over it; update advances the
 * copy, and finish hides it and restores the line.
 */
#include "hub/count_up.hpp"

#include <algorithm>
#include <charconv>

#include "core/my_utils.hpp"
#include "platform/engine/object.hpp"
#include "platform/ui/layout.hpp"

namespace velora {

void CountUp::count() {
  // A count still running must end first, or the alpha of 0 it set would be saved below as the
  // line's own.
  finish();
  auto* line = object().get<platform::Text>();
  if (!line) return;
  const std::string& text = line->text;
  size_t digits = text.size();
  while (digits > 0 && text[digits - 1] >= '0' && text[digits - 1] <= '9') --digits;
  if (digits == text.size()) return;
  int value = 0;
  // A number too large for int leaves value at 0, so the line is simply shown without a count.
  std::from_chars(text.data() + digits, text.data() + text.size(), value);
  if (value <= 0) return;
  // For "score: 120", digits is 7, words_ is "score: " and the target is 120.
  words_ = text.substr(0, digits);
  target_ = value;
  if (!shown_) {
    platform::Text& copy = platform::ui::label(object(), "Count", platform::Place::fill(), "");
    shown_ = &copy;
  }
  platform::Text& copy = *shown_;
  // The line's own style, whatever it is.
  copy.face = line->face;
  copy.font_size = line->font_size;
  copy.color = line->color;
  copy.align = line->align;
  copy.valign = line->valign;
  copy.wrap = line->wrap;
  copy.min_font_size = line->min_font_size;
  copy.object().set_active(true);
  line_alpha_ = line->color.a;
  line->color.a = 0;
  left_ = kSeconds;
  show_count(0);
}

void CountUp::show_count(int value) {
  if (platform::Text* copy = shown_.get()) copy->text = composed_key(words_, value);
}

void CountUp::update() {
  if (left_ <= 0) return;
  left_ -= engine().clock().unscaled_delta();
  if (left_ <= 0) {
    finish();
    return;
  }
  // Fast at first and slowing into the score, as a counter settles.
  const float done = 1 - left_ / kSeconds;
  // Halfway through, done is 0.5 and eased 0.75, so a target of 120 shows 90.
  const float eased = 1 - (1 - done) * (1 - done);
  show_count(std::clamp(static_cast<int>(static_cast<float>(target_) * eased), 0, target_));
}

void CountUp::on_disable() { finish(); }

void CountUp::finish() {
  // Without a count to end, line_alpha_ must not overwrite the line's alpha. The copy is checked
  // too, because update calls this with left_ already at or below zero.
  if (left_ <= 0 && (!shown_ || !shown_->object().active_self())) return;
  left_ = 0;
  if (auto* line = object().get<platform::Text>()) line->color.a = line_alpha_;
  if (platform::Text* copy = shown_.get()) copy->object().set_active(false);
}

}  // namespace velora
