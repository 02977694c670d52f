/*
 * Applies settings changes in memory before saving them, so they hold for this run even when the
 * write fails, and keeps a clipboard text of its own beside the desktop's.
 */
#include "platform/services/services.hpp"

#include <spdlog/spdlog.h>

#include "platform/engine/engine.hpp"
#include "platform/services/alerts.hpp"
#include "platform/settings/settings_file.hpp"

namespace velora::platform {

Status Services::change_settings(const std::function<void(Settings&)>& change) {
  change(settings_);
  if (settings_file_.empty()) return Status::success();
  Status saved = save_player_choices(settings_file_, settings_);
  choices_unsaved_ = !saved;
  return saved;
}

void change_player_choices(Engine& engine, const std::function<void(Settings&)>& change) {
  Services& services = engine.services();
  // Read before the change, which overwrites the flag. A first failure finds it false and shows
  // the alert; a second in a row finds it true and is only logged.
  const bool told = services.choices_unsaved();
  const Status saved = services.change_settings(change);
  if (saved) return;
  spdlog::warn("settings: cannot save the player's choices: {}", saved.error());
  if (told) return;
  engine.system<Alerts>().show(
      "Settings cannot be saved",
      "They apply until the game closes, but the next start will not have them. Why: " + saved.error(), {"OK"});
}

void Services::set_clipboard(std::string text) {
  if (desktop_clipboard_) desktop_clipboard_->set_text(text);
  // Kept even with a desktop clipboard, as clipboard() falls back to it when the desktop has no
  // text to give.
  clipboard_ = std::move(text);
}

std::string Services::clipboard() const {
  if (desktop_clipboard_) {
    if (std::optional<std::string> text = desktop_clipboard_->text()) return *text;
  }
  return clipboard_;
}

}  // namespace velora::platform
