#include "platform/services/alerts.hpp"

#include <spdlog/spdlog.h>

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
  Object& root = ui::canvas(engine_, "Alert", kAlertSortOrder);
  engine_.keep_across_screens(root);
  ui::blocker(root);
  // Everything sits directly under "Alert", so a script names a button
  // "Alert/Try again"; the card is only the backdrop of the texts and buttons.
  ui::panel(root, "Card", Place::center({0, 0}, {860, 620}));
  ui::label(root, "Title", Place::center({0, 215}, {760, 90}), r.title, type::kHeading);
  // Long titles and messages (an address, a file path) shrink to fit the card.
  ui::label(root, "Message", Place::center({0, 55}, {760, 200}), r.message, type::kBody, theme::kInkSoft);
  const int n = static_cast<int>(r.buttons.size());
  const float width = n == 1 ? 480 : 340;
  for (int i = 0; i < n; ++i) {
    const float x = n == 1 ? 0 : (i == 0 ? -190.f : 190.f);
    // The first button is the main choice; a second is the way out.
    Button& b = ui::button(
        root, r.buttons[i], Place::center({x, -185}, {width, 130}), r.buttons[i], [this, i] { choose(i); },
        i == 0 ? ButtonStyle::Primary : ButtonStyle::Neutral);
    // Esc takes the way out: the second button, or the only one.
    if (i == n - 1) b.object().add<BackControl>();
    if (i == n - 1 && r.destructive) b.object().add<FocusFirst>();
  }
  open_ = &root;
  open_title_ = r.title;
  on_choice_ = std::move(r.on_choice);
}

void Alerts::choose(int index) {
  if (!open_) return;
  engine_.destroy(open_);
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
