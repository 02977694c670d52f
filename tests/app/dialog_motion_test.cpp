// Dialogs of every kind close through one motion: closed for every reader
// the moment they are, their picture fading and shrinking a little on the
// drawn frame for a short while, never tapped, and gone with a screen switch.
#include "platform/tween/dialog_motion.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ads/ads_provider.hpp"
#include "hub/leaderboards.hpp"
#include "platform/engine/object_path.hpp"
#include "platform/focus/focus.hpp"
#include "platform/input/input.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/alerts.hpp"
#include "platform/services/leaderboard_client.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/layout.hpp"
#include "platform/ui/leaving_pictures.hpp"
#include "platform/ui/ui_walk.hpp"
#include "support/harness.hpp"

namespace velora::platform {
namespace {

constexpr int kWidth = 540, kHeight = 960;

// "Menu": a coloured screen with two dialogs a controller shows and hides,
// "Dialog" (hidden itself) and "Sheet" (hidden with the part it lies on).
// "Game" is played against time, for the pause card.
void register_screens(ScreenTable& table) {
  table.add("Menu", [](Engine& e) {
    Object& canvas = ui::canvas(e, "Screen");
    ui::image(canvas, "Backdrop", Place::fill(), Color::hex(0x2E5C8A)).raycast_target = false;
    for (const char* name : {"Dialog", "Sheet"}) {
      Object& part = ui::node(canvas, std::string(name) + "Part", Place::fill());
      Object& dialog = ui::node(part, name, Place::fill());
      ui::blocker(dialog);
      Object& card = ui::panel(dialog, "Card", Place::center({0, 0}, {800, 600}));
      dialog.add<PopInOnShow>().card = &card;
      Object* hides = std::string(name) == "Dialog" ? &dialog : &part;
      ui::button(card, "Close", Place::at({0.5f, 0}, {0, 60}, {400, 130}), "Close",
                 [hides] { hides->set_active(false); });
      dialog.set_active(false);
    }
  });
  table.add(
      "Game", [](Engine& e) { ui::image(ui::canvas(e, "Screen"), "Backdrop", Place::fill(), Color::hex(0x2E5C8A)); },
      OnFocusLoss::PausePlay);
}

struct Pixel {
  int r = 0, g = 0, b = 0;
  int distance(const Pixel& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

// Draws the frame and reads the pixel at `canvas` (canvas units).
Pixel drawn_at(Harness& h, Vec2 canvas) {
  Renderer& r = h.engine().system<Renderer>();
  r.draw_frame();
  const Vec2 w = r.viewport().to_window(canvas);
  const SDL_Rect one{static_cast<int>(w.x), static_cast<int>(w.y), 1, 1};
  uint8_t rgba[4] = {};
  SDL_RenderReadPixels(r.sdl(), &one, SDL_PIXELFORMAT_RGBA32, rgba, 4);
  return {rgba[0], rgba[1], rgba[2]};
}

// The node of `o` as the renderer walks the frame, leaving pictures with it.
std::optional<UiNode> drawn_node(Harness& h, const Object& o) {
  std::vector<UiNode> nodes;
  collect_ui(h.engine(), nodes, &h.engine().system<LeavingPictures>());
  for (const UiNode& n : nodes) {
    if (n.object == &o) return n;
  }
  return std::nullopt;
}

float drawn_width(const UiNode& n) {
  Vec2 c[4];
  n.corners(c);
  return c[1].x - c[0].x;
}

bool inside(const Object* o, const Object& root) {
  for (; o; o = o->parent()) {
    if (o == &root) return true;
  }
  return false;
}

struct Kind {
  const char* name;
  std::function<void(Harness&)> open;
  const char* root;   // what closes (hidden or destroyed)
  const char* card;   // what shrinks
  const char* close;  // the button that closes it
};

TEST(DialogMotion, EveryKindOfDialogClosesAtOnceAndItsPictureGoesUntapped) {
  const Kind kinds[] = {
      {"alert", [](Harness& h) { h.engine().system<Alerts>().show("Saved", "Your photo is in the gallery", {"OK"}); },
       "AlertLayer", "AlertLayer/Alert", "Alert/OK"},
      {"interstitial",
       [](Harness& h) {
         auto& ads = h.engine().system<AdsProvider>();
         h.step_seconds(AdsProvider::kLoadSeconds + 0.05);
         ads.show_interstitial();
         h.step_seconds(AdsProvider::kCloseDelay);
       },
       "AdvertLayer", "AdvertLayer/Interstitial", "Interstitial/Close"},
      {"rewarded video",
       [](Harness& h) {
         auto& ads = h.engine().system<AdsProvider>();
         h.step_seconds(AdsProvider::kLoadSeconds + 0.05);
         ads.show_rewarded();
       },
       "AdvertLayer", "AdvertLayer/RewardedVideo", "RewardedVideo/Close"},
      {"leaderboard overlay",
       [](Harness& h) {
         h.engine().system<LeaderboardClient>().choose_name("Mina");
         auto& boards = h.engine().system<Leaderboards>();
         boards.set_title("Leaderboard4", "Vadez Ez Evav");
         boards.show_all();
       },
       "LeaderboardLayer", "LeaderboardLayer/Leaderboard", "Leaderboard/Close"},
      {"pause card",
       [](Harness& h) {
         h.start("Game");
         h.step();
         h.engine().system<Focus>().pause_play();
       },
       "_PausedCard", "_PausedCard/Card", "_PausedCard/Card/Resume"},
      {"dialog hidden by its controller", [](Harness& h) { h.find("Dialog")->set_active(true); }, "Dialog",
       "Dialog/Card", "Dialog/Card/Close"},
      {"panel hidden with what it lies on", [](Harness& h) { h.find("Sheet")->set_active(true); }, "SheetPart",
       "Sheet/Card", "Sheet/Card/Close"},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    Harness h({.screens = register_screens, .content = VELORA_TEST_BIN_DIR "/content"});
    ASSERT_TRUE(h.engine().system<Renderer>().open_offscreen(kWidth, kHeight).ok());
    h.start("Menu");
    h.step();
    k.open(h);
    h.step_seconds(ui::kPopInSeconds + 0.05);
    Object* root = find_by_object_path(h.engine(), k.root);
    Object* card = find_by_object_path(h.engine(), k.card);
    Object* close = find_by_object_path(h.engine(), k.close);
    ASSERT_TRUE(root && card && close) << "the dialog is open";
    const std::optional<UiNode> at_rest = drawn_node(h, *card);
    const std::optional<Vec2> button = visible_center(h.engine(), *close);
    ASSERT_TRUE(at_rest && button);
    // A point on the card clear of its words and buttons: near its left edge, half-way up.
    Vec2 corners[4];
    at_rest->corners(corners);
    const Vec2 on_card{corners[0].x + 24, (corners[0].y + corners[3].y) / 2};
    const Pixel open = drawn_at(h, on_card);

    int clicks = 0;
    h.engine().system<ButtonClicks>().on_click = [&](const Button&) { ++clicks; };
    ASSERT_TRUE(h.tap(k.close));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(root->destroying() || !root->active_in_hierarchy()) << "closed for every reader at once";
    EXPECT_FALSE(visible_center(h.engine(), *close)) << "a script no longer finds its button shown";

    h.step_seconds(ui::kPopOutSeconds / 2);
    const std::optional<UiNode> going = drawn_node(h, *card);
    ASSERT_TRUE(going) << "half-way, its picture is still drawn";
    EXPECT_GT(going->alpha, 0.05f) << "fading";
    EXPECT_LT(going->alpha, 0.95f) << "fading";
    EXPECT_LT(drawn_width(*going), drawn_width(*at_rest) * 0.995f) << "and a little smaller";
    EXPECT_GT(drawn_width(*going), drawn_width(*at_rest) * 0.9f) << "but only a little";
    const Pixel half_way = drawn_at(h, on_card);

    // A second tap where its button was reaches nothing of it.
    const Object* hit = h.engine().system<Input>().hit_test(*button);
    EXPECT_FALSE(hit && inside(hit, *root)) << "a going dialog takes no tap";
    Input& input = h.engine().system<Input>();
    input.push_down(0, *button, h.engine().clock().unscaled_time());
    input.push_up(0, *button, h.engine().clock().unscaled_time());
    h.step();
    EXPECT_EQ(clicks, 1) << "the second tap pressed nothing";

    h.step_seconds(ui::kPopOutSeconds);
    EXPECT_FALSE(drawn_node(h, *card)) << "the picture has gone";
    const Pixel gone = drawn_at(h, on_card);
    EXPECT_GT(open.distance(gone), 60) << "the card stood out from the screen";
    EXPECT_GT(half_way.distance(gone), 20) << "half-way, the card still shows on the drawn frame";
    EXPECT_GT(half_way.distance(open), 20) << "half-way, the card has faded on the drawn frame";
  }
}

// A dialog hidden before any frame showed it goes at once, leaving nothing
// to draw: the panels a screen hides as it starts never flash.
TEST(DialogMotion, ADialogNoFrameShowedLeavesNoPicture) {
  Harness h({.screens = register_screens, .content = VELORA_TEST_BIN_DIR "/content"});
  ASSERT_TRUE(h.engine().system<Renderer>().open_offscreen(kWidth, kHeight).ok());
  h.start("Menu");
  Object* dialog = h.find("Dialog");
  dialog->set_active(true);
  h.step();
  dialog->set_active(false);
  EXPECT_FALSE(drawn_node(h, *dialog->find_child("Card")));
}

// Shown again while its picture goes, a dialog stands whole, and its going
// ends nothing: it stays shown.
TEST(DialogMotion, ADialogShownAgainWhileGoingStaysShownAndWhole) {
  Harness h({.screens = register_screens, .content = VELORA_TEST_BIN_DIR "/content"});
  ASSERT_TRUE(h.engine().system<Renderer>().open_offscreen(kWidth, kHeight).ok());
  h.start("Menu");
  h.step();
  Object* dialog = h.find("Dialog");
  dialog->set_active(true);
  h.step_seconds(ui::kPopInSeconds + 0.05);
  h.engine().system<Renderer>().draw_frame();
  ASSERT_TRUE(h.tap("Dialog/Card/Close"));
  h.step_seconds(ui::kPopOutSeconds / 2);
  dialog->set_active(true);  // pops in again
  h.step_seconds(ui::kPopInSeconds + ui::kPopOutSeconds);
  ASSERT_TRUE(dialog->active_in_hierarchy());
  const std::optional<UiNode> card = drawn_node(h, *dialog->find_child("Card"));
  ASSERT_TRUE(card);
  EXPECT_FLOAT_EQ(card->alpha, 1.f) << "whole";
  EXPECT_TRUE(visible_center(h.engine(), *dialog->find_child("Close"))) << "and its button takes taps";
}

// A screen switch while pictures go: the screen's own goes with the screen;
// an alert, kept across screens, goes on going over the next one and ends.
TEST(DialogMotion, AScreenSwitchWhilePicturesGoTakesTheScreensOwn) {
  Harness h({.screens = register_screens, .content = VELORA_TEST_BIN_DIR "/content"});
  ASSERT_TRUE(h.engine().system<Renderer>().open_offscreen(kWidth, kHeight).ok());
  h.start("Menu");
  h.step();
  h.find("Dialog")->set_active(true);
  h.engine().system<Alerts>().show("Saved", "Your photo is in the gallery", {"OK"});
  h.step_seconds(ui::kPopInSeconds + 0.05);
  h.engine().system<Renderer>().draw_frame();
  Ref<Object> alert_card = h.find("Alert");
  ASSERT_TRUE(h.tap("Alert/OK"));
  ASSERT_TRUE(h.tap("Dialog/Card/Close"));
  ASSERT_TRUE(drawn_node(h, *h.find("Dialog")));
  h.engine().load_screen("Game");
  h.step();
  EXPECT_EQ(h.find("Dialog"), nullptr) << "the screen's dialog went with its screen";
  ASSERT_TRUE(alert_card.get()) << "the alert is still going";
  EXPECT_TRUE(drawn_node(h, *alert_card.get())) << "over the next screen";
  EXPECT_EQ(h.find("Alert"), nullptr) << "while no reader finds it";
  h.step_seconds(ui::kPopOutSeconds);
  EXPECT_FALSE(alert_card.get()) << "gone once its picture has";
  h.engine().system<Renderer>().draw_frame();
}

}  // namespace
}  // namespace velora::platform
