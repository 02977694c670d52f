/*
 * Builds the duel's object tree once and stores references to its parts in MT_Control and the two
 * MT_PlayUI panels. The same code lays out both halves in local coordinates, and player_half turns
 * the second one. A tap on an answer goes through that half's MT_PlayUI, while the ready, retry
 * and quit buttons call MT_Control directly. Later children draw over earlier ones, so the order
 * of the add_ calls is part of the layout.
 */
#include "games/quiz/duel/mt_layout.hpp"

#include "core/answer_face.hpp"
#include "core/click_handler.hpp"
#include "core/my_utils.hpp"
#include "core/sound_board.hpp"
#include "games/quiz/common/quiz_look.hpp"
#include "games/quiz/duel/first_touch_button.hpp"
#include "games/quiz/duel/mt_control.hpp"
#include "games/quiz/duel/mt_play_ui.hpp"
#include "games/quiz/duel/mt_question.hpp"
#include "platform/audio/audio_source.hpp"

namespace velora {
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;
using platform::Color;
using platform::Object;
using platform::Place;
using platform::Vec2;

namespace {
constexpr float kCircleSize = 200;
constexpr float kBarHeight = 44;
constexpr float kBarFromSeam = 40;
constexpr Vec2 kAnswerSize{495, 250};
// Distance of an answer's centre from the question's centre, not the space between buttons: 2 ×
// 265 − 495 leaves 35 across and 2 × 137 − 250 leaves 24 down.
constexpr Vec2 kAnswerGap{265, 137};
constexpr Vec2 kQuestionCentre{0, -40};
constexpr Color kPlayerColor[2] = {theme::kSecondary, theme::kPrimary};
constexpr std::string_view kPlayerName[2] = {"PLAYER 1", "PLAYER 2"};

// One player's half of the canvas, turned to face that player.
Object& player_half(Object& parent, std::string name, int player) {
  const Place bottom{{0, 0}, {1, .5f}, {.5f, .5f}, {0, 0}, {0, 0}};
  const Place top{{0, .5f}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}};
  Object& half = ui::node(parent, std::move(name), player == 0 ? bottom : top);
  // Turning about the centred pivot keeps the half on the same area but points its local top at
  // the seam, as in the bottom half. An anchor at y = 1 therefore lies on the seam for both
  // players.
  if (player == 1) half.get<platform::RectTransform>()->rotation.z = 180;
  return half;
}

void add_score_strip(Object& half, MT_PlayUI& panel, int player) {
  // The bar grows from the centre circle towards the player's right.
  const Place bar_place{{.5f, 1}, {.5f, 1}, {0, .5f}, {kCircleSize / 2, -kBarFromSeam}, {0, kBarHeight}};
  // The track shares the bar's start and height. It runs from the circle's edge, 100 from the
  // centre, to kMargin short of the side, while the bar starts at width 0. It is created first so
  // that the bar draws over it.
  Place track_place = bar_place;
  track_place.size.x = platform::kCanvasSize.x / 2 - theme::kMargin - kCircleSize / 2;
  platform::Image& track = ui::image(half, "ScoreTrack", track_place, {1, 1, 1, 0.35f});
  track.corner_radius = kBarHeight / 2;
  track.raycast_target = false;
  platform::Image& bar = ui::image(half, "_ScoreScale", bar_place, kPlayerColor[player]);
  bar.corner_radius = kBarHeight / 2;
  bar.raycast_target = false;
  panel._ScoreScale = bar.object().get<platform::RectTransform>();

  ui::label(half, "PlayerName", Place::at({0, 1}, {40, -20}, {300, 50}), std::string(kPlayerName[player]),
            type::kCaption, theme::kInk);
  platform::Text& score = ui::label(half, "sTxt", Place::at({0, 1}, {40, -70}, {300, 120}), "0", type::kHero,
                                    kPlayerColor[player]);
  score.align = platform::Text::Align::Left;
  panel.sTxt = &score;
}

// Fills _SAns and _SAnswer at the same index that is bound to UserAnswer, so a pick, its button
// and its title share one number. _ANsColor must be set beforehand, since the buttons take their
// first colour from it.
void add_question(Object& half, MT_PlayUI& panel, int player) {
  Object& question = ui::node(half, "_SongQuestion", Place::center(kQuestionCentre, {1040, 640}));
  panel._SongQuestion = &question;
  for (int i = 0; i < 4; ++i) {
    // Even indexes go left and the first two go on top: 0 is at (−265, 137), 1 at (265, 137), 2 at
    // (−265, −137) and 3 at (265, −137).
    const Vec2 at{(i % 2 == 0 ? -1.f : 1.f) * kAnswerGap.x, (i < 2 ? 1.f : -1.f) * kAnswerGap.y};
    platform::Image& face = ui::image(question, composed_key("_SAns", i), Place::center(at, kAnswerSize),
                                      panel._ANsColor[0]);
    face.corner_radius = theme::kButtonRadius;
    face.drop_shadow = true;
    face.object().add<FirstTouchButton>(click_handler(panel, &MT_PlayUI::UserAnswer, i));
    panel._SAns[static_cast<size_t>(i)] = &face;
    platform::Text& title = ui::label(face.object(), composed_key("_SAnswer", i), Place::fill(30), "", type::kBody,
                                      theme::kInk);
    panel._SAnswer[static_cast<size_t>(i)] = &title;
    add_answer_face(face.object(), face, title);
    // The hint is read from the controller's own key table, by player and then by answer, so the
    // label follows a change to that table.
    const platform::Key key = MT_Control::kAnswerKeys[static_cast<size_t>(player)][static_cast<size_t>(i)];
    add_pill(face.object(), "Key", Place::at({0, 1}, {16, -14}, {64, 64}), std::string(platform::key_name(key)),
             kPlayerColor[player], type::kCaption);
  }
  question.set_active(false);
}

void add_countdown(Object& half, MT_PlayUI& panel) {
  Object& group = ui::node(half, "_NextAlertGroup", Place::center(kQuestionCentre, {800, 520}));
  panel._NextAlertGroup = &group;
  ui::label(group, "GetReady", Place::at({0.5f, 1}, {0, 0}, {800, 90}), "Get ready\u2026", type::kHeading, theme::kInk);
  platform::Image& disc = ui::image(group, "Disc", Place::at({0.5f, 0}, {0, 20}, {340, 340}), theme::kCard);
  disc.corner_radius = 170;
  disc.drop_shadow = true;
  disc.raycast_target = false;
  platform::Text& count = ui::label(disc.object(), "nextCountdown", Place::fill(), "3", type::kHero, theme::kSecondary);
  panel.nextCountdown = &count;
  group.set_active(false);
}

// Added after the question so that the dim layer draws over the answers. The words and pill colour
// given here are starting values, which ShowTheOtherAnswered replaces before it shows the overlay.
void add_loss_overlay(Object& half, MT_PlayUI& panel) {
  platform::Image& dim = ui::image(half, "_LossTurn", Place::fill(), {0.1f, 0.06f, 0.25f, 0.55f});
  panel._LossTurn = &dim.object();
  platform::Text& words = add_pill(dim.object(), "TooSlow", Place::center(kQuestionCentre, {900, 140}), "Too slow!",
                                   theme::kInk, type::kHeading);
  panel._LossWords = &words;
  // add_pill returns the label inside the pill, so the coloured background is the Image on the
  // label's parent.
  panel._LossPill = words.object().parent()->get<platform::Image>();
  dim.object().set_active(false);
}

// Sets the panel's ids and colours before building the parts, because add_question reads _ANsColor
// and binds its buttons to the panel. The ids mirror each other: player 0 gets otID 1 and player 1
// gets otID 0.
MT_PlayUI& add_player_panel(Object& play, MT_Control& control, int player) {
  Object& half = player_half(play, composed_key("_UIManagers", player), player);
  MT_PlayUI& panel = half.add<MT_PlayUI>();
  panel.mControl = &control;
  panel.myID = player;
  panel.otID = 1 - player;
  panel._ANsColor = {answer_look::kNeutral, answer_look::kRight, answer_look::kWrong};
  add_score_strip(half, panel, player);
  add_countdown(half, panel);
  add_question(half, panel, player);
  add_loss_overlay(half, panel);
  control._UIManagers[static_cast<size_t>(player)] = &panel;
  return panel;
}

void add_play_area(Object& canvas, MT_Control& control) {
  Object& play = ui::node(canvas, "_PlayUI", Place::fill());
  control._PlayUI = &play;
  for (int player = 0; player < 2; ++player) add_player_panel(play, control, player);
  // Added after both halves and to their parent, so it lies over the seam and is not turned. With
  // raycasts off it does not take touches from what lies beneath.
  platform::Image& circle = ui::image(play, "_WNCircle", Place::center({0, 0}, {kCircleSize, kCircleSize}),
                                      theme::kAccent);
  circle.corner_radius = kCircleSize / 2;
  circle.drop_shadow = true;
  circle.raycast_target = false;
  ui::label(circle.object(), "Versus", Place::fill(), "VS", type::kTitle, theme::kInk);
  control._WNCircle = circle.object().get<platform::RectTransform>();
}

void add_ready_panel(Object& canvas, MT_Control& control) {
  Object& pregame = ui::node(canvas, "_Pregame", Place::fill());
  control._Pregame = &pregame;
  ui::blocker(pregame, "Blocker", {0.1f, 0.06f, 0.25f, 0.35f});
  for (int player = 0; player < 2; ++player) {
    Object& half = player_half(pregame, composed_key("ReadyHalf", player), player);
    Object& card = ui::panel(half, "Card", Place::center({0, 0}, {860, 620}));
    ui::label(card, "Who", Place::at({0.5f, 1}, {0, -40}, {780, 70}), std::string(kPlayerName[player]), type::kHeading,
              kPlayerColor[player]);
    // The winning score is plain text here, so a change to the rule needs this line changed too.
    ui::label(card, "HowTo", Place::at({0.5f, 1}, {0, -120}, {780, 120}),
              "Name the song before your friend does.\nFirst to 5 points wins!", type::kCaption, theme::kInkSoft);
    ui::button(card, composed_key("ClickPreReady", player), Place::at({0.5f, 0}, {0, 150}, {520, 150}), "I'm ready!",
               click_handler(control, &MT_Control::ClickPreReady, player),
               player == 0 ? platform::ButtonStyle::Secondary : platform::ButtonStyle::Primary);
    platform::Text& not_ready = add_pill(card, composed_key("_PNot", player), Place::at({0.5f, 0}, {0, 40}, {360, 80}),
                                         "not ready", theme::kNeutral, type::kCaption);
    not_ready.color = theme::kInk;
    // The controller gets the pill, which is the label's parent, so switching it takes the
    // background along with the text. Both of a player's pills occupy one spot, so showing one
    // calls for hiding the other.
    control._PNot[static_cast<size_t>(player)] = not_ready.object().parent();
    platform::Text& ready = add_pill(card, composed_key("_PReady", player), Place::at({0.5f, 0}, {0, 40}, {360, 80}),
                                     "\u2714 ready", theme::kGood, type::kCaption);
    control._PReady[static_cast<size_t>(player)] = ready.object().parent();
  }
  add_pill(pregame, "Title", Place::center({0, 0}, {520, 130}), "DUEL", theme::kAccent, type::kTitle)
      .color = theme::kInk;
}

// Builds both outcomes in each half but hands the controller only the banners. If player 0 wins,
// _Winner[0] covers the equally sized "So close!" panel below it, while the top half, with its
// banner off, shows its own.
void add_end_panel(Object& canvas, MT_Control& control) {
  Object& over = ui::node(canvas, "_Over", Place::fill());
  control._Over = &over;
  ui::blocker(over, "Blocker", {0.1f, 0.06f, 0.25f, 0.45f});
  for (int player = 0; player < 2; ++player) {
    Object& half = player_half(over, composed_key("EndHalf", player), player);
    // Under the winner banner, so only the other half shows it.
    Object& consolation = ui::panel(half, "SoClose", Place::center({0, -80}, {820, 480}), theme::kCardShade);
    add_glyph_disc(consolation, "Note", Place::at({0.5f, 1}, {0, -40}, {220, 220}), "UI/glyph_note", "\u266A",
                   theme::kNeutral);
    ui::label(consolation, "Label", Place::at({0.5f, 0}, {0, 70}, {760, 130}), "So close!", type::kTitle,
              theme::kInkSoft);
    Object& banner = ui::panel(half, composed_key("_Winner", player), Place::center({0, -80}, {820, 480}));
    add_glyph_disc(banner, "Trophy", Place::at({0.5f, 1}, {0, -40}, {220, 220}), "UI/glyph_trophy", "\u2605",
                   theme::kAccent);
    ui::label(banner, "YouWin", Place::at({0.5f, 0}, {0, 70}, {760, 130}), "You win!", type::kTitle,
              kPlayerColor[player]);
    control._Winner[static_cast<size_t>(player)] = &banner;
  }
  // Belongs to the whole screen rather than to a half, so the players share one pair of buttons.
  // Centres at ±230 and a width of 420 leave 40 between them.
  Object& actions = ui::node(over, "Actions", Place::center({0, 0}, {1000, 150}));
  ui::button(actions, "ClickRetry", Place::center({-230, 0}, {420, 140}), "Play again",
             click_handler(control, &MT_Control::ClickRetry), platform::ButtonStyle::Accent);
  ui::button(actions, "ClickQuit", Place::center({230, 0}, {420, 140}), "Home",
             click_handler(control, &MT_Control::ClickQuit), platform::ButtonStyle::Neutral);
}
}  // namespace

// Adds the controllers before any panel, since the panels bind handlers to MT_Control and store
// references in it. The three panels must be built before the hiding loop, which dereferences
// _Pregame, _PlayUI and _Over.
void build_duel(platform::Engine& engine) {
  Object& canvas = ui::canvas(engine, "Multi");
  canvas.add<platform::AudioSource>();
  MT_Control& control = canvas.add<MT_Control>();
  MT_Question& questions = canvas.add<MT_Question>();
  control.qControl = &questions;
  questions.mControl = &control;
  control.sFX = {sound_clip(engine, Cue::Right), sound_clip(engine, Cue::Wrong), sound_clip(engine, Cue::Win)};

  add_game_backdrop(canvas, "UI/bg_duel");
  add_play_area(canvas, control);
  add_ready_panel(canvas, control);
  add_end_panel(canvas, control);
  // Hidden until the controller starts, so no tap lands before it.
  for (Object* panel : {control._Pregame.get(), control._PlayUI.get(), control._Over.get()}) panel->set_active(false);
  // Top left of the screen, which is the far corner of player 2's half.
  add_glyph_button(canvas, "ClickQuit", Place::at({0, 1}, {24, -24}, {110, 110}), "UI/glyph_home", "\u2302",
                   theme::kPrimary, click_handler(control, &MT_Control::ClickQuit))
      .object()
      .add<platform::BackControl>()
      .object()
      .add<platform::QuitControl>();
}

}  // namespace velora
