/*
 * Builds the heart row and the no-life dialog, and hands their objects to one LifeManager through
 * its public fields. add_life_manager makes the keeper first, links it to the flowers and the
 * game, then lets add_hearts and add_dialog fill in the rest. The dialog's buttons call back into
 * the LifeManager, while its flower count is registered with the FlowerManager. No lives are
 * loaded here, so the hearts show the real pool only after GetTheLives.
 */
#include "economy/life_manager_layout.hpp"

#include <string>

#include "core/click_handler.hpp"
#include "core/my_utils.hpp"
#include "economy/flower_manager_layout.hpp"
#include "platform/tween/dialog_motion.hpp"

namespace velora {
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;
using platform::ButtonStyle;
using platform::Color;
using platform::Object;
using platform::Place;

namespace {
constexpr int kDialogSortOrder = 500;  // above the screen, below adverts and alerts
constexpr Color kFullHeart = Color::white();
// The same heart picture serves both states; an empty heart is this faded violet tint with an
// alpha of 0.45.
constexpr Color kEmptyHeart = {0.42f, 0.36f, 0.62f, 0.45f};

void add_hearts(Object& row, LifeManager& lives) {
  const platform::Vec2 size = row.get<platform::RectTransform>()->size();
  const float step = size.x / LifeManager::theMaxLives;
  // The 8 units keep neighbouring hearts apart when the width is the limit. A row of 500 by 90
  // gives a step of 100 and a side of min(92, 90) = 90.
  const float side = std::min(step - 8, size.y);
  const platform::ImageAsset heart = row.engine().resources().image("UI/heart");
  for (int k = 0; k < LifeManager::theMaxLives; ++k) {
    // Centre of slot k, measured from the middle of the row: with a step of 100 the hearts stand
    // at -200, -100, 0, 100 and 200.
    const platform::Vec2 at{(static_cast<float>(k) + 0.5f) * step - size.x / 2, 0};
    platform::Image& img = ui::image(row, composed_key("_HeartHeader", k), Place::center(at, {side, side}),
                                     heart ? kFullHeart : theme::kBad, heart);
    img.preserve_aspect = true;
    img.raycast_target = false;
    // Half the side as corner radius turns the square into a disc when the heart picture is
    // missing.
    if (!heart) img.corner_radius = side / 2;
    // The push order matters: ShowVisualHearts uses the index in this list as the number of the
    // life.
    lives._HeartHeader.push_back(&img);
  }
  // Over the first empty heart (LifeManager moves it there), large enough to read.
  platform::Text& restore = ui::label(row, "_LifeRestore", Place::center({0, 0}, {step + 40, side}), "", type::kCaption,
                                      theme::kInk);
  restore.wrap = false;
  restore.backing = {1, 1, 1, 0.9f};  // over the empty heart, a ground of its own
  // The text has the same parent and the same centred placement as the hearts, so a heart's
  // anchored_position can be copied to it unchanged.
  lives._LifeRestore = &restore;
}

void add_dialog(platform::Engine& engine, LifeManager& lives, FlowerManager& flowers) {
  Object& canvas = ui::canvas(engine, "NoLifeCanvas", kDialogSortOrder);
  Object& dialog = ui::node(canvas, "myDialog", Place::fill());
  // The keeper gets the full-screen node, not the card, so switching it on or off takes the
  // blocker and the card along.
  lives.myDialog = &dialog;
  ui::blocker(dialog);
  Object& card = ui::panel(dialog, "Card", Place::center({0, 40}, {880, 1080}));
  // The component sits on the node that is shown and hidden, and is pointed at the card inside it.
  dialog.add<platform::PopInOnShow>().card = &card;
  card.get<platform::Image>()->drop_shadow = true;

  const platform::ImageAsset heart = engine.resources().image("UI/heart_empty");
  platform::Image& art = ui::image(card, "Art", Place::at({0.5f, 1}, {0, -60}, {220, 220}),
                                   heart ? Color::white() : theme::kBad, heart);
  art.preserve_aspect = true;
  art.raycast_target = false;
  ui::label(card, "Title", Place::at({0.5f, 1}, {0, -300}, {800, 110}), "Out of lives", type::kTitle);
  ui::label(card, "Next", Place::at({0.5f, 1}, {0, -420}, {800, 60}), "Next life in", type::kBody, theme::kInkSoft);
  platform::Text& status = ui::label(card, "_StatusDialog", Place::at({0.5f, 1}, {0, -480}, {800, 110}), "",
                                     type::kTitle, theme::kSecondary);
  lives._StatusDialog = &status;
  // The flowers at hand, beside the refill that costs them.
  platform::Image& pill = ui::image(card, "Cash", Place::at({1, 1}, {-28, -28}, {230, 84}), theme::kCardShade);
  pill.corner_radius = 42;
  pill.raycast_target = false;
  platform::Text& cash = add_flower_price(pill.object(), "displayCash1", Place::at({0, 0.5f}, {22, 0}, {190, 60}), "",
                                          theme::kInk);
  // This text belongs to the FlowerManager's list of count displays; LifeManager never writes it.
  flowers.displayCash.push_back(&cash);

  platform::Button& spend = ui::button(card, "ClickSpendToRestore", Place::at({0.5f, 0}, {0, 330}, {700, 140}), "",
                                       click_handler(lives, &LifeManager::ClickSpendToRestore), ButtonStyle::Primary);
  ui::label(spend.object(), "Caption", Place::at({0, 0.5f}, {60, 0}, {400, 80}), "Refill all", type::kBody,
            theme::kLight);
  // A fixed text, while the charge comes from LifeManager::_RefillCost. Both are 30 and have to be
  // changed together.
  add_flower_price(spend.object(), "Price", Place::at({1, 0.5f}, {-60, 0}, {190, 80}), "30", theme::kLight);

  ui::button(card, "ClickWatchAds", Place::at({0.5f, 0}, {0, 170}, {700, 140}), "Watch a video: refill",
             click_handler(lives, &LifeManager::ClickWatchAds), ButtonStyle::Secondary);
  ui::button(card, "CLickCLose", Place::at({0.5f, 0}, {0, 40}, {420, 100}), "Leave",
             click_handler(lives, &LifeManager::CLickCLose), ButtonStyle::Neutral);
  // Hidden once everything is built. The active flag also carries meaning: while it is set,
  // MakeGameResumeIfNeed takes the game to be waiting and sends its message.
  dialog.set_active(false);
}
}  // namespace

LifeManager& add_life_manager(Object& parent, const Place& hearts, FlowerManager& flowers, Object& game) {
  Object& holder = ui::node(parent, "lManager", hearts);
  LifeManager& lives = holder.add<LifeManager>();
  lives.theGameControl = &game;
  lives.fManager = &flowers;
  // In the order ShowVisualHearts expects: index 0 for a life that is there, index 1 for a lost
  // one.
  lives.clForHeart = {kFullHeart, kEmptyHeart};
  add_hearts(holder, lives);
  add_dialog(parent.engine(), lives, flowers);
  return lives;
}

}  // namespace velora
