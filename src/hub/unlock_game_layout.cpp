/*
 * Builds the quiz panel as a tree of objects and wires it to the UnlockGame component. The holder
 * carries the quiz and its audio source, while everything visible hangs under the display, so
 * opening and closing the quiz switches only the display. Taps reach the quiz through the close
 * button and the four answer faces.
 */
#include "hub/unlock_game_layout.hpp"

#include "core/answer_face.hpp"
#include "core/click_handler.hpp"
#include "core/my_utils.hpp"
#include "core/sound_board.hpp"
#include "hub/home_control.hpp"
#include "hub/unlock_game.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/tween/dialog_motion.hpp"
#include "platform/ui/layout.hpp"

namespace velora {
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;
using platform::Object;
using platform::Place;

namespace {
// Offsets down from the card's top: 640, 895, 1150 and 1405 for the four answers. A step of 255
// less the height of 205 leaves a gap of 50.
constexpr float kFirstAnswerTop = 640;
constexpr float kAnswerStep = 255;
constexpr platform::Vec2 kAnswerSize{880, 205};
constexpr const char* kSlotLetters[UnlockGame::kSlots] = {"A", "B", "C", "D"};
}  // namespace

// The quiz and the hub are linked both ways here. _Invitation is not set here; UnlockGame checks
// it before each use.
UnlockGame& build_unlock_game(Object& canvas, HomeControl& hub) {
  platform::Engine& e = canvas.engine();
  Object& holder = ui::node(canvas, "UnlockGame", Place::fill());
  holder.add<platform::AudioSource>();
  UnlockGame& quiz = holder.add<UnlockGame>();
  quiz.hControl = &hub;
  hub.ulControl = &quiz;
  // Set before the answers are built, because their faces take _Clr[0] as their first colour.
  quiz._Clr = {theme::kCardShade, answer_look::kRight};
  quiz.sFX = {sound_clip(e, Cue::Right), sound_clip(e, Cue::Wrong)};

  Object& display = ui::node(holder, "myDisplay", Place::fill());
  quiz.myDisplay = &display;
  ui::blocker(display);
  // The whole screen but a thin edge: it covers the hub's header whole (the
  // logo and the gear) rather than cut across it, and leaves no band below.
  Object& card = ui::panel(display, "Card", Place::fill(theme::kMargin / 2));
  display.add<platform::PopInOnShow>().card = &card;

  platform::Image& pill = ui::image(card, "CountPill", Place::at({0.5f, 1}, {0, -50}, {380, 84}), theme::kCardShade);
  // Half the height of 84, which makes the ends fully round.
  pill.corner_radius = 42;
  platform::Text& count = ui::label(pill.object(), "_TxtCount", Place::fill(), "", type::kCaption, theme::kPrimary);
  quiz._TxtCount = &count;

  ui::button(card, "QuitToMenu", Place::at({1, 1}, {-30, -30}, {110, 110}), "\u2715",
             click_handler(quiz, &UnlockGame::QuitToMenu), platform::ButtonStyle::Neutral)
      .object()
      .add<platform::BackControl>();

  platform::Text& question = ui::label(card, "_TxtQuestion", Place::at({0.5f, 1}, {0, -170}, {880, 420}), "",
                                       type::kHeading, theme::kInk);
  quiz._TxtQuestion = &question;

  // The index i fixes the position, the letter, the value passed to UserAnswer and the place in
  // both vectors. Faces and texts must be pushed in slot order, or a tap would colour or judge
  // another answer.
  for (int i = 0; i < UnlockGame::kSlots; ++i) {
    const Place place = Place::at({0.5f, 1}, {0, -(kFirstAnswerTop + i * kAnswerStep)}, kAnswerSize);
    platform::Image& face = ui::image(card, composed_key("_ImgAnswer", i), place, quiz._Clr[0]);
    face.corner_radius = 44;
    face.object().add<platform::Button>(click_handler(quiz, &UnlockGame::UserAnswer, i));
    quiz._ImgAnswer.push_back(&face);

    platform::Image& badge = ui::image(face.object(), "Slot", Place::at({0, 0.5f}, {40, 0}, {110, 110}),
                                       theme::kPrimary);
    badge.corner_radius = 55;
    // The badge lies over the answer's button; it ignores taps so that they reach the face
    // beneath.
    badge.raycast_target = false;
    ui::label(badge.object(), "Letter", Place::fill(), kSlotLetters[i], type::kBody, theme::kLight);

    // The text begins at 190, clear of the badge, which ends at 40 + 110 = 150. It is 220 narrower
    // than the face: 880 - 220 = 660, which leaves 30 at the right.
    platform::Text& answer = ui::label(face.object(), composed_key("_TxtAnswer", i),
                                       Place{{0, 0}, {1, 1}, {0, .5f}, {190, 0}, {-220, -20}}, "", type::kBody);
    answer.align = platform::Text::Align::Left;
    quiz._TxtAnswer.push_back(&answer);
    add_answer_face(face.object(), face, answer);
  }
  ui::label(card, "Hint", Place::at({0.5f, 0}, {0, theme::kPadding}, {880, 60}),
            "A wrong answer ends this try. Your progress is kept.", type::kCaption, theme::kInkSoft);
  // Hidden until CallToPlay shows it; QuitToMenu hides it again.
  display.set_active(false);
  return quiz;
}

}  // namespace velora
