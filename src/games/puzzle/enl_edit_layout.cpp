/*
 * Builds the editor's object tree and hands ENLEdit references to the parts it works on: photo,
 * loading label, window and entry label. The window starts with a stand-by size that
 * ENLEdit::start replaces with the first level's placement. Each row of buttons calls one ENLEdit
 * method, with the button's number as its argument. Later siblings are drawn over earlier ones, so
 * the order of creation is also the order of layers.
 */
#include "games/puzzle/enl_edit_layout.hpp"

#include <string>

#include "core/click_handler.hpp"
#include "core/my_utils.hpp"
#include "core/screen_look.hpp"
#include "core/ui_common.hpp"
#include "games/puzzle/enl_edit.hpp"
#include "games/puzzle/puzzle_levels.hpp"
#include "games/puzzle/puzzle_look.hpp"

namespace velora {
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;
using platform::ButtonStyle;
using platform::Color;
using platform::Object;
using platform::Place;

namespace {
// The same size as the container in the game. The window is placed relative to the container, so
// an entry made here fits there although the two containers stand at different heights.
constexpr float kContainer = puzzle::kPhotoContainerSize;
constexpr platform::Vec2 kContainerCentre{0, 330};
constexpr platform::Vec2 kSmall{150, 110};

void add_row(Object& parent, float y, ENLEdit& edit, const char* name, void (ENLEdit::*handler)(int),
             std::initializer_list<std::pair<int, const char*>> buttons) {
  // Centres the row on x = 0 with a pitch of 180: four buttons start at -270 and end at 270, two
  // stand at -90 and 90. The cast comes before the minus because size() is unsigned and would wrap
  // when negated.
  float x = -(static_cast<float>(buttons.size()) - 1) * 90;
  for (const auto& [arg, caption] : buttons) {
    ui::button(parent, composed_key(name, arg), Place::center({x, y}, kSmall), caption,
               click_handler(edit, handler, arg), ButtonStyle::Secondary);
    x += 180;
  }
}
}  // namespace

void build_enl_edit(platform::Engine& engine) {
  Object& canvas = ui::canvas(engine, "ENLEdit");
  UICommon& common = canvas.add<UICommon>();
  ENLEdit& edit = canvas.add<ENLEdit>();
  add_backdrop(canvas, "UI/bg_game10");

  ui::button(canvas, "ClickQuit", Place::at({0, 1}, {40, -40}, {220, 110}), "Hub",
             click_handler(common, &UICommon::ClickQuit), ButtonStyle::Neutral)
      .object()
      .add<platform::BackControl>();
  ui::label(canvas, "Title", Place::at({0.5f, 1}, {0, -50}, {560, 90}), "Window editor", type::kHeading, theme::kInk);

  platform::Image& frame = ui::image(canvas, "PhotoFrame",
                                     Place::center(kContainerCentre, {kContainer + 44, kContainer + 44}), theme::kCard);
  frame.corner_radius = theme::kRadius;
  frame.raycast_target = false;
  Object& container = ui::node(canvas, "_PContainer", Place::center(kContainerCentre, {kContainer, kContainer}));
  // Created before the photo, so it lies behind it and shows through while ShowPhoto keeps the
  // photo's colour clear.
  add_mystery_backdrop(container);
  platform::Image& photo = ui::image(container, "thePhoto", Place::fill(), Color::white());
  photo.raycast_target = false;
  edit.thePhoto = &photo;
  platform::Text& loading = ui::label(container, "_Loading", Place::fill(), "Loading photo\u2026", type::kHeading,
                                      theme::kLight);
  edit._Loading = &loading.object();
  // The whole photo, dimmed, so the designer sees what lies around the window.
  ui::image(container, "Shade", Place::fill(), {0.08f, 0.05f, 0.2f, 0.45f}).raycast_target = false;
  // Comes after the shade, so the frame itself is not dimmed. Unlike in the game no mask ties the
  // photo to the window, and the whole photo stays visible.
  Object& window = ui::node(container, "theWindow", Place::center({0, 0}, {100, 100}));
  edit.theWindow = window.get<platform::RectTransform>();
  add_window_frame(window);

  platform::Image& line = ui::image(canvas, "EntryPill", Place::center({0, -110}, {940, 100}), theme::kCard);
  line.corner_radius = 50;
  line.raycast_target = false;
  platform::Text& entry = ui::label(line.object(), "_EntryText", Place::fill(12), "", type::kBody, theme::kInk);
  edit._EntryText = &entry;

  // These numbers index the direction table in MoveWindow, so captions and table must keep the
  // same order.
  add_row(canvas, -250, edit, "MoveWindow", &ENLEdit::MoveWindow,
          {{0, "\u2190"}, {1, "\u2192"}, {2, "\u2191"}, {3, "\u2193"}});
  add_row(canvas, -380, edit, "SizeWindow", &ENLEdit::SizeWindow,
          {{0, "W\u2212"}, {1, "W+"}, {2, "H\u2212"}, {3, "H+"}});
  // Here the argument is a sign that is multiplied by the step, not an index.
  add_row(canvas, -510, edit, "TurnWindow", &ENLEdit::TurnWindow, {{1, "\u21BA"}, {-1, "\u21BB"}});
  add_row(canvas, -640, edit, "PickPhoto", &ENLEdit::PickPhoto, {{-1, "\u25C0"}, {1, "\u25B6"}});
  ui::button(canvas, "ClickNote", Place::at({0.5f, 0}, {0, 70}, {620, 140}), "Copy entry",
             click_handler(edit, &ENLEdit::ClickNote), ButtonStyle::Primary);
}

}  // namespace velora
