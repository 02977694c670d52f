// The services that game code reaches through the engine: settings (and the
// player's choices in them), the data folder, the browser, the clipboard, and
// the picture decoder and encoder that downloads, the gallery and sharing use.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend/desktop_text.hpp"
#include "platform/backend/image_codec.hpp"
#include "platform/services/browser.hpp"
#include "platform/settings/settings.hpp"
#include "platform/util/result.hpp"

namespace velora::platform {

class Engine;

class Services {
 public:
  Services(Settings settings, std::filesystem::path data_dir, std::unique_ptr<Browser> browser,
           std::unique_ptr<ImageCodec> images)
      : settings_(std::move(settings)),
        data_dir_(std::move(data_dir)),
        browser_(std::move(browser)),
        images_(std::move(images)) {}

  const Settings& settings() const { return settings_; }
  // Where the player's choices are written; empty (tests): they live only in memory.
  void set_settings_file(std::filesystem::path file) { settings_file_ = std::move(file); }
  const std::filesystem::path& settings_file() const { return settings_file_; }
  // Changes the player's choices (volumes, mute, fullscreen, the window's
  // place) and writes them to the settings file at once.
  Status change_settings(const std::function<void(Settings&)>& change);
  // True from a failed write of the player's choices until one works again.
  bool choices_unsaved() const { return choices_unsaved_; }
  // The same without writing, while a slider is dragged; the next
  // change_settings() writes it.
  void change_settings_in_memory(const std::function<void(Settings&)>& change) { change(settings_); }
  // The persistent data folder (no trailing slash).
  const std::filesystem::path& data_dir() const { return data_dir_; }
  Browser& browser() { return *browser_; }
  const ImageCodec& images() const { return *images_; }

  // The clipboard: the desktop's once one is given (a window), else the
  // program's own (headless).
  void set_clipboard(std::string text);
  std::string clipboard() const;
  void use_desktop_clipboard(std::unique_ptr<Clipboard> desktop) { desktop_clipboard_ = std::move(desktop); }

 private:
  Settings settings_;
  std::filesystem::path settings_file_;
  std::filesystem::path data_dir_;
  std::unique_ptr<Browser> browser_;
  std::unique_ptr<ImageCodec> images_;
  std::string clipboard_;
  std::unique_ptr<Clipboard> desktop_clipboard_;
  bool choices_unsaved_ = false;
};

// Changes and writes the player's choices (Services::change_settings). They
// apply for this run either way; when the write fails, an alert tells the
// player why, once, and again only after a write has worked in between.
void change_player_choices(Engine& engine, const std::function<void(Settings&)>& change);

}  // namespace velora::platform
