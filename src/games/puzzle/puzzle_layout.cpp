/*
 * Builds the game's screen and wires its two controllers together: ENL_Main on the canvas for the
 * level flow and ENL_Play on a child object for the work of a level. Both exist before the visible
 * parts are made, because the helper functions store references in them and bind taps to them.
 * Photo, options and helps go under _PlayArea, which can be hidden as one; the top bar, the flower
 * and life managers and the loading card stay outside it.
 */
#include "games/puzzle/puzzle_layout.hpp"

#include "core/click_handler.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "core/screen_look.hpp"
#include "core/sound_board.hpp"
#include "core/top_bar.hpp"
#include "economy/flower_manager_layout.hpp"
#include "economy/life_manager_layout.hpp"
#include "games/puzzle/enl_main.hpp"
#include "games/puzzle/enl_play.hpp"
#include "games/puzzle/puzzle_look.hpp"
#include "platform/input/answer_key.hpp"
#include "platform/ui/rotated_mask.hpp"

namespace velora {
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;
using platform::Color;
using platform::Object;
using platform::Place;
using platform::Vec2;

namespace {
constexpr int kOptions = 4;
constexpr float kContainer = puzzle::kPhotoContainerSize;
constexpr Vec2 kContainerCentre{0, 290};
constexpr Vec2 kOptionSize{470, 130};
constexpr float kPromptRow = -150;
// The cards are 470 by 130, so columns at -250 and 250 leave a gap of 30, and rows at -252 and
// -392 leave a gap of 10. The help buttons, 110 high at -545, start 33 below the last row.
constexpr float kOptionRow0 = -252, kOptionRowStep = 140, kOptionColumn = 250;
constexpr float kHelpRow = -545;

// The top bar: home, the level as its title (the game's name until the
// first level has loaded), and the flower count in its slot.
void add_top_bar_of(Object& canvas, ENL_Main& main) {
  TopBar bar = add_top_bar(canvas, {.title = std::string(MyCommon::_ListGameNames[10]),
                                    .on_home = click_handler(main, &ENL_Main::ClickQuit),
                                    .title_name = "_LvlText"});
  main._LvlText = &bar.title;
}

// The photo fills the container and stays put; the window decides which part of it is seen. Window
// and photo are siblings, so moving, turning or widening the window does not carry the photo
// along.
void add_photo_container(Object& area, ENL_Main& main, ENL_Play& play) {
  platform::Image& frame = ui::image(area, "PhotoFrame",
                                     Place::center(kContainerCentre, {kContainer + 44, kContainer + 44}), theme::kCard);
  frame.corner_radius = theme::kRadius;
  frame.drop_shadow = true;
  frame.raycast_target = false;
  Object& container = ui::node(area, "_PContainer", Place::center(kContainerCentre, {kContainer, kContainer}));
  main._PContainer = container.get<platform::RectTransform>();
  // Must come before the photo to lie behind it.
  add_mystery_backdrop(container);

  platform::Image& photo = ui::image(container, "thePhoto", Place::fill(), Color::white());
  photo.raycast_target = false;
  play.thePhoto = &photo;
  // After the photo, so the window's frame lies over the photo's cut edge.
  Object& window = ui::node(container, "theWindow", Place::center({0, 0}, {100, 100}));
  play.theWindow = window.get<platform::RectTransform>();
  // The mask needs the window object, so it is added only now and not where the photo is made.
  photo.object().add<platform::RotatedMask>().window = &window;
  add_window_frame(window);
}

// One index ties an option together: i is the argument of UserAnswer, the number of the AnswerKey
// and the position in both _Opts and _MNames. The lists are filled by push_back, so this may run
// only once for an ENL_Play, or positions and tap arguments would no longer agree.
void add_options(Object& area, ENL_Play& play) {
  ui::label(area, "Prompt", Place::center({0, kPromptRow}, {900, 60}), "Who is it?", type::kHeading, theme::kInk);
  for (int i = 0; i < kOptions; ++i) {
    const float x = (i % 2 == 0 ? -1.f : 1.f) * kOptionColumn;
    // The integer division gives the row and the remainder the column: i = 3 stands at x = 250, y
    // = -252 - 140 = -392.
    const float y = kOptionRow0 - static_cast<float>(i / 2) * kOptionRowStep;
    OptionCard card = add_option_card(area, composed_key("_Opts", i), composed_key("_MNames", i),
                                      Place::center({x, y}, kOptionSize),
                                      click_handler(play, &ENL_Play::UserAnswer, i));
    card.option.add<platform::AnswerKey>(i);
    play._Opts.push_back(&card.option);
    play._MNames.push_back(&card.label);
  }
}

// Both price labels are created empty, and ENL_Main gets references to them; the amounts are its
// constants _CostWider and _CostRemove. Of the two buttons only the remove one is kept, since it
// is the one that gets greyed out.
void add_helps(Object& area, ENL_Main& main) {
  platform::Button& wider = add_help_button(area, "ClickHelpWider",
                                            Place::center({-kOptionColumn, kHelpRow}, {470, 110}), "Wider",
                                            theme::kAccent, click_handler(main, &ENL_Main::ClickHelpWider));
  main._PriceWide = &add_flower_price(wider.object(), "_PriceWide", Place::at({1, 0.5f}, {-40, 0}, {150, 64}), "",
                                      theme::kInk);
  platform::Button& remove = add_help_button(area, "_BTNHelpRemove",
                                             Place::center({kOptionColumn, kHelpRow}, {470, 110}), "Remove",
                                             theme::kSecondary, click_handler(main, &ENL_Main::ClickHelpRemove));
  main._BTNHelpRemove = &remove;
  main._PriceRemove = &add_flower_price(remove.object(), "_PriceRemove", Place::at({1, 0.5f}, {-40, 0}, {150, 64}), "",
                                        theme::kLight);
}
}  // namespace

void build_deza_dazez_urur(platform::Engine& engine) {
  Object& canvas = ui::canvas(engine, "GM10");
  ENL_Main& main = canvas.add<ENL_Main>();
  canvas.add<platform::AudioSource>();
  main.soundFX = {sound_clip(engine, Cue::Wrong), sound_clip(engine, Cue::Win)};
  add_backdrop(canvas, "UI/bg_game10");

  // A child of the canvas beside _PlayArea, not inside it, so hiding the play area leaves this
  // object active. It has an audio source of its own, apart from the one ENL_Main has on the
  // canvas.
  Object& player = ui::node(canvas, "plControl", Place::fill());
  ENL_Play& play = player.add<ENL_Play>();
  player.add<platform::AudioSource>();
  play.widenSound = sound_clip(engine, Cue::Widen);
  // The references run both ways: ENL_Main starts levels through plControl, and ENL_Play reports a
  // loaded photo through mControl.
  play.mControl = &main;
  main.plControl = &play;

  add_top_bar_of(canvas, main);
  // The flower count stands in the top bar's slot.
  FlowerManager& flowers = add_flower_manager(
      canvas, {.counter = Place::at({1, 1}, {-36, -(kTopBarHeight - 116) / 2}, {240, 116}),
               .free_button = Place::at({0.5f, 0}, {-kOptionColumn, 40}, {470, 170}),
               .video_button = Place::at({0.5f, 0}, {kOptionColumn, 40}, {470, 170})});
  main.fManager = &flowers;

  Object& area = ui::node(canvas, "_PlayArea", Place::fill());
  main._PlayArea = &area;
  add_photo_container(area, main, play);
  add_options(area, play);
  add_helps(area, main);

  // Covers exactly the photo frame, with the same centre and size. As a child of the canvas it can
  // show while the play area is hidden, and being created later it lies above that area.
  main._Loading = &add_loading_card(canvas, "_Loading",
                                    Place::center(kContainerCentre, {kContainer + 44, kContainer + 44}));

  // Takes the flower manager, so that one has to be added first. The row hangs 8 below the top
  // bar.
  main.lManager = &add_life_manager(canvas, Place::at({0.5f, 1}, {0, -kTopBarHeight - 8}, {600, 92}), flowers, canvas);
}

}  // namespace velora
