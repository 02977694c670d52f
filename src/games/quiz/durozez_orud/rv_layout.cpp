/*
 * Builds the whole game screen once and stores references to its parts in RVControl. The option
 * cards and the Next, pause and resume buttons call RVControl, while the title strip's home button
 * and the pause screen's quit button call UICommon. The controller and the song source hold
 * references to each other. The components and aColor must be in place before the play area is
 * built, because its handlers bind to the controller and the chosen box reads its first colour.
 */
#include "games/quiz/durozez_orud/rv_layout.hpp"

#include "core/answer_face.hpp"
#include "core/click_handler.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "core/top_bar.hpp"
#include "core/ui_common.hpp"
#include "games/quiz/common/quiz_look.hpp"
#include "games/quiz/durozez_orud/rv_control.hpp"
#include "games/quiz/durozez_orud/rv_song_lib.hpp"
#include "hub/end_game.hpp"
#include "hub/end_game_layout.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/input/answer_key.hpp"
#include "platform/tween/dialog_motion.hpp"
#include "platform/tween/tween.hpp"

namespace velora {
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;
using platform::Color;
using platform::Object;
using platform::Place;
using platform::Vec2;

namespace {
constexpr int kGame = 9;
constexpr int kOptions = 4;
constexpr Vec2 kOptionSize{900, 160};
// Measured centre to centre: cards 160 high leave 30 between them, and four of them take 3 × 190 +
// 160 = 730 of the panel's 780.
constexpr float kOptionStep = 190;
// The options' panel; the chosen box travels in a lane kChosenOffset above
// it, so that (0, y - offset) in the lane is the option at y.
constexpr Vec2 kAnswerCentre{0, -250};
constexpr Vec2 kAnswerSize{940, 780};
constexpr Vec2 kBannerCentre{0, 470};

// Writes the new object into field, a reference to one of the controller's members, so each call
// fills a different one. The icons and the round banner share kBannerCentre and would overlap if
// shown together; each icon starts hidden.
void add_playback_icon(Object& parent, std::string name, platform::Ref<Object>& field, std::string_view glyph,
                       std::string caption, Color color) {
  Object& icon = ui::node(parent, std::move(name), Place::center(kBannerCentre, {620, 420}));
  field = &icon;
  platform::Image& disc = ui::image(icon, "Disc", Place::at({0.5f, 1}, {0, 0}, {260, 260}), color);
  disc.corner_radius = 130;
  disc.drop_shadow = true;
  disc.raycast_target = false;
  ui::label(disc.object(), "Glyph", Place::fill(), std::string(glyph), type::kGlyph, theme::kLight);
  // Each leg of the pulse takes 0.45 s, out to 1.08 times the size or back, and it repeats without
  // end.
  platform::tween::scale(*disc.object().get<platform::RectTransform>(), {1.08f, 1.08f, 1}, 0.45f)
      .ease(platform::Ease::InOutSine)
      .loops(platform::kInfinite, platform::Loop::PingPong);
  add_pill(icon, "Caption", Place::at({0.5f, 0}, {0, 0}, {560, 100}), std::move(caption), theme::kInk, type::kCaption);
  icon.set_active(false);
}

void add_play_area(Object& canvas, RVControl& control) {
  Object& play = ui::node(canvas, "_PlayUI", Place::fill());
  control._PlayUI = &play;
  add_glyph_button(play, "clickPause", Place::at({1, 1}, {-40, -35}, {130, 130}), "UI/glyph_pause", "II",
                   theme::kPrimary, click_handler(control, &RVControl::clickPause));

  platform::Text& banner = ui::label(play, "_RoundTxt", Place::center(kBannerCentre, {900, 180}), "", type::kHero,
                                     theme::kPrimary);
  control._RoundTxt = &banner;
  add_playback_icon(play, "_ICReverse", control._ICReverse, "\u25C0\u25C0", "playing backwards\u2026",
                    theme::kSecondary);
  add_playback_icon(play, "_ICNormal", control._ICNormal, "\u25B6", "now forwards", theme::kGood);

  Object& options = ui::node(play, "_AnswerContainer", Place::center(kAnswerCentre, kAnswerSize));
  control._AnswerContainer = &options;
  ui::label(options, "Prompt", Place::at({0.5f, 1}, {0, 70}, {900, 70}), "Which song is it?", type::kBody, theme::kInk);
  for (int i = 0; i < kOptions; ++i) {
    // Spaces the cards evenly about the panel's centre: i = 0, 1, 2, 3 gives y = 285, 95, −95,
    // −285. The 1.5 is half of kOptions − 1 and must change with it.
    const float y = (1.5f - static_cast<float>(i)) * kOptionStep;
    platform::Button& card = add_answer_card(options, composed_key("answer", i), Place::center({0, y}, kOptionSize),
                                             click_handler(control, &RVControl::userAnswer, i));
    card.object().add<platform::AnswerKey>(i);
    // add_answer_card has to provide a child called "Label", as the result is dereferenced at
    // once. The lookup uses that name, so it must come before the rename.
    Object& label = *card.object().find_child("Label");
    label.set_name(composed_key("sNames", i));
    // Both vectors grow in step, so index i in them is the same i that is bound to userAnswer.
    control.answer.push_back(&card.object());
    control.sNames.push_back(label.get<platform::Text>());
  }

  // The lane's centre is at y = −70, 180 above the options' −250. Option 0 is at 285 in its panel,
  // so a box at 105 in the lane covers it: −70 + 105 = 35 = −250 + 285. Created after the options,
  // the lane draws over them.
  Object& lane = ui::node(play, "ChosenLane",
                          Place::center(kAnswerCentre + Vec2{0, RVControl::kChosenOffset}, kAnswerSize));
  platform::Image& box = ui::image(lane, "_ChosenOBJ", Place::center({0, 0}, {kOptionSize.x, 200}), control.aColor[0]);
  box.corner_radius = theme::kButtonRadius;
  box.drop_shadow = true;
  control._ChosenOBJ = &box.object();
  platform::Text& picked = ui::label(box.object(), "_PickedName", Place::at({0.5f, 1}, {0, -22}, {840, 90}), "",
                                     type::kHeading, theme::kLight);
  control._PickedName = &picked;
  platform::Text& verdict = ui::label(box.object(), "_ChosenTxt", Place::at({0.5f, 0}, {0, 22}, {840, 70}), "",
                                      type::kBody, theme::kLight);
  control._ChosenTxt = &verdict;
  add_answer_face(box.object(), box, verdict);
  // Anchored to the box's bottom edge with its own top as pivot, the button hangs 60 below the
  // box. As a child it moves and hides with it.
  platform::Button& next = ui::button(box.object(), "_NextBTN",
                                      Place{{.5f, 0}, {.5f, 0}, {.5f, 1}, {0, -60}, {480, 150}}, "Next",
                                      click_handler(control, &RVControl::ClickNext), platform::ButtonStyle::Accent);
  next.object().get<platform::Image>()->drop_shadow = true;
  control._NextBTN = &next.object();
  box.object().set_active(false);
}

// Takes both components because Resume goes to RVControl and quitting goes to UICommon.
// BackControl is attached to Resume, not to the quit button.
void add_pause_screen(Object& canvas, RVControl& control, UICommon& common) {
  Object& pause = ui::node(canvas, "_PauseScreen", Place::fill());
  control._PauseScreen = &pause;
  ui::blocker(pause);
  Object& card = ui::panel(pause, "Card", Place::center({0, 0}, {820, 640}));
  pause.add<platform::PopInOnShow>().card = &card;
  ui::label(card, "Title", Place::at({0.5f, 1}, {0, -70}, {700, 110}), "Paused", type::kTitle);
  ui::button(card, "clickResume", Place::at({0.5f, 0}, {0, 240}, {560, 150}), "Resume",
             click_handler(control, &RVControl::clickResume))
      .object()
      .add<platform::BackControl>();
  ui::button(card, "ClickQuit", Place::at({0.5f, 0}, {0, 70}, {560, 130}), "Quit to the hub",
             click_handler(common, &UICommon::ClickQuit), platform::ButtonStyle::Neutral);
}
}  // namespace

void build_durozez_orud(platform::Engine& engine) {
  Object& canvas = ui::canvas(engine, "GM9");
  canvas.add<platform::AudioSource>();
  RVControl& control = canvas.add<RVControl>();
  RVSongLib& lib = canvas.add<RVSongLib>();
  control.sLib = &lib;
  lib.rControl = &control;
  control.aColor = {theme::kPrimary, answer_look::kRight, answer_look::kWrong};
  UICommon& common = canvas.add<UICommon>();

  add_game_backdrop(canvas, composed_key("UI/bg_game", kGame));
  add_top_bar(canvas, {.title = std::string(MyCommon::_ListGameNames[kGame]),
                       .on_home = click_handler(common, &UICommon::ClickQuit)});
  add_play_area(canvas, control);
  control._Pregame = &add_pregame_card(canvas, "_Pregame", kGame,
                                       "A song plays backwards.\nPick its title, then hear it\nthe right way round.\n"
                                       "One wrong answer ends the game!",
                                       "CallANewRound", click_handler(control, &RVControl::CallANewRound));
  add_pause_screen(canvas, control, common);
  // Built last, so the results draw over the play area and the pause screen.
  control._Over = &build_results_panel(canvas).object();
  // Hidden until the controller starts, so no tap lands before it.
  for (Object* panel : {control._Pregame.get(), control._PlayUI.get(), control._PauseScreen.get()})
    panel->set_active(false);
}

}  // namespace velora
