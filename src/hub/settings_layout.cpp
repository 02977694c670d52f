/*
 * Builds the settings screen: a card of two volume rows and five wide buttons, with the About card
 * and the calibration panel added after it. The controller is created first, because the helpers
 * bind its methods to the buttons and sliders and store the widgets it later updates in its
 * fields. Positions come from row_y(), which turns a row number into a height on the card. Texts
 * that depend on the settings are left blank here, and the controller fills them when it starts.
 */
#include "hub/settings_layout.hpp"

#include <algorithm>

#include "core/click_handler.hpp"
#include "core/screen_look.hpp"
#include "hub/calibration_layout.hpp"
#include "hub/settings_control.hpp"
#include "platform/tween/dialog_motion.hpp"
#include "platform/ui/layout.hpp"
#include "platform/ui/scroll_view.hpp"

namespace velora {
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;
using platform::Object;
using platform::Place;
using platform::Vec2;

namespace {
// Canvas units, 1080×1920, y up; rows counted from the card's top: two
// volume rows (a title over its controls), then a button a row.
constexpr Vec2 kCardSize{980, 1440};
// With the card 1440 tall, this leaves 250 free below it on a canvas of 1920.
constexpr float kCardTop = 230;  // below the title
constexpr float kVolumeRowHeight = 240;
// A wide button is 130 tall, so 40 is left between two of them.
constexpr float kButtonRowHeight = 170;
constexpr float kFirstRow = -90;
constexpr Vec2 kStepButton{120, 110};
constexpr Vec2 kWideButton{860, 130};

// Rows 0 and 1 are volume rows, the rest button rows. Row 0 lies at -90, row 1 at -330, row 2 at
// -570 and row 3 at -740. The last, row 6, comes to -1250; its button then spans -1260 to -1390,
// inside the card's 1440. An eighth row would need a taller card.
float row_y(int row) {
  const int volume_rows = std::min(row, 2);
  return kFirstRow - volume_rows * kVolumeRowHeight - std::max(0, row - 2) * kButtonRowHeight;
}

platform::Text& row_title(Object& card, std::string name, int row, std::string text) {
  platform::Text& t = ui::label(card, std::move(name), Place::at({0, 1}, {60, row_y(row) + 34}, {300, 70}),
                                std::move(text), type::kHeading);
  t.align = platform::Text::Align::Left;
  return t;
}

// "Music  [−] ▬▬▬▬▬▬▭▭ [+] 60%": the step buttons for keys and controllers, the
// slider for the mouse, the level as text. `what` is "Music" or "Effects".
struct VolumeRow {
  // Also the stem of the widgets' names: "Music" gives "ClickMusicDown", "_MusicVolume" and
  // "_MusicLevel".
  std::string what;
  // Pointers to the controller's methods, so that one function can build both rows.
  void (SettingsControl::*down)();
  void (SettingsControl::*up)();
  void (SettingsControl::*slide)(float);
  // References to the controller's own fields: assigning through them fills the controller, even
  // though the row itself is passed as const.
  platform::Ref<platform::Slider>& slider;
  platform::Ref<platform::Text>& level;
};

void volume_row(Object& card, SettingsControl& control, int row, const VolumeRow& r) {
  // The buttons, track and level have different heights but share one centre line, 55 below y: 110
  // / 2 for a button, 35 + 40 / 2 for the track, 20 + 70 / 2 for the level. Changing a height
  // means changing its offset too.
  const float y = row_y(row) - 50;
  row_title(card, r.what + "Title", row, r.what);
  ui::button(card, "Click" + r.what + "Down", Place::at({0, 1}, {60, y}, kStepButton), "\u2212",
             click_handler(control, r.down), platform::ButtonStyle::Neutral);
  // The track runs from 246 to 594, with 66 free on either side before the step buttons. The knob
  // is 72 wide, so at the ends of the track it reaches 36 beyond them and still clears the buttons
  // by 30.
  platform::Image& track = ui::image(card, "_" + r.what + "Volume", Place::at({0, 1}, {246, y - 35}, {348, 40}),
                                     theme::kCardShade);
  track.corner_radius = 20;
  platform::Image& fill = ui::image(track.object(), "Fill", Place::fill(), theme::kPrimary);
  fill.corner_radius = 20;
  // The fill, knob and rim lie on top of the track. None of them takes the pointer, so a press
  // anywhere on them is left for the track, which carries the slider.
  fill.raycast_target = false;
  // The knob: a white disc ringed in the fill's colour, riding on the value.
  platform::Image& knob = ui::image(track.object(), "Knob", Place::center({0, 0}, {72, 72}), theme::kCard);
  knob.corner_radius = 36;
  knob.drop_shadow = true;
  knob.raycast_target = false;
  platform::Image& rim = ui::image(knob.object(), "Rim", Place::fill(), theme::kPrimary);
  rim.corner_radius = 36;
  rim.outline = 8;
  rim.raycast_target = false;
  auto& slider = track.object().add<platform::Slider>();
  slider.bar = fill.object().get<platform::RectTransform>();
  slider.handle = knob.object().get<platform::RectTransform>();
  // The method pointer is copied into the handler, because the row is a temporary that is gone
  // once volume_row() returns. The controller is held by reference and has to outlive the slider;
  // both belong to the same canvas.
  slider.on_change = [&control, slide = r.slide](float v) { (control.*slide)(v); };
  r.slider = &slider;
  ui::button(card, "Click" + r.what + "Up", Place::at({0, 1}, {660, y}, kStepButton), "+", click_handler(control, r.up),
             platform::ButtonStyle::Neutral);
  platform::Text& level = ui::label(card, "_" + r.what + "Level", Place::at({0, 1}, {800, y - 20}, {140, 70}), "",
                                    type::kNumber);
  r.level = &level;
}

// Returns the caption instead of the button: the caller either sets a fixed text at once or keeps
// the reference to change it later. This relies on ui::button() making a child called "Label" with
// a Text on it, as the result is dereferenced unchecked.
platform::Text& wide_button(Object& card, std::string name, int row, std::function<void()> on_click,
                            platform::ButtonStyle style) {
  platform::Button& b = ui::button(card, std::move(name), Place::at({0.5f, 1}, {0, row_y(row) - 10}, kWideButton), " ",
                                   std::move(on_click), style);
  return *b.object().find_child("Label")->get<platform::Text>();
}

// Over the settings card and exactly its size, so no second card's edge
// shows around it: what this is (version, seed, licence), then the libraries
// inside as a list that scrolls, and Close right under it.
void build_about(Object& canvas, SettingsControl& control) {
  Object& about = ui::node(canvas, "_About", Place::fill());
  control._About = &about;
  ui::blocker(about);
  Object& card = ui::panel(about, "Card", Place::at({0.5f, 1}, {0, -kCardTop}, kCardSize));
  about.add<platform::PopInOnShow>().card = &card;
  // The card's width without the padding on both sides, shared by the texts and the list.
  const float inner = kCardSize.x - 2 * theme::kPadding;
  ui::label(card, "Title", Place::at({0.5f, 1}, {0, -theme::kPadding}, {inner, 100}), "About Velora", type::kTitle,
            theme::kPrimary);
  control._AboutVersion = &ui::label(card, "_AboutVersion", Place::at({0.5f, 1}, {0, -170}, {inner, 130}), "",
                                     type::kBody, theme::kInk);
  ui::label(card, "LibrariesHeading", Place::at({0.5f, 1}, {0, -330}, {inner, 70}), "Inside the game", type::kHeading);
  // The list: a shaded well whose lines slide under a drag.
  constexpr float kLineHeight = 56;
  // Distances from the card's edges to the list. The heading above ends at 400, leaving 20 before
  // the list; below it come the "Close" button, 130 tall, and padding on both sides of that.
  constexpr float kListTop = 420, kListBottom = 130 + 2 * theme::kPadding;
  // Stretched to the card and then shrunk by both margins, with the centre moved by half their
  // difference. Were the padding 40, the bottom margin would be 210: the height 1440 - 630 = 810
  // and the centre 105 lower, which puts the edges exactly 420 from the top and 210 from the
  // bottom.
  platform::Image& well = ui::image(card, "Libraries",
                                    Place{{0, 0},
                                          {1, 1},
                                          {.5f, .5f},
                                          {0, (kListBottom - kListTop) / 2},
                                          {-2 * theme::kPadding, -(kListTop + kListBottom)}},
                                    theme::kCardShade);
  well.corner_radius = theme::kRadius / 2;
  well.object().add<platform::Mask>();
  auto& scroll = well.object().add<platform::ScrollView>();
  // One line for each library plus a gap at either end, the same gap the text is inset by: ten
  // libraries make 560 and two gaps. This counts on AboutText() giving one line per library and on
  // each fitting the width.
  const float lines_height = static_cast<float>(SettingsControl::AboutLibraryCount()) * kLineHeight + 2 * theme::kGap;
  Object& lines = ui::node(well.object(), "Lines",
                           Place::at({0.5f, 1}, {0, 0}, {inner - 2 * theme::kGap, lines_height}));
  scroll.content = lines.get<platform::RectTransform>();
  platform::Text& text = ui::label(lines, "_AboutText", Place::fill(theme::kGap), "", type::kCaption, theme::kInk);
  // Starts the text at the top edge, where the scrolling content is anchored as well.
  text.valign = platform::Text::VAlign::Top;
  control._AboutText = &text;
  ui::button(card, "ClickCloseAbout", Place::at({0.5f, 0}, {0, theme::kPadding}, {520, 130}), "Close",
             click_handler(control, &SettingsControl::ClickCloseAbout), platform::ButtonStyle::Neutral)
      .object()
      .add<platform::BackControl>();
}
}  // namespace

void build_settings(platform::Engine& engine) {
  Object& canvas = ui::canvas(engine, "Settings");
  SettingsControl& control = canvas.add<SettingsControl>();
  // Needed before the card, as the "Tap timing" button binds to it; its panel is built last.
  FTBCalibration& calibration = add_calibration(canvas);

  add_backdrop(canvas, "UI/bg_hub");
  ui::button(canvas, "ClickBack", Place::at({0, 1}, {40, -50}, {220, 110}), "Back",
             click_handler(control, &SettingsControl::ClickBack), platform::ButtonStyle::Neutral)
      .object()
      .add<platform::BackControl>();
  ui::label(canvas, "Title", Place::at({0.5f, 1}, {0, -50}, {560, 110}), "Settings", type::kTitle, theme::kInk);

  Object& card = ui::panel(canvas, "Card", Place::at({0.5f, 1}, {0, -kCardTop}, kCardSize));
  card.get<platform::Image>()->drop_shadow = true;
  // The row numbers passed from here down set the order on the card and have to match row_y(),
  // which gives the taller spacing to rows 0 and 1 only.
  volume_row(card, control, 0,
             {"Music", &SettingsControl::ClickMusicDown, &SettingsControl::ClickMusicUp, &SettingsControl::SlideMusic,
              control._MusicVolume, control._MusicLevel});
  volume_row(card, control, 1,
             {"Effects", &SettingsControl::ClickEffectsDown, &SettingsControl::ClickEffectsUp,
              &SettingsControl::SlideEffects, control._EffectsVolume, control._EffectsLevel});
  // The captions of this button and the next are kept, because they change with the setting; those
  // of the three after them are fixed here.
  control._MuteLabel = &wide_button(card, "ClickMute", 2, click_handler(control, &SettingsControl::ClickMute),
                                    platform::ButtonStyle::Primary);
  control._FullscreenLabel = &wide_button(card, "ClickFullscreen", 3,
                                          click_handler(control, &SettingsControl::ClickFullscreen),
                                          platform::ButtonStyle::Primary);
  // The one button on the card that calls the calibration component and not the settings
  // controller.
  wide_button(card, "ClickCalibrate", 4, click_handler(calibration, &FTBCalibration::ClickCalibrate),
              platform::ButtonStyle::Primary)
      .text = "Tap timing";
  wide_button(card, "ClickResetProgress", 5, click_handler(control, &SettingsControl::ClickResetProgress),
              platform::ButtonStyle::Danger)
      .text = "Reset progress";
  wide_button(card, "ClickAbout", 6, click_handler(control, &SettingsControl::ClickAbout),
              platform::ButtonStyle::Neutral)
      .text = "About";

  // Both are added after the card they are to cover.
  build_about(canvas, control);
  build_calibration_panel(canvas, calibration);
}

}  // namespace velora
