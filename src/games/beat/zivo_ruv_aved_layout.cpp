/*
 * Builds the whole scene of the game in one call: the components under one root, the world field
 * of orbs and catchers, and the canvas with the song list, play screen, results and dialogs. It
 * runs no game logic; it creates objects and stores references to them in the components, which
 * work with them later. World and canvas are built from the same lane positions and the same
 * play._StartY, so each pad on the canvas lies over its catcher in the world. Order matters: the
 * field comes before the play screen, whose pads look up the catchers by lane number, and the
 * panels are hidden only when all of them exist.
 */
#include "games/beat/zivo_ruv_aved_layout.hpp"

#include <array>

#include "core/click_handler.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "core/screen_look.hpp"
#include "core/top_bar.hpp"
#include "games/beat/ftb_build.hpp"
#include "games/beat/ftb_catcher.hpp"
#include "games/beat/ftb_citem.hpp"
#include "games/beat/ftb_control.hpp"
#include "games/beat/ftb_orb.hpp"
#include "games/beat/ftb_pad.hpp"
#include "games/beat/ftb_play.hpp"
#include "games/beat/ftb_song_lib.hpp"
#include "hub/calibration_layout.hpp"
#include "hub/confetti.hpp"
#include "hub/count_up.hpp"
#include "hub/results_celebration.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/render/renderer.hpp"
#include "platform/tween/dialog_motion.hpp"
#include "platform/ui/layout.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/world/camera.hpp"
#include "platform/world/pool_spawner.hpp"
#include "platform/world/transform.hpp"

namespace velora {
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;
using platform::Color;
using platform::Engine;
using platform::Object;
using platform::Place;
using platform::Vec2;

namespace {
constexpr float kCameraSize = 5;                                      // half the view: 10 units high, 5.6 wide
// Ties the canvas to the camera: on a canvas 1920 high one world unit is 192. Canvas places worked
// out with it fit the world only while the camera keeps kCameraSize.
constexpr float kUnit = platform::kCanvasSize.y / (2 * kCameraSize);  // canvas units per world unit
// Lane centres, 1.2 units apart, so catchers 1.0 wide leave 0.2 between them. The index is the
// lane number and also picks the lane's colour, pad image and catcher.
constexpr std::array<float, 4> kLanes = {-1.8f, -0.6f, 0.6f, 1.8f};
// A pad catcher holds an orb while they are less than 0.58 units (0.19 s)
// apart: a tap that late still lands as "NOT BAD", and the next orb of the
// same lane, at least 0.36 s (1.08 units) behind, has not yet come in.
constexpr Vec2 kPadCatcher{1.0f, 0.66f};
// Half the catcher's height, 0.33, and this radius add up to the 0.58 above; changing either one
// changes how late a tap may land.
constexpr float kOrbRadius = 0.25f;
// The miss strip is 0.4 high, so its top edge is 1.7 under the pads' line and an orb touches it
// with its centre 1.45 under. That is well past the 0.58 at which the pad lets go, so no orb is in
// both at once.
constexpr float kMissBelow = 1.9f;  // the miss catcher, under the pads
constexpr float kItemHeight = 180;
constexpr std::array<Color, 4> kLaneColors = {Color::hex(0xFF5FA2), Color::hex(0x4FC3FF), Color::hex(0x5BE08A),
                                              Color::hex(0xFFC83D)};
// The painted orb of each lane colour, in the order of kLaneColors.
constexpr std::array<const char*, 4> kOrbFaces = {"Sprites/orb_pink", "Sprites/orb_blue", "Sprites/orb_green",
                                                  "Sprites/orb_yellow"};

Object& world_object(Engine& e, std::string name, Object* parent, platform::Vec3 at = {}) {
  Object& o = e.create(std::move(name), parent);
  // The position is relative to the parent, so whatever is made under the camera or the catcher
  // rig moves along with it.
  o.add<platform::Transform>().local_position = at;
  return o;
}

// Serves as the template behind build._OrbPRF: each call makes a new orb with no parent and no
// lane of its own, carrying the faces of all four lanes.
Object& make_orb(Engine& e) {
  Object& orb = world_object(e, "ORB", nullptr);
  auto& look = orb.add<FTBOrb>();
  auto& core = orb.add<platform::SpriteRenderer>();
  core.sprite = e.resources().image("Sprites/particle_dot");
  core.fallback = platform::SpriteRenderer::Shape::Disc;
  // Drawn 0.6 across, while the collider below is 0.5 across: the image reaches a little past the
  // part that touches.
  core.size = {2.4f * kOrbRadius, 2.4f * kOrbRadius};
  core.order = 11;
  for (size_t i = 0; i < kLaneColors.size(); ++i)
    look.faces.push_back({kLaneColors[i], e.resources().image(kOrbFaces[i])});
  platform::ParticleSettings glow;
  glow.sprite = e.resources().image("Sprites/particle_star");
  // No burst but a steady stream: 14 a second living 0.6 s are about 8 alive at once, under the
  // cap of 12.
  glow.burst = 0;
  glow.rate = 14;
  glow.loop = true;
  glow.lifetime = 0.6f;
  glow.speed = {0.2f, 0.6f};
  glow.size = {0.35f, 0.05f};
  glow.max_particles = 12;
  auto& pfx = orb.add<platform::ParticleEffect>(glow);
  // One below the core's 11, so the stars trail behind the orb's face; hit sparks at 20 lie over
  // both and the backdrop at -100 under everything.
  pfx.order = 10;
  // The effect shares its object with the orb's face and collider, so it must not hide that object
  // when it ends.
  pfx.hide_when_done = false;
  look.myPFX = &pfx;
  look.myCore = &core;
  platform::ColliderDef shape = platform::circle_collider_def(kOrbRadius);
  // A trigger reports the overlap with a catcher without pushing the orb off its path.
  shape.is_trigger = true;
  orb.add<platform::Collider2D>(shape);
  return orb;
}

Object& make_hit_fx(Engine& e, Object& parent) {
  Object& fx = world_object(e, "_HitFX", &parent);
  // Turned off before it gets its effect: this object is the pattern for the pool and is not meant
  // to play itself.
  fx.set_active(false);
  platform::ParticleSettings burst;
  burst.sprite = e.resources().image("Sprites/particle_spark");
  burst.start_color = Color::hex(0xFFF3B0);
  burst.burst = 24;
  burst.lifetime = 0.45f;
  burst.speed = {2.5f, 5.5f};
  burst.size = {0.5f, 0.05f};
  burst.drag = 3;
  // Equal to the burst, so the whole burst fits; a larger burst needs a larger cap too.
  burst.max_particles = 24;
  fx.add<platform::ParticleEffect>(burst).order = 20;
  return fx;
}

platform::Text& add_label(Object& parent, std::string name, const Place& place, std::string text,
                          const platform::TextStyle& style, Color color = theme::kInk) {
  return ui::label(parent, std::move(name), place, std::move(text), style, color);
}

// The play field: orbs, the camera, and the catchers that ride with it.
void build_field(Engine& e, FTBPlay& play, FTBBuild& build) {
  Object& field = world_object(e, "_PlayOBJs", nullptr);
  play._PlayOBJs = &field;
  // The camera has no parent and so stays outside _PlayOBJs: hiding the field leaves the camera
  // and its backdrop on.
  Object& cam = world_object(e, "_CAM", nullptr, {0, 0, FTBPlay::kCameraZ});
  auto& camera = cam.add<platform::Camera>();
  camera.size = kCameraSize;
  camera.background = Color::hex(0x1B1433);
  platform::SpriteRenderer& sky = world_object(e, "Backdrop", &cam).add<platform::SpriteRenderer>();
  sky.sprite = e.resources().image("UI/bg_game11");
  // With the image the colour is a dark tint that keeps the orbs readable; without it the sprite
  // is clear and the camera's background shows.
  sky.color = sky.sprite ? Color{0.45f, 0.4f, 0.6f, 1} : Color::clear();
  e.system<platform::Renderer>().set_surround(sky.sprite);
  // Exactly the camera's view, 10 units high and as wide as the canvas shape makes it, 5.625 for
  // 1080 by 1920. As a child of the camera it keeps covering the view when the camera moves.
  sky.size = {2 * kCameraSize * platform::kCanvasSize.x / platform::kCanvasSize.y, 2 * kCameraSize};
  sky.order = -100;
  play._CAM = &cam;

  Object& orbs = world_object(e, "_OrbCTN", &field);
  build._OrbCTN = &orbs;
  build._OrbPRF = make_orb;
  build._CLByPosi.assign(kLaneColors.begin(), kLaneColors.end());

  Object& rig = world_object(e, "Catchers", &field);
  play._CatcherRig = &rig;
  Object& hit = make_hit_fx(e, field);
  // All four pad catchers share this one pattern, so a single prewarm serves every lane.
  e.system<platform::PoolSpawner>().prewarm(hit, platform::PoolSpawner::kDefaultCapacity);
  for (size_t i = 0; i < kLanes.size(); ++i) {
    Object& pad = world_object(e, composed_key("_TheCatchers", static_cast<int>(i)), &rig,
                               {kLanes[i], play._StartY, 0});
    platform::ColliderDef area = platform::box_collider_def(kPadCatcher);
    area.is_trigger = true;
    pad.add<platform::Collider2D>(area);
    auto& catcher = pad.add<FTBCatcher>();
    catcher.pControl = &play;
    catcher._HitFX = &hit;
    // Pushed in lane order, so that index i is lane i; build_play_gui relies on this.
    play._TheCatchers.push_back(&catcher);
  }
  Object& miss = world_object(e, "MissCatcher", &rig, {0, play._StartY - kMissBelow, 0});
  // 8 units wide, from -4 to 4, so it spans all four lanes and more than the view.
  platform::ColliderDef floor = platform::box_collider_def({8, 0.4f});
  floor.is_trigger = true;
  miss.add<platform::Collider2D>(floor);
  auto& missCatcher = miss.add<FTBCatcher>();
  missCatcher.imThePad = false;
  missCatcher.pControl = &play;
  // Goes in last, at index 4, so the lanes keep 0 to 3.
  play._TheCatchers.push_back(&missCatcher);
}

// Where a world point of the view's lower part sits on the canvas, relative to its bottom centre.
Vec2 canvas_of_catcher(float lane_x, float below_centre) {
  // `below_centre` is a signed height, negative under the centre: on a 1080 by 1920 canvas, lane
  // 0.6 at height -3 gives {115.2, 384}.
  return {lane_x * kUnit, platform::kCanvasSize.y / 2 + below_centre * kUnit};
}

// Needs build_field to have run: the pads take entries 0 to 3 of play._TheCatchers, with no check
// that they are there.
void build_play_gui(Object& play_ui, FTBPlay& play) {
  Object& gui = ui::node(play_ui, "_TheGUI", Place::fill());
  play._TheGUI = &gui;
  Object& gears = ui::node(gui, "_Gears", Place::fill());
  play._Gears = &gears;
  const Vec2 line = canvas_of_catcher(0, play._StartY);
  // Places here are measured from the lower edge, so half the line's 6 is taken off to centre it
  // on the catchers. It ignores taps, as it crosses the pads.
  ui::image(gears, "HitLine", Place::at({0.5f, 0}, {0, line.y - 3}, {1080, 6}), Color{1, 1, 1, 0.55f})
      .raycast_target = false;
  for (size_t i = 0; i < kLanes.size(); ++i) {
    const int lane = static_cast<int>(i);
    const Vec2 at = canvas_of_catcher(kLanes[i], play._StartY);
    // Half of the 220 is taken off to centre the pad on its catcher. At 192 canvas units to a
    // world unit the lanes are 230.4 apart, so pads 226 wide nearly touch but never overlap, and a
    // tap belongs to one lane.
    Object& node = ui::node(gui, composed_key("Lane", lane), Place::at({0.5f, 0}, {at.x, at.y - 110}, {226, 220}));
    platform::Image& face = ui::image(node, "TapOnMe", Place::fill(), Color::white(),
                                      play.engine().resources().image(composed_key("Sprites/pad", lane)));
    // A pad whose image is not found becomes a rounded block in its lane's colour, so the lane can
    // still be seen and tapped.
    if (!face.sprite) {
      face.color = kLaneColors[i];
      face.corner_radius = 40;
    }
    face.preserve_aspect = true;
    face.object().add<FTBPad>().myCatcher = play._TheCatchers[i];
  }
  platform::Text& quality = add_label(gui, "tapQuality", Place::at({0.5f, 0}, {0, 760}, {900, 120}), "", type::kTitle,
                                      theme::kAccent);
  play.tapQuality = &quality;
  play.comboTxt = &add_label(gui, "comboTxt", Place::at({0.5f, 0}, {0, 660}, {600, 90}), "", type::kHeading,
                             theme::kLight);
  // The top bar hides the orbs that rise past the play field (it is opaque
  // here: nothing shows through it); the running score and multiplier are
  // in its slot, the song's progress runs along its lower edge.
  TopBar bar = add_top_bar(gui, {.title = std::string(MyCommon::_ListGameNames[11]),
                                 .on_home = click_handler(play, &FTBPlay::ClickQuit),
                                 .back = true});
  bar.bar.get<platform::Image>()->color = theme::kCard;
  play._RunningScore = &add_slot_value(bar.slot, "_RunningScore", "0");
  platform::Image& track = ui::image(bar.bar, "_ProSlide", Place::bottom_band(12), theme::kCardShade);
  track.raycast_target = false;
  platform::Image& fill = ui::image(track.object(), "Fill", Place::fill(), theme::kSecondary);
  fill.raycast_target = false;
  auto& progress = track.object().add<platform::Slider>();
  // The bar only shows the song's progress; the player must not be able to drag it.
  progress.interactable = false;
  progress.fill = &fill;
  play._ProSlide = &progress;
}

// The title rises into place above the rule and the second line sinks
// below it: each sits in a row of its own, at (0, 0) when at rest, and far
// enough from the rule that neither crosses it or the other on the way.
void build_banner(Object& play_ui, FTBPlay& play) {
  Object& banner = ui::node(play_ui, "_PrePlay", Place::center({0, 260}, {1000, 300}));
  play._PrePlay = &banner.add<platform::CanvasGroup>();
  play._PPLine = ui::image(banner, "_PPLine", Place::center({0, 0}, {160, 6}), theme::kAccent)
                     .object()
                     .get<platform::RectTransform>();
  Object& songRow = ui::node(banner, "SongRow", Place::center({0, 88}, {1000, 110}));
  // Starts 30 under its rest place: 88 - 30 - 55 puts its lower edge at 3, just on top of the
  // rule, which is 6 high. The singer line mirrors this, with its upper edge at -68 + 30 + 35 =
  // -3. A larger offset or a taller label would cross the rule.
  platform::Text& song = add_label(songRow, "_PPSong", Place::center({0, -30}, {1000, 110}), "", type::kTitle,
                                   theme::kLight);
  play._PPSong = &song;
  Object& singerRow = ui::node(banner, "SingerRow", Place::center({0, -68}, {900, 70}));
  play._PPSinger = &add_label(singerRow, "_PPSinger", Place::center({0, 30}, {900, 70}), "Catch every beat!",
                              type::kBody, theme::kAccent)
                        .object();
  banner.set_active(false);
}

void build_over(Object& play_ui, FTBPlay& play) {
  Object& over = ui::node(play_ui, "_Over", Place::fill());
  play._Over = &over;
  ui::blocker(over);
  Object& card = ui::panel(over, "Card", Place::center({0, 0}, {900, 900}));
  card.get<platform::Image>()->drop_shadow = true;
  add_label(card, "Title", Place::at({0.5f, 1}, {0, -60}, {800, 110}), "Song complete!", type::kTitle, theme::kPrimary);
  play.cScore = &add_label(card, "cScore", Place::at({0.5f, 1}, {0, -250}, {820, 90}), "", type::kHeading);
  ResultsCelebration& party = over.add<ResultsCelebration>();
  party.card = card.get<platform::RectTransform>();
  // The counter sits on the score label's own object, so play.cScore must be set before this line.
  party.score = &play.cScore->object().add<CountUp>();
  party.confetti = &ui::node(over, "Confetti", Place::fill()).add<Confetti>();
  play._EndParty = &party;
  play.bScore = &add_label(card, "bScore", Place::at({0.5f, 1}, {0, -350}, {820, 70}), "", type::kBody,
                           theme::kInkSoft);
  ui::button(card, "ClickReplayGame", Place::at({0.5f, 0}, {0, 230}, {560, 140}), "Play again",
             click_handler(play, &FTBPlay::ClickReplayGame), platform::ButtonStyle::Accent);
  ui::button(card, "ClickQuit", Place::at({0.5f, 0}, {0, 60}, {560, 140}), "Songs",
             click_handler(play, &FTBPlay::ClickQuit), platform::ButtonStyle::Neutral);
}

// Makes one blank row; MakeTheItems calls it once for each song, then sets its name, parent, place
// and title. The anchor at the top centre matters, because the places given there count downwards
// from the top of the list.
Object& make_item(Engine& e) {
  Object& holder = e.create("Item");
  platform::RectTransform& rect = holder.add<platform::RectTransform>();
  ui::apply(rect, Place::at({0.5f, 1}, {0, 0}, {940, kItemHeight}));
  auto& item = holder.add<FTBCItem>();
  platform::Button& face = ui::button(holder, "ClickMe", Place::fill(), "", {}, platform::ButtonStyle::Plain);
  face.on_click = click_handler(item, &FTBCItem::ClickMe);
  platform::Image& card = *face.object().get<platform::Image>();
  card.color = theme::kCard;
  card.corner_radius = theme::kRadius;
  card.drop_shadow = true;
  // Every title at one size, in the middle of its row until a best shows under it.
  platform::Text& name = ui::label(face.object(), "theName", Place::at({0, 0.5f}, {40, 0}, {700, 80}), "", type::kBody);
  name.align = platform::Text::Align::Left;
  name.wrap = false;
  item.theName = &name;
  // Raised by 28, the title's lower edge is at 28 - 40 = -12 and the best score's upper edge at
  // -44 + 28 = -16, which leaves 4 between them.
  item.titleRaise = 28;
  platform::Text& best = ui::label(face.object(), "theBest", Place::at({0, 0.5f}, {40, -44}, {700, 56}), "",
                                   type::kCaption, theme::kInkSoft);
  best.align = platform::Text::Align::Left;
  item.theBest = &best;
  // Both icons take the same spot, so they can be read only one at a time; CheckAvaiOfSong tells
  // each row whether its file is there.
  const Place icon = Place::at({1, 0.5f}, {-40, 0}, {120, 120});
  item.icDown = &add_emblem(face.object(), "icDown", icon, "UI/glyph_download", "\u2193", theme::kSecondary);
  item.icPlay = &add_emblem(face.object(), "icPlay", icon, "UI/glyph_play", "\u25B6", theme::kGood);
  for (Object* o : {item.icDown.get(), item.icPlay.get()}) {
    // The icons lie over the row's button, so they ignore taps and leave them to it.
    if (auto* img = o->get<platform::Image>()) img->raycast_target = false;
  }
  return holder;
}

void build_list(Object& canvas, FTBControl& control, FTBSongLib& lib, FTBCalibration& calibration) {
  Object& list = ui::node(canvas, "_Container", Place::fill());
  lib._Container = &list;
  add_backdrop(list, "UI/bg_game11");
  add_top_bar(list, {.title = std::string(MyCommon::_ListGameNames[11]),
                     .on_home = click_handler(control, &FTBControl::ClickQuit)});
  add_label(list, "Hint", Place::at({0.5f, 1}, {0, -kTopBarHeight - 20}, {900, 60}), "Pick a song and catch the beats",
            type::kBody, theme::kLight);
  platform::Image& view = ui::image(list, "Songs", Place::at({0.5f, 1}, {0, -kTopBarHeight - 100}, {1000, 1410}),
                                    Color::clear());
  view.object().add<platform::Mask>();
  auto& scroll = view.object().add<platform::ScrollView>();
  // The height of 100 only holds the place until MakeTheItems sets the real one, 2940 for 13 rows,
  // about twice the 1410 of the window around it.
  Object& content = ui::node(view.object(), "_TheScroll", Place::at({0.5f, 1}, {0, 0}, {1000, 100}));
  lib._TheScroll = content.get<platform::RectTransform>();
  scroll.content = lib._TheScroll;
  // Only the function is stored here; the rows are made at the first ShowTheCollection.
  lib._ItemTemplate = make_item;
  // Must be the height make_item gives a row, since MakeTheItems spaces the rows by it.
  lib._ItemHeight = kItemHeight;
  ui::button(list, "ClickCalibrate", Place::at({0.5f, 0}, {0, 60}, {480, 130}), "Tap timing",
             click_handler(calibration, &FTBCalibration::ClickCalibrate), platform::ButtonStyle::Secondary);
}

void build_download_dialog(Object& canvas, FTBSongLib& lib) {
  Object& dialog = ui::node(canvas, "_DownloadDialog", Place::fill());
  lib._DownloadDialog = &dialog;
  ui::blocker(dialog);
  Object& card = ui::panel(dialog, "Card", Place::center({0, 0}, {860, 520}));
  dialog.add<platform::PopInOnShow>().card = &card;
  card.get<platform::Image>()->drop_shadow = true;
  add_label(card, "Title", Place::at({0.5f, 1}, {0, -60}, {760, 90}), "Downloading\u2026", type::kHeading);
  platform::Image& track = ui::image(card, "_DProgress", Place::center({0, 10}, {700, 40}), theme::kCardShade);
  track.corner_radius = 20;
  platform::Image& fill = ui::image(track.object(), "Fill", Place::fill(), theme::kPrimary);
  fill.corner_radius = 20;
  fill.raycast_target = false;
  auto& bar = track.object().add<platform::Slider>();
  bar.min = 0;
  // The range TheDownload writes to: it sets 0 at the start, progress times 10 on the way and 10
  // at the end.
  bar.max = 10;
  bar.interactable = false;
  bar.fill = &fill;
  lib._DProgress = &bar;
  ui::button(card, "CancelTheDowload", Place::at({0.5f, 0}, {0, 50}, {420, 120}), "Cancel",
             click_handler(lib, &FTBSongLib::CancelTheDowload), platform::ButtonStyle::Neutral);
}
}  // namespace

void build_zivo_ruv_aved(Engine& e) {
  Object& root = e.create("GM11");
  auto& control = root.add<FTBControl>();
  Object& libObject = e.create("_TheLIB", &root);
  auto& lib = libObject.add<FTBSongLib>();
  Object& playObject = e.create("_TheGamePlay", &root);
  auto& play = playObject.add<FTBPlay>();
  play.sPlayer = &playObject.add<platform::AudioSource>();
  auto& build = e.create("bControl", &root).add<FTBBuild>();
  FTBCalibration& calibration = add_calibration(root);
  // The components hold each other by reference, and these links are set before the builders run,
  // as the builders add to the same components.
  control._TheLIB = &lib;
  lib.fControl = &control;
  lib._TheGamePlay = &play;
  play.fControl = &control;
  play.bControl = &build;
  build.plControl = &play;

  // First of the builders, because build_play_gui reads the catchers it makes.
  build_field(e, play, build);

  Object& canvas = ui::canvas(e, "Canvas");
  build_list(canvas, control, lib, calibration);
  Object& play_ui = ui::node(canvas, "_PlayUI", Place::fill());
  play._PlayUI = &play_ui;
  build_play_gui(play_ui, play);
  build_banner(play_ui, play);
  Object& loading = ui::panel(play_ui, "_Loading", Place::center({0, 0}, {700, 220}));
  add_label(loading, "Label", Place::fill(20), "Loading\u2026", type::kHeading);
  play._Loading = &loading;
  build_over(play_ui, play);
  build_download_dialog(canvas, lib);
  build_calibration_panel(canvas, calibration);
  // Filled only after all the builders: each entry copies a reference that a builder or
  // add_calibration's panel has set, and the loop below uses every entry without a null test.
  control._AllContainer = {lib._Container, play._PlayUI, lib._DownloadDialog, calibration._Calibration};
  // No panel is open when the scene is ready; the song list appears once ShowTheCollection turns
  // its container on.
  for (const auto& panel : control._AllContainer) panel->set_active(false);
  // The field is in the world, not on the canvas, and is not in _AllContainer, so it has to be
  // turned off separately.
  play._PlayOBJs->set_active(false);
}

}  // namespace velora
