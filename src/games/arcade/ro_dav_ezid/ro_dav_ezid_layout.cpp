/*
 * Builds the game's screen and wires its parts together. build_ro_dav_ezid makes the controller
 * first, because the coin, the Respawn areas, the spawner and the replay button refer to it, and
 * then stores the parts the controller drives in its fields. The moving objects get a kinematic
 * body; the coin and the Respawn areas get just a trigger collider and a UDTrigger that names
 * their type. Monsters come later, when the spawner calls make_monster.
 */
#include "games/arcade/ro_dav_ezid/ro_dav_ezid_layout.hpp"

#include "ads/my_ad.hpp"
#include "core/click_handler.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "core/sound_board.hpp"
#include "core/top_bar.hpp"
#include "core/ui_common.hpp"
#include "games/arcade/common/arcade_look.hpp"
#include "games/arcade/ro_dav_ezid/ud_control.hpp"
#include "games/arcade/ro_dav_ezid/ud_edge_arrow.hpp"
#include "games/arcade/ro_dav_ezid/ud_enm.hpp"
#include "games/arcade/ro_dav_ezid/ud_spawn.hpp"
#include "games/arcade/ro_dav_ezid/ud_trigger.hpp"
#include "hub/end_game.hpp"
#include "hub/end_game_layout.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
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
constexpr float kCameraSize = 5;  // the view is 5.625 wide: x within ±2.81
// Pictures are drawn at least 64 px tall in a 540×960 window (96 px a unit)
// while their colliders keep the sizes the game was tuned with, so it plays
// as before.
constexpr float kCharacterSize = 2.8f;  // at scale 1; half that waiting, a quarter in play
constexpr float kCharacterRadius = 1.0f;
// The smallest monster is 0.7 × 96 = 67 px tall, just over the 64 px minimum.
constexpr float kMonsterSize = 1.0f;  // times 0.7 to 1.3
constexpr float kMonsterRadius = 0.3f;
constexpr float kCoinSize = 0.7f;
constexpr float kCoinRadius = 0.3f;
constexpr int kMonsterPictures = 4;
// Inner edges at ±4.6: beyond a new monster at ±3.8, even at its largest.
constexpr float kRespawnX = 5.6f;
// Half the width, 1, puts the inner edges at 5.6 − 1 = 4.6. The largest monster is 1.3 wide and
// reaches 3.8 + 0.65 = 4.45 where it enters, so it doesn't start inside an area. The height covers
// y from −10 to 10, twice the view's.
constexpr Vec2 kRespawnSize{2, 20};
const Place kBannerPlace = Place::at({0.5f, 0}, {0, 60}, MyAd::kSize);

// A missing picture gives a disc in the fallback colour; a loaded one is tinted white, which keeps
// its own colours. Higher orders are drawn on top: coin 6, monster 8, character 10.
platform::SpriteRenderer& add_sprite(Object& o, platform::ImageAsset picture, float size, int order,
                                     platform::Color fallback) {
  auto& s = o.add<platform::SpriteRenderer>();
  s.sprite = picture;
  s.color = picture ? platform::Color::white() : fallback;
  s.size = {size, size};
  s.fallback = platform::SpriteRenderer::Shape::Disc;
  s.order = order;
  return s;
}

platform::ColliderDef trigger_circle(float radius) {
  platform::ColliderDef def = platform::circle_collider_def(radius);
  def.is_trigger = true;
  return def;
}

// A kinematic body isn't moved by gravity or contacts, so code alone decides where the character
// and the monsters go.
platform::RigidbodyDef kinematic() {
  platform::RigidbodyDef def = platform::default_rigidbody_def();
  def.type = platform::BodyType::Kinematic;
  def.fixed_rotation = true;
  return def;
}

// The spawner's template: each call makes a new monster without a parent and draws its picture at
// random.
Object& make_monster(Engine& e) {
  Object& monster = world_object(e, "Monster", nullptr);
  const int look = e.random().range(0, kMonsterPictures);
  add_sprite(monster, e.resources().image(composed_key("Sprites/monster", look)), kMonsterSize, 8, theme::kBad);
  monster.add<platform::Rigidbody2D>(kinematic());
  monster.add<platform::Collider2D>(trigger_circle(kMonsterRadius));
  monster.add<UDEnm>();
  return monster;
}

// Made without a picture, so it is a plain disc until UDControl::PreloadComplete puts a member's
// face on it. Its collider is the one here that isn't a trigger.
Object& make_character(Engine& e, Object& play) {
  Object& character = world_object(e, "Character", &play, UDControl::kCharacterStart);
  add_sprite(character, {}, kCharacterSize, 10, theme::kSecondary);
  character.add<platform::Rigidbody2D>(kinematic());
  character.add<platform::Collider2D>(platform::circle_collider_def(kCharacterRadius));
  return character;
}

// Starts at the upper of the two heights, kCoinHeight, between which UDControl::aCoinCollected
// moves this one coin.
Object& make_coin(Engine& e, Object& play, UDControl& control) {
  Object& coin = world_object(e, "_TheCoin", &play, {0, UDControl::kCoinHeight, 0});
  add_sprite(coin, e.resources().image("Sprites/coin"), kCoinSize, 6, theme::kAccent);
  coin.add<platform::Collider2D>(trigger_circle(kCoinRadius));
  auto& trigger = coin.add<UDTrigger>();
  trigger.mType = MyType::Coin;
  trigger.uControl = &control;
  return coin;
}

void make_respawn(Engine& e, Object& play, UDControl& control, std::string name, float x) {
  Object& area = world_object(e, std::move(name), &play, {x, 0, 0});
  platform::ColliderDef box = platform::box_collider_def(kRespawnSize);
  box.is_trigger = true;
  area.add<platform::Collider2D>(box);
  auto& trigger = area.add<UDTrigger>();
  trigger.mType = MyType::Respawn;
  trigger.uControl = &control;
}

// The rules at the top and a promotion banner at the bottom, clear of the character.
Object& make_instructions(Object& canvas) {
  Object& instruct = ui::node(canvas, "_Instruct", Place::fill());
  Object& panel = ui::panel(instruct, "Card", Place::center({0, 200}, {900, 420}));
  // The card lets pointers through and _Instruct has no blocker, so a tap on the rules can still
  // start the game.
  panel.get<platform::Image>()->raycast_target = false;
  ui::label(panel, "Title", Place::at({0.5f, 1}, {0, -40}, {820, 100}), "Ro dav Ezid", type::kTitle);
  ui::label(panel, "Rules", Place::at({0.5f, 1}, {0, -160}, {820, 220}),
            "Tap to start going up. Every tap turns you around: grab the coins and dodge the monsters!", type::kBody,
            theme::kInkSoft);
  add_promotion_banner(instruct, kBannerPlace);
  return instruct;
}
// The arrows that point to the character when it has flown out of the
// view: under the top bar, and over the bottom edge.
void add_edge_arrows(Object& canvas, Object& character) {
  UDEdgeArrow& arrows = canvas.add<UDEdgeArrow>();
  arrows.character = character.get<platform::Transform>();
  // The camera size is half the view's height, so the view reaches 5 units above and below its
  // centre.
  arrows.viewHalfHeight = kCameraSize;
  const struct {
    const char* name;
    Place place;
    const char* glyph;
    // The UDEdgeArrow field that receives this arrow, so one loop can fill both above and below.
    platform::Ref<Object> UDEdgeArrow::*arrow;
  } edges[] = {
      {"ArrowAbove", Place::at({0.5f, 1}, {0, -kTopBarHeight - 20}, {150, 150}), "\u25B2", &UDEdgeArrow::above},
      {"ArrowBelow", Place::at({0.5f, 0}, {0, 40}, {150, 150}), "\u25BC", &UDEdgeArrow::below},
  };
  for (const auto& edge : edges) {
    platform::Image& disc = ui::image(canvas, edge.name, edge.place, theme::kSecondary);
    disc.corner_radius = 75;
    disc.drop_shadow = true;
    disc.raycast_target = false;
    ui::label(disc.object(), "Glyph", Place::fill(30), edge.glyph, type::kGlyph, theme::kLight);
    disc.object().set_active(false);
    arrows.*edge.arrow = &disc.object();
  }
}
}  // namespace

void build_ro_dav_ezid(Engine& e) {
  Object& controller = e.create("UDControl");
  auto& control = controller.add<UDControl>();
  controller.add<platform::AudioSource>();
  // The order matters: UDControl plays element 0 for a coin and element 1 for a hit.
  control.soundFX = {sound_clip(e, Cue::Coin), sound_clip(e, Cue::Hit)};
  for (int i = 0; i < static_cast<int>(MyCommon::_Members.size()); ++i) {
    // A face that doesn't load is left out, so an index in mbPhoto may differ from the member's
    // number.
    if (platform::ImageAsset face = e.resources().image(composed_key("Members/face", i)))
      control.mbPhoto.push_back(face);
  }

  add_world_camera(e, "UI/bg_game3", kCameraSize, theme::kSkyBottom);
  Object& play = world_object(e, "_Playlayout", nullptr);
  control._Playlayout = &play;
  control._Character = &make_character(e, play);
  control._TheCoin = &make_coin(e, play, control);
  make_respawn(e, play, control, "RespawnLeft", -kRespawnX);
  make_respawn(e, play, control, "RespawnRight", kRespawnX);

  Object& spawner_obj = e.create("_Spawnner");
  auto& spawner = spawner_obj.add<UDSpawn>();
  spawner.uControl = &control;
  // The container sits inside the play area, which is switched off when a round ends; the spawner
  // itself stays outside it, so it can prepare the next round.
  spawner._Container = &world_object(e, "_Container", &play);
  spawner._MonsterTemplate = make_monster;
  control._Spawnner = &spawner;

  Object& canvas = ui::canvas(e, "Canvas");
  UICommon& common = canvas.add<UICommon>();
  control._Instruct = &make_instructions(canvas);
  TopBar bar = add_top_bar(canvas, {.title = std::string(MyCommon::_ListGameNames[3]),
                                    .on_home = click_handler(common, &UICommon::ClickQuit)});
  control._ScoreTxt = &add_slot_value(bar.slot, "_ScoreTxt", "");
  // Dereferences control._Character, so make_character must have run by now.
  add_edge_arrows(canvas, *control._Character);
  EndGame& results = build_results_panel(canvas);
  add_replay_button(results, "clickReplay", click_handler(control, &UDControl::clickReplay));
  control._Over = &results.object();
}

}  // namespace velora
