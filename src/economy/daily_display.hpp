// DailyDisplay: the hub's daily-mission overlay and its indicators.
//
// The overlay (myContainer) shows one of two panels. The mission list
// (_DialogCTN) has one line per mission, "Get 2 stars in the game " + the
// game's name, with a play mark or a completed mark; tapping an open
// mission starts its game, tapping a completed one opens the reward panel
// (_RewardCTN), which downloads that mission's reward photo afresh each
// time (it is never stored) and offers Save (to the gallery album
// "Velora Wallpaper") and Share. A failed download asks "Try again" or
// "Cancel". A download is not cancelled by closing: if it ends later it
// still fills the photo, or shows its alert.
//
// Save and Share do nothing until a photo has loaded: there is nothing to
// hand over yet.
//
// The public fields are set by the hub's layout (mission_dialog_layout.cpp,
// reward_panel_layout.cpp); the keeper is taken from the hub each time,
// through MissionHost, since economy sits below the hub.
#pragma once

#include <string>
#include <vector>

#include "economy/mission_host.hpp"
#include "platform/engine/engine.hpp"
#include "platform/render/runtime_image.hpp"
#include "platform/ui/graphic.hpp"

namespace velora {

class DailyMission;

class DailyDisplay : public platform::Component {
 public:
  platform::Ref<MissionHost> hControl;

 private:
  platform::Ref<DailyMission> dmControl;

 public:
  platform::Ref<platform::Object> myContainer;
  platform::Ref<platform::Object> _DialogCTN;
  platform::Ref<platform::Object> _RewardCTN;
  platform::Ref<platform::Image> thePhoto;
  std::vector<platform::Ref<platform::Text>> _txtMissions;
  std::vector<platform::Ref<platform::Object>> _IconPlay;
  std::vector<platform::Ref<platform::Object>> _IconCompletes;

 private:
  std::string currentLoading;
  std::string currentFileName;
  platform::RuntimeImage currentTexture;

 public:
  std::vector<platform::Ref<platform::Image>> _CPLIndicators;
  platform::Color _CPLColor = platform::Color::white();

  static constexpr std::string_view kAlbum = "Velora Wallpaper";
  static constexpr std::string_view kShareMessage = "From Lumivan with love";

  void CallShowDialog();
  void ClickOnMission(int theOrder);
  void ClickClose();
  void ClickSavePhoto();
  void ClickSharePhoto();
  void CheckIndicators();

  // The file name and address of the reward panel's photo, for tests.
  const std::string& file_name() const { return currentFileName; }
  const std::string& photo_address() const { return currentLoading; }

 private:
  DailyMission* keeper();
  platform::Sequence LoadThePhoto(std::string address);
  void AletDownloadError(std::string address);
  void ErrorWhenDownload(int buttonIndex, std::string address);
};

}  // namespace velora
