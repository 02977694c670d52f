/*
 * Builds the flower counter and the two collect buttons and wires them to a new FlowerManager. The
 * manager is created first because the click handlers and countdowns refer to it, and its public
 * fields are filled as the widgets appear. Count and countdown texts start empty and get their
 * words from the manager's CheckCollect, the bonus numbers from its start(). The flower icon
 * helper also serves add_flower_price, which makes a price row with no manager.
 */
#include "economy/flower_manager_layout.hpp"

#include "core/click_handler.hpp"

namespace velora {
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;
using platform::Color;
using platform::Object;
using platform::Place;

namespace {
constexpr Color kFreeFace = theme::kGood;
constexpr Color kVideoFace = theme::kSecondary;
constexpr float kLabelInset = 40;  // canvas units between a label and its button's sides

// Without the packaged picture the icon becomes a plain accent-colored shape, round when the place
// is square, so counters and prices still show a mark.
platform::Image& flower_icon(Object& parent, const Place& place) {
  const platform::ImageAsset flower = parent.engine().resources().image("UI/flower");
  platform::Image& icon = ui::image(parent, "Flower", place, flower ? Color::white() : theme::kAccent, flower);
  icon.preserve_aspect = true;
  // The icon sits on top of buttons; taking no taps, it lets them reach the button beneath.
  icon.raycast_target = false;
  if (!flower) icon.corner_radius = place.size.y / 2;
  return icon;
}

CountdownTxt& countdown_on(Object& button, std::string name, FlowerManager& manager, bool free) {
  // The button must already have its RectTransform and size, since the label's width is derived
  // from it: a button 400 wide leaves 320 for the text.
  const platform::Vec2 size = button.get<platform::RectTransform>()->size();
  platform::Text& text = ui::label(button, std::move(name),
                                   Place::at({0.5f, 0}, {0, 18}, {size.x - 2 * kLabelInset, 60}), "", type::kCaption,
                                   theme::kLight);
  // The label stays on one line, as its box is only 60 units high and "Watch video for reward" is
  // much longer than a time.
  text.wrap = false;
  CountdownTxt& countdown = text.object().add<CountdownTxt>();
  countdown.myDisplay = &text;
  countdown.imFree = free;
  // The countdown needs the way back to report that its wait is over; imFree tells which of the
  // two buttons it stands for.
  countdown.cManager = &manager;
  return countdown;
}

// "+10" with a flower, in the upper half of a collect button.
platform::Text& bonus_on(Object& button, std::string name) {
  const platform::Vec2 size = button.get<platform::RectTransform>()->size();
  // The parts sit at fixed offsets from the row's left: plus sign 40 to 100, number 96 to 216,
  // flower 218 to 294. The row is 40 narrower than the button, so a button under 334 wide can't
  // hold them all.
  Object& row = ui::node(button, "Bonus", Place::at({0.5f, 1}, {0, -16}, {size.x - 40, 84}));
  ui::label(row, "Plus", Place::at({0, 0.5f}, {40, 0}, {60, 84}), "+", type::kHeading, theme::kLight);
  platform::Text& value = ui::label(row, std::move(name), Place::at({0, 0.5f}, {96, 0}, {120, 84}), "", type::kHeading,
                                    theme::kLight);
  value.align = platform::Text::Align::Left;
  flower_icon(row, Place::at({0, 0.5f}, {218, 0}, {76, 76}));
  return value;
}

// The image and the click handler share one object, which is returned so that labels can be added
// as its children.
Object& collect_button(Object& parent, std::string name, const Place& place, Color face,
                       std::function<void()> on_click) {
  platform::Image& img = ui::image(parent, std::move(name), place, face);
  img.corner_radius = theme::kButtonRadius;
  img.drop_shadow = true;
  img.object().add<platform::Button>(std::move(on_click));
  return img.object();
}
}  // namespace

platform::Text& add_flower_price(Object& parent, std::string name, const Place& place, std::string price, Color ink) {
  // The row's name is built before the label below takes over the string by move; swapping the two
  // would name the row from an emptied string.
  Object& row = ui::node(parent, name + "Row", place);
  flower_icon(row, Place::at({0, 0.5f}, {0, 0}, {place.size.y, place.size.y}));
  // The text takes what the square icon and a gap of 8 leave: in a place of 200 by 48 it starts at
  // 56 and is 144 wide.
  platform::Text& text = ui::label(
      row, std::move(name),
      Place::at({0, 0.5f}, {place.size.y + 8, 0}, {place.size.x - place.size.y - 8, place.size.y}), std::move(price),
      type::kNumber, ink);
  text.align = platform::Text::Align::Left;
  return text;
}

FlowerManager& add_flower_manager(Object& parent, const FlowerPlaces& places) {
  Object& holder = ui::node(parent, "fManager", Place::fill());
  FlowerManager& manager = holder.add<FlowerManager>();

  platform::Image& pill = ui::image(holder, "Counter", places.counter, theme::kCard);
  pill.corner_radius = places.counter.size.y / 2;
  pill.drop_shadow = true;
  pill.raycast_target = false;
  // The icon keeps 8 units free above and below. The 44 taken off the text width below is 8 before
  // the icon, 8 after it and 28 at the right end: a counter of 260 by 80 has an icon of 64 and a
  // text of 152.
  const float icon = places.counter.size.y - 16;
  flower_icon(pill.object(), Place::at({0, 0.5f}, {8, 0}, {icon, icon}));
  platform::Text& count = ui::label(pill.object(), "displayCash0",
                                    Place::at({1, 0.5f}, {-28, 0}, {places.counter.size.x - icon - 44, icon}), "",
                                    type::kHeading, theme::kInk);
  count.align = platform::Text::Align::Right;
  // The manager writes the count into every entry of this list, so another display only needs to
  // be added to it.
  manager.displayCash.push_back(&count);

  Object& free = collect_button(holder, "ClickCollectFree", places.free_button, kFreeFace,
                                click_handler(manager, &FlowerManager::ClickCollectFree));
  manager._ValOfFree = &bonus_on(free, "_ValOfFree");
  manager._WaitingFree = &countdown_on(free, "_WaitingFree", manager, true);
  // The alert mark is offset past the button's top right corner, and half its size as radius makes
  // it a disc. ShowTheFreeCollect switches it on only while the free bonus is ready.
  platform::Image& sign = ui::image(free, "_SignCollect", Place::at({1, 1}, {14, 14}, {64, 64}), theme::kBad);
  sign.corner_radius = 32;
  sign.raycast_target = false;
  ui::label(sign.object(), "Mark", Place::fill(), "!", type::kBody, theme::kLight);
  manager._SignCollect = &sign.object();

  Object& video = collect_button(holder, "ClickRewardWatch", places.video_button, kVideoFace,
                                 click_handler(manager, &FlowerManager::ClickRewardWatch));
  // Dimmed until the first check finds that a video may be watched.
  video.add<platform::CanvasGroup>().alpha = 0.55f;
  // This must be the object that carries the CanvasGroup, because ShowTheRewardCollect looks for
  // the group there to lift the dimming.
  manager._BTNReward = &video;
  manager._ValOfRew = &bonus_on(video, "_ValOfRew");
  manager._WaitingReward = &countdown_on(video, "_WaitingReward", manager, false);
  return manager;
}

}  // namespace velora
