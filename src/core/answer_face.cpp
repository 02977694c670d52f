/*
 * Derives an answer card's label colour and marks from the colour of its face. The flow is one
 * way: a quiz colours the face, and the component's late update reads it and adjusts the rest, so
 * no quiz has to report an outcome separately.
 */
#include "core/answer_face.hpp"

#include <cmath>

#include "platform/engine/object.hpp"
#include "platform/ui/layout.hpp"

namespace velora {
namespace theme = platform::theme;
namespace ui = platform::ui;
using platform::Color;
using platform::Place;

namespace {
constexpr float kMark = 84;  // the mark's disc, canvas units

// Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted. Black
// gives 0 and white 1.
double luminance(Color c) {
  auto channel = [](float v) {
    return v <= 0.03928f ? v / 12.92 : std::pow((static_cast<double>(v) + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrast(Color a, Color b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

platform::Object& make_mark(platform::Object& card, std::string name, const char* glyph, Color colour) {
  platform::Image& disc = ui::image(card, std::move(name),
                                    Place{{1, 1}, {1, 1}, {0.5f, 0.5f}, {-18, -18}, {kMark, kMark}}, theme::kCard);
  disc.corner_radius = kMark / 2;
  disc.drop_shadow = true;
  // The disc overlaps the card's corner and must not catch the taps meant for the card.
  disc.raycast_target = false;
  ui::label(disc.object(), "Glyph", Place::fill(14), glyph, platform::type::kGlyph, colour);
  // The glyph is a child of the disc, so switching the disc hides or shows both.
  disc.object().set_active(false);
  return disc.object();
}

// Does nothing for an empty reference, as on a card without marks, and calls set_active only on a
// real change, since this runs at every late update.
void show(const platform::Ref<platform::Object>& o, bool shown) {
  if (platform::Object* p = o.get(); p && p->active_self() != shown) p->set_active(shown);
}
}  // namespace

Color readable_on(Color face) {
  return contrast(face, theme::kLight) >= contrast(face, theme::kInk) ? theme::kLight : theme::kInk;
}

// The marks need the exact colours kRight or kWrong; a blend on the way to one of them shows
// neither. The label keeps its own alpha, so a fade running on it isn't undone.
void AnswerFace::late_update() {
  const platform::Image* f = face.get();
  if (!f) return;
  if (platform::Text* t = label.get()) {
    Color ink = readable_on(f->color);
    ink.a = t->color.a;
    t->color = ink;
  }
  show(rightMark, f->color == answer_look::kRight);
  show(wrongMark, f->color == answer_look::kWrong);
}

AnswerFace& add_answer_face(platform::Object& card, platform::Image& face, platform::Text& label, bool marks) {
  AnswerFace& look = card.add<AnswerFace>();
  look.face = &face;
  look.label = &label;
  if (!marks) return look;
  look.rightMark = &add_answer_mark(card, "RightMark", true);
  look.wrongMark = &add_answer_mark(card, "WrongMark", false);
  return look;
}

// The mark comes back hidden. Outside an AnswerFace, the caller has to show it itself.
platform::Object& add_answer_mark(platform::Object& card, std::string name, bool right) {
  return make_mark(card, std::move(name), right ? "\u2714" : "\u2716",
                   right ? answer_look::kRight : answer_look::kWrong);
}

}  // namespace velora
