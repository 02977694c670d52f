// SettingsControl: the settings screen, "Settings", opened from the hub's
// gear button. Music and effects volume, mute and fullscreen apply at once
// and are written to the settings file; the tap-timing calibration is the
// rhythm game's own panel; "Reset progress" asks twice, then moves the store
// aside as a dated backup and starts afresh; About names the version, the
// content's seed and the libraries inside, with their licences.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/engine.hpp"
#include "platform/settings/settings.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/slider.hpp"

namespace velora {

class SettingsControl : public platform::Component {
 public:
  platform::Ref<platform::Slider> _MusicVolume, _EffectsVolume;
  platform::Ref<platform::Text> _MusicLevel, _EffectsLevel;
  platform::Ref<platform::Text> _MuteLabel, _FullscreenLabel;
  platform::Ref<platform::Object> _About;
  platform::Ref<platform::Text> _AboutVersion;  // version and content seed
  platform::Ref<platform::Text> _AboutText;     // the libraries, one a line, in a scrolling list

  static constexpr float kVolumeStep = 0.1f;
  // Kept through a reset: it belongs to the player's speakers, not to their progress.
  static constexpr std::string_view kKeptThroughReset = "RhythmOffsetMs";

  void ClickMusicDown() { ChangeMusic(-kVolumeStep); }
  void ClickMusicUp() { ChangeMusic(kVolumeStep); }
  void ClickEffectsDown() { ChangeEffects(-kVolumeStep); }
  void ClickEffectsUp() { ChangeEffects(kVolumeStep); }
  void ClickMute();
  void ClickFullscreen();
  void ClickResetProgress();
  void ClickAbout();
  void ClickCloseAbout();
  void ClickBack();
  // From the sliders while they are dragged: applied at once, written when let go.
  void SlideMusic(float volume);
  void SlideEffects(float volume);

  // The About card's texts: version and content seed; the libraries with their licences.
  static std::string AboutVersion(std::string_view content_seed);
  static std::string AboutText();
  static int AboutLibraryCount();

 protected:
  void start() override;
  void update() override;

 private:
  void ChangeMusic(float by);
  void ChangeEffects(float by);
  // Changes the player's choices, applies them and, unless `later`, writes them.
  void Change(const std::function<void(platform::Settings&)>& change, bool later = false);
  void Apply();
  void ShowChoices();
  void ConfirmReset();
  void ResetProgress();

  bool unsaved_ = false;  // a slider moved; written once it is let go
};

}  // namespace velora
