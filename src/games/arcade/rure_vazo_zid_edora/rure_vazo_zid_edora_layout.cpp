/*
 * Builds the screen's objects once and stores them in DownControl's public fields, through which
 * the controller then runs the game. The helpers each make one piece (block, ball, smoke, camera
 * with its bar), and the build function joins them and adds the canvas panels. The two sides also
 * meet by name and by component: the controller looks up the ball's "Face" child, and expects an
 * EndGame on the object stored as _Over.
 */
#include "games/arcade/rure_vazo_zid_edora/rure_vazo_zid_edora_layout.hpp"

#include "core/click_handler.hpp"
#include "core/member_pictures.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "core/sound_board.hpp"
#include "core/top_bar.hpp"
#include "games/arcade/common/arcade_look.hpp"
#include "games/arcade/rure_vazo_zid_edora/down_block_bar.hpp"
#include "games/arcade/rure_vazo_zid_edora/down_block_trigger.hpp"
#include "games/arcade/rure_vazo_zid_edora/down_control.hpp"
#include "hub/end_game.hpp"
#include "hub/end_game_layout.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/ui/layout.hpp"
#include "platform/world/camera.hpp"
#include "platform/world/particle_effect.hpp"
#include "platform/world/pool_spawner.hpp"
#include "platform/world/sprite_renderer.hpp"
#include "platform/world/transform.hpp"

namespace velora {
namespace theme = platform::theme;
namespace ui = platform::ui;
using platform::Engine;
using platform::Object;
using platform::Place;
using platform::Vec2;

namespace {
// The view is 5.6 wide: the whole column (blocks reach ±2.6) and a margin,
// with the ball drawn 65 px across in a 540×960 window. The camera only
// frames the field; nothing of the play depends on it.
constexpr float kCameraSize = 5;
constexpr Vec2 kBlockSize{1.6f, 0.36f};
// At 96 pixels a unit (960 over a view 10 high), the 0.68 diameter gives the 65 pixels above.
constexpr float kBallRadius = 0.34f;
// The bar reaches from just above the view far up, so no block skips it.
constexpr Vec2 kBarSize{16, 20};

platform::SpriteRenderer& add_sprite(Engine& e, Object& o, const char* picture, Vec2 size, int order,
                                     platform::Color fallback) {
  auto& s = o.add<platform::SpriteRenderer>();
  s.sprite = e.resources().image(picture);
  // A loaded picture is tinted white to keep its own colours; without one, the fallback colour
  // stands in for it.
  s.color = s.sprite ? platform::Color::white() : fallback;
  s.size = size;
  s.order = order;
  return s;
}

// The template for one block, called by RunThePreload for each place in the pool. The trigger's
// dControl stays unset here, and the preload fills it in.
Object& make_block(Engine& e) {
  Object& block = world_object(e, "Block", nullptr);
  add_sprite(e, block, "Sprites/block", kBlockSize, 5, theme::kPrimary);
  block.add<platform::Collider2D>(platform::box_collider_def(kBlockSize));
  auto& trigger = block.add<DownBlockTrigger>();
  // A child of the block, so it moves and tilts with it. The block's top is at 0.18 and the
  // marker's lower edge at 0.24, which leaves it floating just clear.
  Object& plus = world_object(e, "myPlus", &block, {0, 0.42f, 0});
  add_sprite(e, plus, "Sprites/plus", {0.36f, 0.36f}, 6, theme::kAccent);
  // Hidden until ShouldIHavePlus decides, which happens each time the block is placed.
  plus.set_active(false);
  trigger.myPlus = &plus;
  return block;
}

Object& make_ball(Engine& e) {
  // The same place as kBallStart in the controller, which puts the ball back there on each
  // preload.
  Object& ball = world_object(e, "Character", nullptr, {0, 2, 0});
  auto& rim = ball.add<platform::SpriteRenderer>();
  rim.size = {2 * kBallRadius, 2 * kBallRadius};
  rim.fallback = platform::SpriteRenderer::Shape::Disc;
  rim.color = theme::kLight;
  rim.order = 10;
  // RunThePreload finds this child by the name "Face" to give it a photo; under another name the
  // plain disc would stay.
  Object& face = world_object(e, "Face", &ball);
  auto& photo = face.add<platform::SpriteRenderer>();
  // Nine tenths of the rim's size, so a ring 0.034 wide shows around the photo.
  photo.size = {1.8f * kBallRadius, 1.8f * kBallRadius};
  photo.fallback = platform::SpriteRenderer::Shape::Disc;
  photo.color = theme::kSecondary;
  photo.order = 11;
  ball.add<platform::Rigidbody2D>();
  platform::ColliderDef shape = platform::circle_collider_def(kBallRadius);
  // Friction makes the ball roll on a tilted block rather than slide without turning.
  shape.friction = 0.6f;
  ball.add<platform::Collider2D>(shape);
  // Kept inactive so that it cannot fall before the preload has laid the blocks.
  ball.set_active(false);
  return ball;
}

Object& make_smoke(Engine& e) {
  Object& fx = world_object(e, "_SmokeFX", nullptr);
  fx.set_active(false);
  platform::ParticleSettings smoke;
  smoke.sprite = e.resources().image("Sprites/particle_smoke");
  smoke.start_color = platform::Color::hex(0xB59CFF);  // white smoke would vanish on the sky
  smoke.burst = 12;
  smoke.lifetime = 0.55f;
  smoke.speed = {1.6f, 3.2f};
  smoke.direction_degrees = 90;
  smoke.spread_degrees = 180;
  smoke.size = {0.35f, 1.1f};
  smoke.drag = 4;
  smoke.max_particles = 24;
  // Drawn above the ball, whose rim and photo use orders 10 and 11.
  fx.add<platform::ParticleEffect>(smoke).order = 12;
  return fx;
}

Object& make_camera(Engine& e, DownControl& control) {
  // The depth of −50 matches kCameraStart in the controller.
  Object& cam = add_world_camera(e, "UI/bg_game0", kCameraSize, theme::kSkyBottom, -50);
  // As a child of the camera the bar keeps its distance from the view. Its centre is 5 + 10 + 0.5
  // = 15.5 up, so it covers 5.5 to 25.5 above the camera's centre, and a level block touches it
  // only after leaving the view, whose top is at 5.
  Object& bar = world_object(e, "DownBlockBar", &cam, {0, kCameraSize + kBarSize.y / 2 + 0.5f, 0});
  platform::ColliderDef area = platform::box_collider_def(kBarSize);
  // A trigger reports the blocks that enter it without pushing them.
  area.is_trigger = true;
  bar.add<platform::Collider2D>(area);
  bar.add<DownBlockBar>().dControl = &control;
  return cam;
}

}  // namespace

void build_rure_vazo_zid_edora(Engine& e) {
  Object& controller = e.create("DownControl");
  auto& control = controller.add<DownControl>();
  controller.add<platform::AudioSource>();
  // The order matters: the controller plays element 0 for a landing and element 1 for the lost
  // ball.
  control.soundFX = {sound_clip(e, Cue::Land), sound_clip(e, Cue::Fall)};
  control.mbimg = member_pictures(e.resources(), "Members/face");

  // The returned camera is not stored, because DownControl::start() looks up the main camera
  // itself.
  make_camera(e, control);
  Object& play = world_object(e, "_PlayLayout", nullptr);
  control._PlayLayout = &play;
  control._ContainerOfPool = &world_object(e, "_ContainerOfPool", &play);
  // Stores the function itself; no block is made until the first preload.
  control._PRFBlock = make_block;
  // Made outside _PlayLayout, so hiding that layout leaves the ball active and the controller
  // switches it separately.
  control._TheCharacter = &make_ball(e);
  Object& smoke = make_smoke(e);
  e.system<platform::PoolSpawner>().prewarm(smoke, platform::PoolSpawner::kDefaultCapacity);  // none made in play
  control._SmokeFX = &smoke;

  Object& canvas = ui::canvas(e, "Canvas");
  control._Loading = &add_message_panel(canvas, "_Loading", "Loading\u2026", 0);
  control._Pregame = &add_message_panel(canvas, "_Pregame", "Hold left or right to tilt the blocks!", -560);
  Object& play_ui = ui::node(canvas, "_PlayUI", Place::fill());
  control._PlayUI = &play_ui;
  TopBar bar = add_top_bar(play_ui, {.title = std::string(MyCommon::_ListGameNames[0]),
                                     .on_home = click_handler(control, &DownControl::ClickQuit)});
  // Matches the score before the first landing; ShowScore replaces the text.
  control._ScoreTxt = &add_slot_value(bar.slot, "_ScoreTxt", "-1");

  EndGame& results = build_results_panel(canvas);
  // Replay needs no step to close the results, since the preload hides this panel along with the
  // others.
  add_replay_button(results, "CallPreload", click_handler(control, &DownControl::CallPreload));
  // Must be the object that carries EndGame, as makeGameOver fetches that component from it to
  // pass on the score.
  control._Over = &results.object();
}

}  // namespace velora
