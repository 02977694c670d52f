/*
 * Assembles the whole scene and joins its parts through the fields of JTControl. World objects
 * come first, as the spawner, the score display and the results panel are then linked to the
 * controller or the chibi. The play layout holds the chibi and the container for the groups, so
 * hiding it hides the playfield, while the controller and the spawner stand outside it and stay
 * active. The message panels are left visible here; JTControl::start hides them.
 */
#include "games/arcade/dedu_vor/dedu_vor_layout.hpp"

#include "core/click_handler.hpp"
#include "core/member_pictures.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "core/sound_board.hpp"
#include "core/top_bar.hpp"
#include "core/ui_common.hpp"
#include "games/arcade/common/arcade_look.hpp"
#include "games/arcade/dedu_vor/jt_chibi.hpp"
#include "games/arcade/dedu_vor/jt_control.hpp"
#include "games/arcade/dedu_vor/jt_group.hpp"
#include "games/arcade/dedu_vor/jt_height_score.hpp"
#include "games/arcade/dedu_vor/jt_spawn.hpp"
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
namespace ui = platform::ui;
using platform::Engine;
using platform::Object;
using platform::Place;
using platform::Vec2;

namespace {
// Half the view's height; below 5.5 so a group is out of sight when reused.
constexpr float kCameraSize = 5;
// An inner edge at 1.5 puts the block's centre 6.5 from the middle, as half of its width is 5. It
// then reaches out to 11.5.
constexpr Vec2 kSideBlock{10, 0.6f};  // inner edges 1.5 from the middle at level 0
constexpr Vec2 kBottomBlock{1.8f, 0.5f};
// At the play scale of 0.25 this comes to 0.8 by 1 world units.
constexpr Vec2 kChibiSize{3.2f, 4};  // at scale 1, as it waits; a quarter of that in play
// Less than half the picture's width of 1.6, so the rim of the picture can overlap a block
// slightly before the trigger meets it.
constexpr float kChibiRadius = 1.3f;

// The name "Block" is also the default of JTChibi::blName, so the two have to stay the same. The
// collider takes the sprite's size, which keeps what is seen and what is hit equal.
Object& make_block(Engine& e, Object& group, Vec2 size) {
  Object& block = world_object(e, "Block", &group);
  auto& sprite = block.add<platform::SpriteRenderer>();
  sprite.sprite = e.resources().image("Sprites/obstacle");
  sprite.color = sprite.sprite ? platform::Color::white() : theme::kSecondary;
  sprite.size = size;
  sprite.order = 5;
  block.add<platform::Collider2D>(platform::box_collider_def(size));
  return block;
}

// Serves as the spawner's template: a function that makes a fresh group at each call, not an
// object to copy. All three blocks start at the group's origin, as only their sizes are set here.
// The group is returned inactive.
Object& make_group(Engine& e) {
  Object& group = world_object(e, "BlockGroup", nullptr);
  auto& g = group.add<JTGroup>();
  g._Left = &make_block(e, group, kSideBlock);
  g._Right = &make_block(e, group, kSideBlock);
  g._Bottom = &make_block(e, group, kBottomBlock);
  group.set_active(false);
  return group;
}

Object& make_chibi(Engine& e, Object& play_layout, JTControl& control) {
  // The same position as kChibiStart in jt_control.cpp, to which readyToPlay returns the chibi
  // before each round.
  Object& chibi = world_object(e, "_TheChibi", &play_layout, {0, -2, 0});
  auto& sprite = chibi.add<platform::SpriteRenderer>();
  sprite.size = kChibiSize;
  sprite.order = 10;
  sprite.color = theme::kLight;
  platform::RigidbodyDef body = platform::default_rigidbody_def();
  // Kinematic, so gravity doesn't pull the chibi down while it waits. JTControl makes it Dynamic
  // at the first jump and Kinematic again after the round.
  body.type = platform::BodyType::Kinematic;
  body.fixed_rotation = true;
  chibi.add<platform::Rigidbody2D>(body);
  platform::ColliderDef trigger = platform::circle_collider_def(kChibiRadius);
  // As a trigger it reports a contact without being pushed back by the block.
  trigger.is_trigger = true;
  chibi.add<platform::Collider2D>(trigger);
  auto& me = chibi.add<JTChibi>();
  me.jControl = &control;
  me.mbimg = member_pictures(e.resources(), "Members/chibi");
  return chibi;
}

}  // namespace

void build_dedu_vor(Engine& e) {
  Object& controller = e.create("JTControl");
  auto& control = controller.add<JTControl>();
  controller.add<platform::AudioSource>();
  // PlaySound picks by index: 0 is the jump and 1 the loss, so this order is fixed.
  control.soundFX = {sound_clip(e, Cue::Jump), sound_clip(e, Cue::Lose)};

  add_world_camera(e, "UI/bg_game2", kCameraSize, theme::kSkyTop);
  Object& play = world_object(e, "_PlayLayout", nullptr);
  control._PlayLayout = &play;
  Object& container = world_object(e, "_container", &play);
  control._TheChibi = &make_chibi(e, play, control);

  Object& spawner_obj = e.create("_Spawnner");
  auto& spawner = spawner_obj.add<JTSpawn>();
  spawner.jControl = &control;
  spawner._container = &container;
  spawner.blTemplate = make_group;
  control._Spawnner = &spawner;

  Object& canvas = ui::canvas(e, "Canvas");
  UICommon& common = canvas.add<UICommon>();
  control._Loading = &add_message_panel(canvas, "_Loading", "Loading\u2026", 0);
  control._Pregame = &add_message_panel(canvas, "_Pregame", "Tap left or right to jump!", 420);
  TopBar bar = add_top_bar(canvas, {.title = std::string(MyCommon::_ListGameNames[2]),
                                    .on_home = click_handler(common, &UICommon::ClickQuit)});
  JTHeightScore& height = canvas.add<JTHeightScore>();
  // The displayed height is read from the chibi's transform, the same source that JTControl uses
  // for the final score.
  height.chibi = control._TheChibi->get<platform::Transform>();
  height.shown = &add_slot_value(bar.slot, "HeightScore", "0");
  EndGame& results = build_results_panel(canvas);
  add_replay_button(results, "clickRetry", click_handler(control, &JTControl::clickRetry));
  // The object that carries the EndGame component, because makeGameOver looks it up there to pass
  // on the score.
  control._Over = &results.object();
}

}  // namespace velora
