/*
 * Lays out game 7 and fills the public fields of a Cocktail with the parts it drives. The
 * component is added to the canvas before the rest, because the helpers store references in it and
 * bind their buttons to its methods. Option i has the same index in its position, its tap handler,
 * its answer key and the controller's arrays. Parts made later are drawn over earlier ones, so the
 * pre-game card and the results panel come after the play area. When the build ends, the play
 * area, the pre-game card and the results panel are all inactive.
 */
#include "games/quiz/zuvev_araririz/cocktail_layout.hpp"

#include "core/answer_face.hpp"
#include "core/click_handler.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "core/sound_board.hpp"
#include "core/top_bar.hpp"
#include "core/ui_common.hpp"
#include "games/quiz/common/quiz_look.hpp"
#include "games/quiz/zuvev_araririz/cocktail.hpp"
#include "hub/end_game.hpp"
#include "hub/end_game_layout.hpp"
#include "platform/input/answer_key.hpp"

namespace velora {
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;
using platform::Color;
using platform::Object;
using platform::Place;
using platform::Vec2;

namespace {
// Option backgrounds once revealed, in the colours every quiz answers in: a
// song that was playing, one that was not. The reveal shows every option;
// only the player's own picks carry a tick or a cross.
constexpr Color kRevealedRight = answer_look::kRight;
constexpr Color kRevealedWrong = answer_look::kWrong;
constexpr int kGame = 7;
constexpr int kHearts = 3;
constexpr Vec2 kOptionSize{470, 230};
// The columns stand 500 apart for cards 470 wide and the rows 260 apart for cards 230 tall, so the
// gap is 30 both ways. A change to kOptionSize has to keep these in step.
constexpr float kColumnX = 250;
constexpr float kRowY[3] = {290, 30, -230};
// The sign shows 18 beyond the card on each side, which is less than the gap of 30, so it never
// reaches the neighbouring card.
constexpr Vec2 kCheckSignSize{kOptionSize.x + 36, kOptionSize.y + 36};

void add_options(Object& play, Cocktail& game) {
  Object& area = ui::node(play, "_QuizArea", Place::center({0, -40}, {1040, 840}));
  game._QuizArea = &area;
  // Drawn first, so it frames the option it stands behind.
  platform::Image& sign = ui::image(area, "_CheckSign", Place::center({0, 0}, kCheckSignSize), theme::kAccent);
  sign.corner_radius = theme::kButtonRadius + 14;
  sign.raycast_target = false;
  game._CheckSign = sign.object().get<platform::RectTransform>();
  // It was placed at the centre of the area, which is no option's position, so it starts hidden.
  sign.object().set_active(false);

  for (int i = 0; i < Cocktail::kOptions; ++i) {
    // Fills the grid row by row, left then right. Option 3 has remainder 1 and row 1, so it lands
    // at (250, 30).
    const Vec2 at{(i % 2 == 0 ? -1.f : 1.f) * kColumnX, kRowY[i / 2]};
    // The sign and the cards share one parent and are both placed from its centre, so this
    // position fits the sign as it stands, with no conversion.
    game.pForCheck[static_cast<size_t>(i)] = at;
    platform::Button& card = add_answer_card(area, composed_key("_OBack", i), Place::center(at, kOptionSize),
                                             click_handler(game, &Cocktail::TapAnOptions, i), false);
    card.object().add<platform::AnswerKey>(i);
    Object& o = card.object();
    game._OBack[static_cast<size_t>(i)] = o.get<platform::Image>();
    Object& label = *o.find_child("Label");
    // The lookup by "Label" has to come before this; afterwards the text goes by its numbered
    // name.
    label.set_name(composed_key("_OName", i));
    game._OName[static_cast<size_t>(i)] = label.get<platform::Text>();
    game._OCorrect[static_cast<size_t>(i)] = &add_answer_mark(o, composed_key("_OCorrect", i), true);
    game._OWrong[static_cast<size_t>(i)] = &add_answer_mark(o, composed_key("_OWrong", i), false);
  }
}

// What the reveal's colours mean, over the "Checking…" pill while it shows.
void add_check_legend(Object& check_pill) {
  // As a child of the pill, the legend shows and hides with it and needs no field in Cocktail.
  platform::Image& legend = ui::image(check_pill, "Legend", Place::at({0.5f, 1}, {0, 130}, {980, 96}), theme::kCard);
  legend.corner_radius = 48;
  legend.raycast_target = false;
  const struct {
    Color colour;
    const char* meaning;
  } keys[] = {{kRevealedRight, "one of the three"}, {kRevealedWrong, "not playing"}};
  for (int i = 0; i < 2; ++i) {
    // x is the left edge of an entry: -450 for the first, 20 for the second. The swatch, 56 wide
    // and centred at x + 30, ends at x + 58. The text starts one gap further on, and the 165 is
    // half its width of 330, since places are given by their centre.
    const float x = -450.f + 470.f * static_cast<float>(i);
    platform::Image& swatch = ui::image(legend.object(), composed_key("Swatch", i),
                                        Place::at({0.5f, 0.5f}, {x + 30, 0}, {56, 56}), keys[i].colour);
    swatch.corner_radius = 16;
    swatch.raycast_target = false;
    platform::Text& text = ui::label(legend.object(), composed_key("Means", i),
                                     Place::at({0.5f, 0.5f}, {x + 58 + theme::kGap + 165, 0}, {330, 70}),
                                     keys[i].meaning, type::kCaption, theme::kInk);
    text.align = platform::Text::Align::Left;
  }
}

void add_status_controls(Object& play, Cocktail& game) {
  // All three controls share this one place, so no more than one of them should be active at a
  // time. They leave this function hidden.
  const Place at = Place::at({0.5f, 0}, {0, 150}, {640, 160});
  platform::Button& again = ui::button(play, "_STPlay", at, "\u21BB  Hear the mix again",
                                       click_handler(game, &Cocktail::ClickStatusPlay),
                                       platform::ButtonStyle::Secondary);
  again.object().get<platform::Image>()->drop_shadow = true;
  game._STPlay = &again.object();
  platform::Button& submit = ui::button(play, "_STSubmit", at, "Submit my three",
                                        click_handler(game, &Cocktail::ClickSubmit), platform::ButtonStyle::Accent);
  submit.object().get<platform::Image>()->drop_shadow = true;
  game._STSubmit = &submit.object();
  platform::Text& checking = add_pill(play, "_STCheck", at, "Checking\u2026", theme::kInk, type::kBody);
  // add_pill returns the text, but the object to show and hide is its parent, which also carries
  // the background. Hiding the text alone would leave an empty pill on the screen.
  Object& check_pill = *checking.object().parent();
  game._STCheck = &check_pill;
  add_check_legend(check_pill);
  for (Object* o : {&again.object(), &submit.object(), &check_pill}) o->set_active(false);
}

void add_status_bar(Object& play, Cocktail& game) {
  Object& bar = ui::node(play, "StatusBar", Place::top_band(130, 230));
  const platform::ImageAsset heart = play.engine().resources().image("UI/heart");
  for (int i = 0; i < kHearts; ++i) {
    // Without the heart picture, each heart becomes a plain disc in the theme's "bad" colour: a
    // radius of 55 is half of the 110 side. With the picture, white leaves its own colours
    // unchanged. The hearts start at 60, 190 and 320, which leaves 20 between them.
    platform::Image& h = ui::image(bar, composed_key("_Hearts", i),
                                   Place::at({0, 0.5f}, {60 + i * 130.f, 0}, {110, 110}),
                                   heart ? Color::white() : theme::kBad, heart);
    h.preserve_aspect = true;
    h.corner_radius = heart ? 0 : 55;
    h.raycast_target = false;
    // Pushed from left to right, so the index in _Hearts is also the position on the bar.
    game._Hearts.push_back(&h);
  }
  platform::Text& score = add_pill(bar, "ScorePill", Place::at({1, 0.5f}, {-60, 0}, {260, 110}), "0", theme::kPrimary,
                                   type::kHeading);
  score.object().set_name("scoreText");
  game.scoreText = &score;
  ui::label(play, "Instructions", Place::top_band(90, 380), "Three songs at once \u2013 find all three!", type::kBody,
            theme::kInk);
}
}  // namespace

void build_zuvev_araririz(platform::Engine& engine) {
  Object& canvas = ui::canvas(engine, "GM7");
  Cocktail& game = canvas.add<Cocktail>();
  // The order is fixed by the controller's field: normal, picked, revealed right, revealed wrong.
  // The last two are the same constants the legend uses, so the legend cannot drift from the
  // cards.
  game._CLForBack = {theme::kCard, Color::hex(0xFFE08A), kRevealedRight, kRevealedWrong};
  game.soundFX = {sound_clip(engine, Cue::Right), sound_clip(engine, Cue::Wrong)};
  UICommon& common = canvas.add<UICommon>();

  add_game_backdrop(canvas, composed_key("UI/bg_game", kGame));
  add_top_bar(canvas, {.title = std::string(MyCommon::_ListGameNames[kGame]),
                       .on_home = click_handler(common, &UICommon::ClickQuit)});
  Object& play = ui::node(canvas, "_PlayUI", Place::fill());
  game._PlayUI = &play;
  add_status_bar(play, game);
  add_options(play, game);
  add_status_controls(play, game);
  game._Pregame = &add_pregame_card(canvas, "_Pregame", kGame,
                                    "Three songs play at once.\nPick the three titles you hear.\n"
                                    "A wrong pick costs a heart!",
                                    "ClickPlay", click_handler(game, &Cocktail::ClickPlay));
  // build_results_panel returns its panel already inactive, which is why the loop below leaves
  // _Over out.
  game._Over = &build_results_panel(canvas).object();
  // Hidden until the controller starts, so no tap lands before it.
  for (Object* panel : {game._Pregame.get(), game._PlayUI.get()}) panel->set_active(false);
}

}  // namespace velora
