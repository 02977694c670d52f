// The one look of an answer in every quiz (the entrance quiz, the music
// quizzes, the duel): a neutral white card, green when it was the right
// pick, red when it was a wrong one. Whatever colour a quiz gives the card,
// its label stays readable on it (white on a dark face, ink on a light one,
// at 4.5:1 or better), and a right or a wrong face carries a mark, a tick or
// a cross in a white disc at its corner, so the outcome reads without the
// colour too. A quiz that must not reveal an answer simply leaves that card
// neutral: the mark follows the colour and never tells more.
//
//   add_answer_face(card, *card.get<Image>(), label);
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/theme.hpp"

namespace velora {

namespace answer_look {
inline constexpr platform::Color kNeutral = platform::theme::kCard;
inline constexpr platform::Color kRight = platform::theme::kGood;  // white on it: 5.0:1
// A shade deeper than the theme's red: white on it reads at 5.6:1, and so
// above 4.5:1 still where the glyphs' soft edges meet the face.
inline constexpr platform::Color kWrong = platform::Color::hex(0xC42B34);
}  // namespace answer_look

// White or ink, whichever reads better on `face`.
platform::Color readable_on(platform::Color face);

class AnswerFace : public platform::Component {
 public:
  platform::Ref<platform::Image> face;
  platform::Ref<platform::Text> label;
  platform::Ref<platform::Object> rightMark, wrongMark;

 protected:
  // After the quiz's own update and sequences have coloured the face.
  void late_update() override;
};

// `marks` false: the label only (a face that flashes its colour in passing,
// or one whose quiz marks the player's picks itself, with add_answer_mark).
AnswerFace& add_answer_face(platform::Object& card, platform::Image& face, platform::Text& label, bool marks = true);

// The tick (`right`) or the cross in a white disc at the card's corner, hidden.
platform::Object& add_answer_mark(platform::Object& card, std::string name, bool right);

}  // namespace velora
