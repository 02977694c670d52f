/*
 * Runs the settings screen. Each choice passes through Change(), which alters the settings, then
 * has Apply() hand them to the audio system and the window, and ShowChoices() redraw the controls
 * from them. A slider drag alters only the copy in memory and sets unsaved_; update() does the
 * writing once the input is released. Resetting progress is a separate path, two alerts deep, that
 * works on the store and ends at the hub. The About texts are put together from the content seed
 * and the library table.
 */
#include "hub/settings_control.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "core/my_utils.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/input/input.hpp"
#include "platform/services/alerts.hpp"
#include "platform/services/services.hpp"
#include "platform/store/store.hpp"
#include "platform/window/window.hpp"

namespace velora {
namespace {
struct Library {
  std::string_view name, licence;
};
// What the program links, compiles in or opens at run time, from
// desktop/libraries.txt, which the package's copyright file is made from too.
constexpr Library kLibraries[] = {
#include "linked_libraries.inc"
};

// Rounded to the nearest whole number, so 0.256 reads "26%".
std::string percent(float volume) { return composed_key("", static_cast<int>(std::lround(volume * 100))) + "%"; }
// From a dragged 0.37, a step up gives 0.47 and rounds to 0.5; a step down gives 0.27 and rounds
// to 0.3. The clamp holds a step up from 1 at 1 and a step down from 0 at 0.
float stepped(float volume, float by) {
  // On the 10 % grid, so that steps from a dragged value land on round numbers.
  return std::clamp(std::round((volume + by) * 10) / 10, 0.f, 1.f);
}
}  // namespace

// The layout leaves the level, mute and fullscreen texts blank or nearly so; they get their first
// real content here.
void SettingsControl::start() {
  if (_About) _About->set_active(false);
  ShowChoices();
}

// The empty change alters nothing: it is there to send the values already in memory down the
// writing path. Change() clears unsaved_, so this happens once per drag and not on each frame.
void SettingsControl::update() {
  if (unsaved_ && !engine().system<platform::Input>().is_held()) Change([](platform::Settings&) {});
}

// The settings are altered first, because Apply() and ShowChoices() take no arguments and read
// them back from the services.
void SettingsControl::Change(const std::function<void(platform::Settings&)>& change, bool later) {
  platform::Services& services = engine().services();
  if (later) {
    // Only the live copy: no file written on every pixel of a drag.
    services.change_settings_in_memory(change);
    unsaved_ = true;
  } else {
    unsaved_ = false;
    platform::change_player_choices(engine(), change);
  }
  Apply();
  ShowChoices();
}

// Hands over all the values whichever one changed, so callers need not say what they touched. The
// window is looked up as optional, and without one the fullscreen choice is only stored.
void SettingsControl::Apply() {
  const platform::Settings& s = engine().services().settings();
  engine().system<platform::AudioSystem>().set_mix(s.music_volume, s.effects_volume, s.muted);
  if (auto* window = engine().find_system<platform::Window>()) window->set_fullscreen(s.fullscreen);
}

// Each widget is checked before use, so a screen built without some of them still works.
void SettingsControl::ShowChoices() {
  const platform::Settings& s = engine().services().settings();
  if (_MusicVolume) _MusicVolume->set_value(s.music_volume);
  if (_EffectsVolume) _EffectsVolume->set_value(s.effects_volume);
  if (_MusicLevel) _MusicLevel->text = percent(s.music_volume);
  if (_EffectsLevel) _EffectsLevel->text = percent(s.effects_volume);
  if (_MuteLabel) _MuteLabel->text = s.muted ? "Sound: off" : "Sound: on";
  if (_FullscreenLabel) _FullscreenLabel->text = s.fullscreen ? "Fullscreen: on" : "Fullscreen: off";
}

void SettingsControl::ChangeMusic(float by) {
  Change([by](platform::Settings& s) { s.music_volume = stepped(s.music_volume, by); });
}
void SettingsControl::ChangeEffects(float by) {
  Change([by](platform::Settings& s) { s.effects_volume = stepped(s.effects_volume, by); });
}

void SettingsControl::SlideMusic(float volume) {
  // ShowChoices() sets the slider to the stored value. Should the slider report that value back,
  // it ends here, without another round through Change() or a needless write.
  if (volume == engine().services().settings().music_volume) return;
  Change([volume](platform::Settings& s) { s.music_volume = volume; }, /*later=*/true);
}
void SettingsControl::SlideEffects(float volume) {
  if (volume == engine().services().settings().effects_volume) return;
  Change([volume](platform::Settings& s) { s.effects_volume = volume; }, /*later=*/true);
}

void SettingsControl::ClickMute() {
  Change([](platform::Settings& s) { s.muted = !s.muted; });
}

void SettingsControl::ClickFullscreen() {
  Change([](platform::Settings& s) { s.fullscreen = !s.fullscreen; });
}

// The choice is the button's place in the list: 0 is "Continue", which leads to the second
// question. Any other answer leaves everything as it is.
void SettingsControl::ClickResetProgress() {
  engine().system<platform::Alerts>().show_destructive(
      "Reset progress?",
      "Stars, best scores, flowers, lives, missions and the unlocked games start again from nothing.",
      {"Continue", "Cancel"}, [this](int choice) {
        if (choice == 0) ConfirmReset();
      });
}

void SettingsControl::ConfirmReset() {
  engine().system<platform::Alerts>().show_destructive(
      "Are you sure?", "A dated copy of your progress is kept in the data folder, but the game will not read it.",
      {"Reset", "Cancel"}, [this](int choice) {
        if (choice == 0) ResetProgress();
      });
}

void SettingsControl::ResetProgress() {
  platform::Store& store = engine().store();
  // Read before the store starts afresh, since it would be gone afterwards. It stays optional so
  // that a value that was never set is not written as 0.
  const std::optional<int32_t> kept = store.get_int(kKeptThroughReset);
  auto backup = store.start_afresh();
  auto& alerts = engine().system<platform::Alerts>();
  // On failure the player gets the error text and stays on this screen; nothing is put back, and
  // there is no return to the hub.
  if (!backup) {
    alerts.show("Reset failed", backup.error(), {"OK"});
    return;
  }
  if (kept) MyUtils::UpdateSaveInt(kKeptThroughReset, *kept);
  // An empty path means there is no backup to name, so the message has no second line.
  const std::string where = backup->empty() ? "" : "Your old progress is kept as " + backup->filename().string() + ".";
  // The hub is loaded from the alert's callback, so the player can read the backup's name first.
  alerts.show("Progress reset", where, {"OK"}, [](int) { MyUtils::toHome(); });
}

// The texts are filled in before the card is shown. A missing seed resource reads "unknown".
void SettingsControl::ClickAbout() {
  const std::string seed = engine().resources().text("ContentSeed").value_or("unknown");
  if (_AboutVersion) _AboutVersion->text = AboutVersion(seed);
  if (_AboutText) _AboutText->text = AboutText();
  if (_About) _About->set_active(true);
}

void SettingsControl::ClickCloseAbout() {
  if (_About) _About->set_active(false);
}

void SettingsControl::ClickBack() { MyUtils::toHome(); }

std::string SettingsControl::AboutVersion(std::string_view content_seed) {
  // A text resource may end in a line break, of either style: "123\r\n" becomes "123", which keeps
  // the licence on the same line as the seed.
  while (!content_seed.empty() && (content_seed.back() == '\n' || content_seed.back() == '\r')) {
    content_seed.remove_suffix(1);
  }
  // The program's and the content's own licences, read as the library rows are.
  return std::string("Version ") + VELORA_VERSION + " \u2014 MIT\nContent from seed " + std::string(content_seed) +
         " \u2014 CC BY 4.0";
}

std::string SettingsControl::AboutText() {
  std::string text;
  for (const Library& library : kLibraries) {
    // The break goes before each entry but the first, so the text has exactly as many lines as
    // there are libraries, with no blank one at the end.
    if (!text.empty()) text += "\n";
    text += std::string(library.name) + " \u2014 " + std::string(library.licence);
  }
  return text;
}

// Static, like the texts, so the layout can size the scrolling list from it before About has ever
// been opened.
int SettingsControl::AboutLibraryCount() { return static_cast<int>(std::size(kLibraries)); }

}  // namespace velora
