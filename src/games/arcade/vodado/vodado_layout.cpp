/*
 * Builds the screen once: a controller object with HeartControl, then a canvas holding two photo
 * frames, the top bar with its countdown, a hint panel and the results panel. Each part is created
 * first and then stored in a field of the controller, photo or timer that works with it, so these
 * fields are the wiring of the game. Both photos come from one helper, and the lower one differs
 * in that its spots take taps. Heart positions, tap areas and markers share one index, which must
 * stay in step.
 */
#include "games/arcade/vodado/vodado_layout.hpp"

#include "core/click_handler.hpp"
#include "core/member_pictures.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "core/screen_look.hpp"
#include "core/sound_board.hpp"
#include "core/top_bar.hpp"
#include "games/arcade/common/arcade_look.hpp"
#include "games/arcade/vodado/heart_control.hpp"
#include "games/arcade/vodado/heart_mem.hpp"
#include "games/arcade/vodado/heart_tap.hpp"
#include "hub/end_game.hpp"
#include "hub/end_game_layout.hpp"
#include "mechanics/timer_control.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/input/tap_spot.hpp"
#include "platform/ui/layout.hpp"

namespace velora {
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;
using platform::Engine;
using platform::Object;
using platform::Place;
using platform::Vec2;

namespace {
constexpr float kPhoto = 640;   // side of each photo, canvas units
constexpr float kMarker = 132;  // side of a heart marker
// Heart positions, as fractions of the photo from its lower left corner.
constexpr Vec2 kHeartSpots[] = {{0.22f, 0.78f}, {0.78f, 0.78f}, {0.5f, 0.56f},
                                {0.2f, 0.3f},   {0.8f, 0.3f},   {0.5f, 0.14f}};
// A heart position on the play photo reads as part of the game: a white
// ring round a small faint heart, where a found heart will land.
const platform::Color kSpotRing{1, 1, 1, 0.85f};
const platform::Color kSpotHeart{1, 1, 1, 0.45f};

// Turns a fraction of the photo into an offset from its centre, where 0.5 is the middle. {0.22,
// 0.78} becomes (-0.28 × 640, 0.28 × 640) = (-179.2, 179.2). A spot nearer to an edge than 66
// units, about 0.103 of the side, would stick out of the photo.
Place spot_place(Vec2 at) {
  return Place::center({(at.x - 0.5f) * kPhoto, (at.y - 0.5f) * kPhoto}, {kMarker, kMarker});
}

// For images that are decoration: with raycast_target off they do not catch a press meant for the
// tap area they lie on. The returned reference lets the caller go on setting its look.
platform::Image& quiet_image(Object& parent, std::string name, const Place& place, platform::Color color,
                             platform::ImageAsset sprite = {}) {
  platform::Image& img = ui::image(parent, std::move(name), place, color, sprite);
  img.raycast_target = false;
  return img;
}

// Makes the marker of a found heart, hidden until it is switched on. Without the sprite it falls
// back to a disc in the theme colour: a corner radius of 66 on a 132 square is a full circle.
Object& make_marker(Engine& e, Object& parent, int i, const Place& place) {
  platform::Image& heart = quiet_image(parent, composed_key("myHearts", i), place, theme::kSecondary,
                                       e.resources().image("Sprites/heart_marker"));
  // The theme colour is for the fallback disc; white leaves the sprite in its own colours.
  if (heart.sprite) heart.color = platform::Color::white();
  heart.corner_radius = heart.sprite ? 0 : kMarker / 2;
  heart.object().set_active(false);
  return heart.object();
}

// Builds one photo: frame, picture, and for each position a ring with its faint heart and hidden
// marker. The HeartMem on the frame refers to the picture, the markers and the controller.
HeartMem& make_photo(Engine& e, Object& parent, std::string name, float y, HeartControl& control, bool tappable) {
  // The frame carries the photo and its markers, so they all turn together.
  Object& frame = ui::panel(parent, std::move(name), Place::center({0, y}, {kPhoto + 36, kPhoto + 36}));
  frame.get<platform::Image>()->raycast_target = false;
  platform::Image& photo = quiet_image(frame, "iMem", Place::center({0, 0}, {kPhoto, kPhoto}), theme::kCardShade);
  photo.corner_radius = 24;
  auto& mem = frame.add<HeartMem>();
  mem.hControl = &control;
  mem.iMem = &photo;
  for (int i = 0; i < static_cast<int>(std::size(kHeartSpots)); ++i) {
    const Place place = spot_place(kHeartSpots[i]);
    // The ring hangs under the photo, not the frame, so its place counts from the photo's centre,
    // as spot_place expects. Its name depends on the photo: HeartClick on the play photo, Spot on
    // the sample.
    platform::Image& spot = ui::image(
        photo.object(), tappable ? composed_key("HeartClick", i) : composed_key("Spot", i), place, kSpotRing);
    spot.corner_radius = kMarker / 2;
    spot.outline = 8;
    spot.drop_shadow = true;
    spot.raycast_target = tappable;
    // The inset of 33 units on each side leaves the faint heart 66 units, half the ring's width.
    quiet_image(spot.object(), "Hint", Place::fill(kMarker / 4), kSpotHeart,
                e.resources().image("Sprites/heart_marker"))
        .preserve_aspect = true;
    if (tappable) {
      // The tap area sits on the ring, the one image here that catches the pointer. It carries the
      // index i, the same as the marker's place in myHearts.
      spot.object().add<HeartTap>(&mem, i);
      spot.object().add<platform::TapSpot>();  // the focus ring visits it; Enter, Space or A tap it
    }
    // Markers are added in the order of kHeartSpots, so myHearts[i] lies at position i. Skipping
    // or reordering one would light the wrong place for a tap.
    mem.myHearts.push_back(&make_marker(e, spot.object(), i, Place::fill()));
  }
  return mem;
}
}  // namespace

void build_vodado(Engine& e) {
  Object& controller = e.create("HeartControl");
  auto& control = controller.add<HeartControl>();
  controller.add<platform::AudioSource>();
  // The order counts: the right sound is at index 0, the wrong one at index 1.
  control.soundFX = {sound_clip(e, Cue::Right), sound_clip(e, Cue::Wrong)};
  control.mbIMG = member_pictures(e.resources(), "Members/m");

  Object& canvas = ui::canvas(e, "Canvas");
  add_backdrop(canvas, "UI/bg_game1");
  Object& play_ui = ui::node(canvas, "_PlayUI", Place::fill());
  control._PlayUI = &play_ui;
  // A frame is 676 units high, so upright the sample ends at 400 - 338 = 62 and the play photo
  // starts at -440 + 338 = -102.
  control._SampleHeart = &make_photo(e, play_ui, "_SampleHeart", 400, control, false);
  control._PlayHeart = &make_photo(e, play_ui, "_PlayHeart", -440, control, true);

  TopBar top = add_top_bar(play_ui, {.title = std::string(MyCommon::_ListGameNames[1]),
                                     .on_home = click_handler(control, &HeartControl::ClickQuit)});
  control._ScoreTxt = &add_slot_value(top.slot, "_ScoreTxt", "0");

  // The time left runs along the foot of the top bar, its seconds at the left.
  Object& timer_obj = ui::node(top.bar, "theTimer", Place::at({0.5f, 0}, {70, -34}, {860, 28}));
  quiet_image(timer_obj, "BarBack", Place::fill(), theme::kCardShade).corner_radius = 14;
  platform::Image& bar = quiet_image(timer_obj, "Bar", Place::at({0, 0.5f}, {0, 0}, {860, 28}), theme::kAccent);
  bar.corner_radius = 14;
  platform::Text& countdown = ui::label(top.bar, "_CountdownTxt", Place::at({0, 0}, {40, -70}, {120, 72}), "45",
                                        type::kHeading, theme::kInk);
  control._CountdownTxt = &countdown;
  // The timer and the controller share one countdown label, and the timer also gets the bar's
  // rectangle. Its theControl is the controller's object, not the HeartControl component.
  auto& timer = timer_obj.add<TimerControl>();
  timer.theControl = &controller;
  timer.theScale = bar.object().get<platform::RectTransform>();
  timer.txtCount = &countdown;
  control.theTimer = &timer;

  // Fits the gap between the upright frames, 62 down to -102: centred on -20 and 150 high, it
  // spans 55 to -95. It catches no pointer, so it blocks no tap.
  Object& pregame = ui::panel(play_ui, "_Pregame", Place::center({0, -20}, {900, 150}));
  pregame.get<platform::Image>()->raycast_target = false;
  ui::label(pregame, "Label", Place::fill(16), "Tap the hearts of the top photo below!", type::kBody);
  control._Pregame = &pregame;

  // The results hang under the canvas and not under _PlayUI, so hiding the play screen does not
  // hide them.
  control._Over = &build_results_panel(canvas).object();
}

}  // namespace velora
