#include "games/arcade/duduvi_ruri/duduvi_ruri_layout.hpp"

#include <array>

#include "ads/my_ad.hpp"
#include "core/click_handler.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "core/sound_board.hpp"
#include "core/top_bar.hpp"
#include "core/ui_common.hpp"
#include "games/arcade/common/arcade_look.hpp"
#include "games/arcade/duduvi_ruri/mm_card_turn.hpp"
#include "games/arcade/duduvi_ruri/mm_control.hpp"
#include "games/arcade/duduvi_ruri/mm_preload.hpp"
#include "hub/end_game.hpp"
#include "hub/end_game_layout.hpp"
#include "mechanics/score_combo.hpp"
#include "mechanics/timer_up.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/input/tap_spot.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/ui/layout.hpp"
#include "platform/world/camera.hpp"
#include "platform/world/sprite_renderer.hpp"
#include "platform/world/transform.hpp"

namespace velora {
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;
using platform::Engine;
using platform::Object;
using platform::Place;
using platform::Vec2;

namespace {
constexpr float kCameraSize = 5;         // the view is 5.625 wide, 10 high
constexpr Vec2 kCardSize{1.05f, 1.05f};  // the back's art has its white edge inside
// From one card's centre to the next: four cards span 5.1 of the 5.625 units,
// which leaves the screen's margin (48 of 1080 canvas units) each side, and
// more than the rule's gap (24) between two cards.
constexpr float kPitch = 1.35f;
constexpr float kBoardY = -0.6f;  // centred below the timer and score line
constexpr int kColumns = 4;
// Below the pre-game card.
const Place kBannerPlace = Place::at({0.5f, 0}, {0, 60}, MyAd::kSize);

// A card face down, at a slot of the 4 × 4 grid, nudged and tilted by the layout.
void add_card(Engine& e, Object& board, int slot, Vec2 nudge, float tilt) {
  const int col = slot % kColumns, row = slot / kColumns;
  const platform::Vec3 at{(static_cast<float>(col) - 1.5f) * kPitch + nudge.x,
                          (1.5f - static_cast<float>(row)) * kPitch + nudge.y, 0};
  Object& card = world_object(e, composed_key("Card", slot), &board, at);
  card.get<platform::Transform>()->local_rotation = {0, 0, tilt};
  auto& sprite = card.add<platform::SpriteRenderer>();
  sprite.sprite = e.resources().image("Sprites/card_back");
  sprite.color = sprite.sprite ? platform::Color::white() : theme::kPrimary;
  sprite.size = kCardSize;
  sprite.order = 5;
  card.add<platform::Collider2D>(platform::box_collider_def(kCardSize));
  // The focus ring visits the card; Enter, Space or A tap it.
  card.add<platform::TapSpot>().world_size = kCardSize;
  MMCardTurn& turn = card.add<MMCardTurn>();
  turn.width = kCardSize.x;
  turn.back = sprite.sprite;
  // A white card under the picture frames a face-up photo as the back is framed.
  Object& frame = world_object(e, "Frame", &card);
  auto& mount = frame.add<platform::SpriteRenderer>();
  mount.sprite = e.resources().image("UI/tile");
  mount.color = platform::Color::white();
  mount.size = kCardSize;
  mount.order = 4;
  turn.mount = &mount;
}

// The plain grid.
Object& make_grid_board(Engine& e) {
  Object& board = world_object(e, "Board", nullptr, {0, kBoardY, 0});
  for (int slot = 0; slot < 16; ++slot) add_card(e, board, slot, {}, 0);
  return board;
}

// Cards dropped on the table a little askew, as a hand lays them.
Object& make_scattered_board(Engine& e) {
  constexpr std::array<float, 4> kTilt{-5, 3, -2, 5};
  constexpr std::array<float, 4> kShift{0.04f, -0.05f, 0.03f, -0.03f};
  Object& board = world_object(e, "Board", nullptr, {0, kBoardY, 0});
  for (int slot = 0; slot < 16; ++slot) {
    // b adds the row to the slot, so the pattern moves on by one in each row and doesn't line up
    // in columns. Slot 5 has a = 1 and b = 2: a nudge of (-0.05, 0.03) and a tilt of -2 degrees.
    const size_t a = static_cast<size_t>(slot % 4), b = static_cast<size_t>((slot / 4 + slot) % 4);
    add_card(e, board, slot, {kShift[a], kShift[b]}, kTilt[b]);
  }
  return board;
}

Object& make_loading(Object& canvas) {
  Object& panel = ui::panel(canvas, "_Loading", Place::center({0, 0}, {860, 260}));
  panel.get<platform::Image>()->raycast_target = false;
  ui::label(panel, "Label", Place::fill(30), "Loading\u2026", type::kHeading);
  return panel;
}

Object& make_pregame(Object& canvas, MMControl& control) {
  Object& pregame = ui::node(canvas, "_Pregame", Place::fill());
  ui::blocker(pregame);
  Object& card = ui::panel(pregame, "Card", Place::center({0, 80}, {900, 820}));
  ui::label(card, "Title", Place::at({0.5f, 1}, {0, -60}, {800, 110}), "DuduviRuri", type::kTitle);
  ui::label(card, "Rules", Place::at({0.5f, 1}, {0, -210}, {780, 300}),
            "Turn two cards at a time and find the eight pairs of members. Pairs in a row earn a combo; "
            "finish within a minute for a time bonus!",
            type::kBody, theme::kInkSoft);
  ui::button(card, "clickStart", Place::at({0.5f, 0}, {0, 70}, {560, 150}), "Start",
             click_handler(control, &MMControl::clickStart), platform::ButtonStyle::Accent);
  add_promotion_banner(pregame, kBannerPlace);
  return pregame;
}

// Under the top bar: the score on the left, the combo on the right.
Object& make_play_ui(Object& canvas, ScoreCombo& combo) {
  Object& play_ui = ui::node(canvas, "_PlayUI", Place::fill());
  platform::Image& line = ui::image(play_ui, "ScoreLine", Place::at({0.5f, 1}, {0, -kTopBarHeight - 24}, {760, 100}),
                                    theme::kCard);
  line.corner_radius = 50;
  line.raycast_target = false;
  platform::Text& score = ui::label(line.object(), "txtScore", Place::at({0, 0.5f}, {40, 0}, {400, 80}), "score: 0",
                                    type::kBody);
  score.align = platform::Text::Align::Left;
  combo.txtScore = &score;
  platform::Text& streak = ui::label(line.object(), "txtCombo", Place::at({1, 0.5f}, {-40, 0}, {300, 70}), "",
                                     type::kBody, theme::kSecondary);
  streak.align = platform::Text::Align::Right;
  combo.txtCombo = &streak;
  return play_ui;
}
}  // namespace

void build_duduvi_ruri(Engine& e) {
  Object& controller = e.create("MMControl");
  auto& control = controller.add<MMControl>();
  controller.add<platform::AudioSource>().set_clip(sound_clip(e, Cue::Flip));
  control.defFlip = e.resources().image("Sprites/card_back");

  Object& preload_obj = e.create("_Preload");
  auto& preload = preload_obj.add<MMPreload>();
  preload.mControl = &control;
  preload._BoardLayouts = {make_grid_board, make_scattered_board};
  for (int i = 0; i < static_cast<int>(MyCommon::_Members.size()); ++i) {
    if (platform::ImageAsset photo = e.resources().image(composed_key("Members/m", i)))
      preload.mImages.push_back(photo);
  }
  control._Preload = &preload;
  auto& timer = e.create("_Timer").add<TimerUp>();
  auto& combo = e.create("_Combo").add<ScoreCombo>();
  combo.andHaveSound = true;
  combo.sounds = {sound_clip(e, Cue::Good), sound_clip(e, Cue::Wrong)};
  control._Timer = &timer;
  control._Combo = &combo;

  add_world_camera(e, "UI/bg_game4", kCameraSize, theme::kSkyTop);
  control._PlayLayout = &world_object(e, "_PlayLayout", nullptr);

  Object& canvas = ui::canvas(e, "Canvas");
  UICommon& common = canvas.add<UICommon>();
  control._Loading = &make_loading(canvas);
  control._PlayUI = &make_play_ui(canvas, combo);
  control._Pregame = &make_pregame(canvas, control);
  // Over the pre-game card's blocker, so quitting works before play too.
  TopBar bar = add_top_bar(canvas, {.title = std::string(MyCommon::_ListGameNames[4]),
                                    .on_home = click_handler(common, &UICommon::ClickQuit)});
  timer.display = &add_slot_value(bar.slot, "display", "0 : 00");
  EndGame& results = build_results_panel(canvas);
  add_replay_button(results, "ClickReplay", click_handler(control, &MMControl::ClickReplay));
  control._Over = &results.object();
}

}  // namespace velora
