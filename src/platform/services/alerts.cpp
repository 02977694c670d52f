#include "platform/services/alerts.hpp"

#include <spdlog/spdlog.h>

#include "platform/tween/dialog_motion.hpp"
#include "platform/ui/layout.hpp"

namespace velora::platform {
namespace {
constexpr int kAlertSortOrder = 1000;
}

void Alerts::show(std::string title, std::string message, std::vector<std::string> buttons,
                  std::function<void(int)> on_choice) {
  queue({std::move(title), std::move(message), std::move(buttons), std::move(on_choice)});
}

void Alerts::show_destructive(std::string title, std::string message, std::vector<std::string> buttons,
                              std::function<void(int)> on_choice) {
  queue({std::move(title), std::move(message), std::move(buttons), std::move(on_choice), true});
}

void Alerts::queue(Request r) {
  if (r.buttons.empty()) r.buttons.push_back("OK");
  if (r.buttons.size() > 2) r.buttons.resize(2);
  if (open_) {
    waiting_.push_back(std::move(r));
    return;
  }
  present(std::move(r));
}

void Alerts::present(Request r) {
  spdlog::info("alert: {} — {}", r.title, r.message);
  Object& root = ui::canvas(engine_, "AlertLayer", kAlertSortOrder);
  engine_.keep_across_screens(root);
  ui::blocker(root);
  // The card is "Alert" itself and holds everything, so a script names a
  // button "Alert/Try again" and the card pops in with its words.
  Object& card = ui::panel(root, "Alert", Place::center({0, 0}, {860, 620}));
  ui::label(card, "Title", Place::at({0.5f, 1}, {0, -theme::kPadding}, {760, 100}), r.title, type::kHeading);
  // Long titles and messages (an address, a file path) shrink to fit the card.
  ui::label(card, "Message", Place::at({0.5f, 1}, {0, -160}, {760, 240}), r.message, type::kBody, theme::kInkSoft);
  const int n = static_cast<int>(r.buttons.size());
  const float width = n == 1 ? 480 : 360;
  for (int i = 0; i < n; ++i) {
    const float x = n == 1 ? 0 : (i == 0 ? -190.f : 190.f);
    // The first button is the main choice (red when it cannot be undone); a second is the way out.
    const ButtonStyle style = i > 0 ? ButtonStyle::Neutral : r.destructive ? ButtonStyle::Danger : ButtonStyle::Primary;
    Button& b = ui::button(
        card, r.buttons[i], Place::at({0.5f, 0}, {x, theme::kPadding}, {width, 130}), r.buttons[i],
        [this, i] { choose(i); }, style);
    // Esc takes the way out: the second button, or the only one.
    if (i == n - 1) b.object().add<BackControl>();
    if (i == n - 1 && r.destructive) b.object().add<FocusFirst>();
  }
  ui::pop_in(root, card);
  open_ = &root;
  open_title_ = r.title;
  on_choice_ = std::move(r.on_choice);
}

void Alerts::choose(int index) {
  Object* shown = open_.get();
  if (!shown) return;
  ui::pop_out(*shown, ui::Then::Destroy);
  open_.reset();
  open_title_.clear();
  auto callback = std::move(on_choice_);
  on_choice_ = {};
  if (callback) callback(index);
  if (!open_ && !waiting_.empty()) {
    Request next = std::move(waiting_.front());
    waiting_.pop_front();
    present(std::move(next));
  }
}

}  // namespace velora::platform
