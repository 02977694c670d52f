/*
 * Builds the screen of game 6 on one canvas and hands its parts to a NameControl through that
 * component's public fields. The counter, the countdown and the control come first, because the
 * HUD and the play area are built from them. Taps on the two answer buttons go to
 * NameControl::UserAnswer, and the replay button goes to ResetTheGame. The results panel is made
 * after the play area and its object becomes the control's _Over.
 */
#include "games/quiz/zure_vuzuv/name_layout.hpp"

#include "core/answer_face.hpp"
#include "core/click_handler.hpp"
#include "core/member_pictures.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "core/top_bar.hpp"
#include "core/ui_common.hpp"
#include "games/quiz/common/quiz_hud.hpp"
#include "games/quiz/common/quiz_look.hpp"
#include "games/quiz/zure_vuzuv/name_control.hpp"
#include "hub/end_game.hpp"
#include "hub/end_game_layout.hpp"
#include "platform/input/answer_key.hpp"
#include "platform/ui/layout.hpp"

namespace velora {
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;
using platform::Object;
using platform::Place;

namespace {
constexpr int kGame = 6;
// The frame is 60 larger, which leaves a 30 border on each side. It spans 410 to 1190 below the
// top edge, and the question line starts at 1235, so a larger photo means moving the question and
// the name plate too.
constexpr float kPhotoSize = 720;

void add_play_area(Object& canvas, NameControl& control) {
  Object& play = ui::node(canvas, "_PlayUI", Place::fill());
  control._PlayUI = &play;

  // A white frame with a soft shadow; the photo turns inside it.
  Object& frame = ui::panel(play, "PhotoFrame", Place::at({0.5f, 1}, {0, -410}, {kPhotoSize + 60, kPhotoSize + 60}));
  platform::Image& photo = ui::image(frame, "thePhoto", Place::fill(30), theme::kCardShade);
  photo.preserve_aspect = true;
  photo.corner_radius = 24;
  photo.raycast_target = false;
  control.thePhoto = &photo;
  // The turning part is the frame, not the photo, so the border and the tick added to the frame
  // below turn along with the picture.
  control._PhotoCard = frame.get<platform::RectTransform>();

  ui::label(play, "Question", Place::at({0.5f, 1}, {0, -1235}, {900, 70}), "Is this\u2026", type::kBody, theme::kInk);
  platform::Image& plate = ui::image(play, "NamePlate", Place::at({0.5f, 1}, {0, -1310}, {860, 150}), theme::kCard);
  plate.corner_radius = 75;
  plate.drop_shadow = true;
  plate.raycast_target = false;
  platform::Text& name = ui::label(plate.object(), "theName", Place::fill(16), "", type::kTitle, theme::kInk);
  control.theName = &name;
  // The glow recolours the frame's own image; the photo is a separate child image and keeps its
  // colours.
  control._RightGlow = frame.get<platform::Image>();
  control._RightFlash = answer_look::kRight;
  control._RightMark = &add_answer_mark(frame, "RightMark", true);

  struct Choice {
    bool says;
    float x;
    const char* caption;
    platform::Color face;
  };
  const Choice choices[] = {{false, -240, "\u2716  No", theme::kBad}, {true, 240, "\u2714  Yes", theme::kGood}};
  for (const Choice& c : choices) {
    // One bool sets the button's name, the handler's argument and the answer key: No gives
    // "UserAnswer0", false and 0, Yes gives "UserAnswer1", true and 1.
    platform::Button& b = ui::button(play, composed_key("UserAnswer", c.says ? 1 : 0),
                                     Place::at({0.5f, 0}, {c.x, 110}, {440, 200}), c.caption,
                                     click_handler(control, &NameControl::UserAnswer, c.says));
    b.object().add<platform::AnswerKey>(c.says ? 1 : 0);  // left to right: No, Yes
    platform::Image& face = *b.object().get<platform::Image>();
    face.color = c.face;
    face.drop_shadow = true;
    if (auto* caption = b.object().find_child("Label")) caption->get<platform::Text>()->set_style(type::kTitle);
  }
}

}  // namespace

void build_zure_vuzuv(platform::Engine& engine) {
  Object& canvas = ui::canvas(engine, composed_key("GM", kGame));
  auto [combo, timer] = add_counter_and_countdown(engine, canvas);
  NameControl& control = canvas.add<NameControl>();
  // The control keeps these addresses after this function returns, so combo and timer must name
  // the live components and not local copies.
  control._Combo = &combo;
  control._Timer = &timer;
  control.mImages = member_pictures(engine.resources(), "Members/m");
  UICommon& common = canvas.add<UICommon>();

  add_game_backdrop(canvas, composed_key("UI/bg_game", kGame));
  add_top_bar(canvas, {.title = std::string(MyCommon::_ListGameNames[kGame]),
                       .on_home = click_handler(common, &UICommon::ClickQuit)});
  add_timed_hud(canvas, combo, timer, static_cast<int>(NameControl::tForThisQuiz));
  add_play_area(canvas, control);
  EndGame& results = build_results_panel(canvas);
  add_replay_button(results, "ResetTheGame", click_handler(control, &NameControl::ResetTheGame));
  control._Over = &results.object();
}

}  // namespace velora
