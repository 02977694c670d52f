/*
 * Builds the GM8 screen: one canvas carrying the controller, the question source and their audio
 * source, with the play area and the results panel below it. The components are added first
 * because the panel builders store pointers to their parts in them, and siblings created later lie
 * in front of earlier ones. During play the wheel's on_stop hands the won seconds to WHControl,
 * while the listen button and the option cards call WHLib directly. The listening, answers and
 * verdict panels start out inactive, and WHLib shows them in turn.
 */
#include "games/quiz/vadez_ez_evav/wh_layout.hpp"

#include <cmath>
#include <numbers>

#include "core/answer_face.hpp"
#include "core/click_handler.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "core/sound_board.hpp"
#include "core/top_bar.hpp"
#include "core/ui_common.hpp"
#include "games/quiz/common/quiz_look.hpp"
#include "games/quiz/vadez_ez_evav/prize_wheel.hpp"
#include "games/quiz/vadez_ez_evav/wh_control.hpp"
#include "games/quiz/vadez_ez_evav/wh_lib.hpp"
#include "hub/end_game.hpp"
#include "hub/end_game_layout.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/input/answer_key.hpp"
#include "platform/input/tap_spot.hpp"

namespace velora {
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;
using platform::Color;
using platform::Object;
using platform::Place;
using platform::Vec2;

namespace {
// Picks both the backdrop and the title from the game list. The canvas name "GM8" is written out
// separately below, so it has to change along with this number.
constexpr int kGame = 8;
// Clockwise from the slice under the pointer at rest, as the wheel art is painted.
constexpr int kSliceSeconds[] = {5, 2, 8, 3, 10, 1, 6, 4};
constexpr Vec2 kWheelCentre{0, 60};
constexpr float kWheelSize = 860;
constexpr float kSliceLabelRadius = 0.34f * kWheelSize;
constexpr Vec2 kOptionSize{900, 150};
constexpr float kOptionStep = 190;  // 40 between two answers

// Angles run clockwise from the top, so sine gives x and cosine gives y. With 8 slices, slice 2
// sits at 90 degrees: its chip lands at about (292, 0), right of the centre, and reads "8s". The
// order must match slice_seconds, or a label would promise another reward than the wheel reports.
void add_slice_labels(Object& wheel, int slices) {
  for (int i = 0; i < slices; ++i) {
    const float clockwise = 360.f * static_cast<float>(i) / static_cast<float>(slices);
    const float radians = clockwise * std::numbers::pi_v<float> / 180.f;
    const Vec2 at{kSliceLabelRadius * std::sin(radians), kSliceLabelRadius * std::cos(radians)};
    // Dark numbers on a white chip read on every slice colour, dark or bright.
    platform::Image& chip = ui::image(wheel, composed_key("Chip", i), Place::center(at, {150, 96}),
                                      Color{1, 1, 1, 0.92f});
    chip.corner_radius = 48;
    chip.raycast_target = false;
    ui::label(chip.object(), composed_key("Slice", i), Place::fill(12), composed_key("", kSliceSeconds[i]) + "s",
              type::kNumber, theme::kInk);
    // Read from the centre outwards, as the numbers on a real wheel.
    chip.object().get<platform::RectTransform>()->rotation.z = -clockwise;
  }
}

// Without the wheel art: white spokes between the slices and a hub, on a plain disc.
void add_drawn_spokes(Object& wheel, int slices) {
  for (int i = 0; i < slices; ++i) {
    // Half a slice on from the label angle, so a spoke falls between two labels: with 8 slices the
    // first is at 22.5 degrees, the next at 67.5.
    const float edge = 360.f * (static_cast<float>(i) + 0.5f) / static_cast<float>(slices);
    // The pivot is the lower end of the line, placed on the wheel's centre, so the rotation below
    // swings it like a clock hand. Its length is the radius, 430.
    const Place spoke{{.5f, .5f}, {.5f, .5f}, {.5f, 0}, {0, 0}, {8, kWheelSize / 2}};
    platform::Image& line = ui::image(wheel, composed_key("Spoke", i), spoke, theme::kLight);
    line.raycast_target = false;
    line.object().get<platform::RectTransform>()->rotation.z = -edge;
  }
  // Created after the spokes so that it covers the point where they meet.
  platform::Image& hub = ui::image(wheel, "Hub", Place::center({0, 0}, {100, 100}), theme::kInk);
  hub.corner_radius = 50;
  hub.raycast_target = false;
}

void add_wheel_panel(Object& play, WHControl& control) {
  platform::Engine& e = play.engine();
  Object& panel = ui::node(play, "_Wheel", Place::fill());
  control._Wheel = &panel;
  const platform::ImageAsset art = e.resources().image("Sprites/wheel");
  platform::Image& face = ui::image(panel, "PrizeWheel", Place::center(kWheelCentre, {kWheelSize, kWheelSize}),
                                    art ? Color::white() : theme::kSecondary, art);
  // Half the side of the square makes the plain face a full disc; the art is drawn unrounded.
  face.corner_radius = art ? 0 : kWheelSize / 2;
  PrizeWheel& wheel = face.object().add<PrizeWheel>();
  face.object().add<platform::TapSpot>();  // Enter, Space or A spin it as a tap does
  wheel.slice_seconds.assign(std::begin(kSliceSeconds), std::end(kSliceSeconds));
  // The callback keeps a Ref and checks it at the call, so a spin that ends after the controller
  // is gone does nothing.
  wheel.on_stop = [target = platform::Ref<WHControl>(&control)](int seconds) {
    if (WHControl* c = target.get()) c->resOfSpin(seconds);
  };
  // Spokes come before labels so that the number chips lie over them. Both are children of the
  // face and turn with it.
  if (!art) add_drawn_spokes(face.object(), static_cast<int>(std::size(kSliceSeconds)));
  add_slice_labels(face.object(), static_cast<int>(std::size(kSliceSeconds)));

  // The wheel's top rim is at 60 + 430 = 490, so the pointer's centre is at 510 and its picture
  // overlaps the rim. It hangs on the panel rather than on the face, so it stays still while the
  // wheel turns.
  const Vec2 pointer_at = kWheelCentre + Vec2{0, kWheelSize / 2 + 20};
  if (platform::ImageAsset pointer = e.resources().image("Sprites/wheel_pointer")) {
    ui::image(panel, "Pointer", Place::center(pointer_at, {110, 146}), Color::white(), pointer).raycast_target = false;
  } else {
    ui::label(panel, "Pointer", Place::center(pointer_at, {140, 140}), "\u25BC", type::kGlyph, theme::kBad);
  }
  ui::label(panel, "Hint", Place::center({0, -470}, {900, 80}), "Tap or flick the wheel!", type::kHeading, theme::kInk);
  platform::Text& prize = ui::label(panel, "Prize", Place::center({0, -590}, {600, 130}), "", type::kTitle,
                                    theme::kSecondary);
  wheel.prize_label = &prize;
}

void add_listening_panel(Object& play, WHLib& lib) {
  Object& panel = ui::panel(play, "_Listenning", Place::center({0, -40}, {920, 1000}));
  lib._Listenning = &panel;
  add_glyph_disc(panel, "Note", Place::at({0.5f, 1}, {0, -60}, {200, 200}), "UI/glyph_note", "\u266A", theme::kPrimary);
  platform::Text& prep = ui::label(panel, "txtPrepListen", Place::at({0.5f, 1}, {0, -290}, {860, 200}), "", type::kBody,
                                   theme::kInk);
  lib.txtPrepListen = &prep;
  platform::Button& listen = add_glyph_button(panel, "_PLButton", Place::at({0.5f, 0}, {0, 110}, {360, 360}),
                                              "UI/glyph_play", "\u25B6", theme::kGood,
                                              click_handler(lib, &WHLib::callToPlay));
  lib._PLButton = &listen.object();
  platform::Text& left = ui::label(panel, "countdown", Place::at({0.5f, 0}, {0, 160}, {820, 260}), "", type::kHero,
                                   theme::kSecondary);
  lib.countdown = &left;
  panel.set_active(false);
}

void add_answers(Object& play, WHLib& lib) {
  Object& answers = ui::node(play, "_Answers", Place::center({0, -140}, {940, 1000}));
  lib._Answers = &answers;
  ui::label(answers, "Prompt", Place::at({0.5f, 1}, {0, 64}, {900, 90}), "Which song was it?", type::kHeading,
            theme::kInk);
  for (int i = 0; i < static_cast<int>(lib.answerTXT.size()); ++i) {
    // Row 2 is the middle one: y runs 380, 190, 0, -190, -380 from the first answer to the last.
    const float y = (2.f - static_cast<float>(i)) * kOptionStep;
    platform::Button& card = add_answer_card(answers, composed_key("userPick", i), Place::center({0, y}, kOptionSize),
                                             click_handler(lib, &WHLib::userPick, i));
    card.object().add<platform::AnswerKey>(i);
    // Relies on add_answer_card naming its text "Label", so the lookup has to come before the
    // rename.
    Object& label = *card.object().find_child("Label");
    label.set_name(composed_key("answerTXT", i));
    // The slot, the click handler and the answer key share one index, which WHLib compares with
    // correctChoice.
    lib.answerTXT[static_cast<size_t>(i)] = label.get<platform::Text>();
  }
  answers.set_active(false);

  // Between a pick and the next step the verdict stands where the options were.
  Object& verdict = ui::panel(play, "_Verdict", Place::center({0, -140}, {860, 300}));
  verdict.get<platform::Image>()->raycast_target = false;
  platform::Text& said = ui::label(verdict, "Label", Place::fill(30), "", type::kHeading, theme::kInk);
  // Its words readable on the answer's colour, its corner ticked or crossed.
  add_answer_face(verdict, *verdict.get<platform::Image>(), said);
  lib._Verdict = &verdict;
  lib.verdictTxt = &said;
  verdict.set_active(false);
}
}  // namespace

void build_vadez_ez_evav(platform::Engine& engine) {
  Object& canvas = ui::canvas(engine, "GM8");
  // WHLib::player() looks for the audio source on its own object, so it has to sit on this canvas
  // beside the library.
  canvas.add<platform::AudioSource>();
  WHControl& control = canvas.add<WHControl>();
  WHLib& lib = canvas.add<WHLib>();
  control.sLib = &lib;
  lib.wControl = &control;
  lib.soundFX = {sound_clip(engine, Cue::Right), sound_clip(engine, Cue::Wrong)};
  UICommon& common = canvas.add<UICommon>();

  add_game_backdrop(canvas, composed_key("UI/bg_game", kGame));
  add_top_bar(canvas, {.title = std::string(MyCommon::_ListGameNames[kGame]),
                       .on_home = click_handler(common, &UICommon::ClickQuit)});
  Object& play = ui::node(canvas, "_PlayUI", Place::fill());
  control._PlayUI = &play;
  platform::Text& round = add_pill(play, "RoundPill", Place::center({0, 660}, {380, 110}), "", theme::kPrimary,
                                   type::kHeading);
  round.object().set_name("txtRound");
  control.txtRound = &round;
  add_wheel_panel(play, control);
  add_listening_panel(play, lib);
  add_answers(play, lib);
  control._Over = &build_results_panel(canvas).object();
  // Hidden until the controller starts, so no tap lands before it.
  play.set_active(false);
}

}  // namespace velora
