// ENL_Play: the per-level work of "Deza, Dazez, Urur" (game 10).
//
// A level is one entry of the level table (puzzle_levels.hpp): it names the
// puzzle photo and places the rotated window through which the photo is seen.
// ENL_Play builds the answer options (the right member plus distinct others,
// shuffled so the right one never stands in option 0), places the window,
// fetches the photo (cloud storage → the cache folder "SavedCache", then the
// cache ever after), takes the answer taps, widens the window for the paid
// help and plays the reveal. ENL_Main (enl_main.hpp) runs the level flow.
//
// A cached photo that is cut short or not a JPEG at all is fetched again
// rather than shown broken. A failed link request, a failed download, or a
// file that still does not decode (it is removed) opens the "Connection
// Error" alert with "Try again" / "Quit". Downloads go to "<name>.part" first (net layer), so a
// failed one never leaves a file under the cache name.
//
// Lives on its own object ("plControl"), which stays active while the play
// area is hidden, so its sequences run through the loading panel. The public
// fields are set by the layout (puzzle_layout.cpp).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "games/puzzle/puzzle_levels.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/engine/engine.hpp"
#include "platform/net/cloud_storage.hpp"
#include "platform/net/http_client.hpp"
#include "platform/render/runtime_image.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora {

class ENL_Main;

// The six fields of a level entry "pz<N>_<x>_<y>_<w>_<h>_<r>".
struct ENL_Entry {
  std::string_view name;  // "pz23"
  int number = -1;        // 23
  float x = 0, y = 0, w = 0, h = 0, r = 0;
};
// nullopt when the entry does not have that form.
std::optional<ENL_Entry> parse_level_entry(std::string_view entry);

class ENL_Play : public platform::Component {
 public:
  platform::Ref<ENL_Main> mControl;

 private:
  bool statsInit = false;
  bool canTap = false;
  int32_t currentLevel = 0;
  int32_t theCorrectChoice = 0;

 public:
  std::vector<platform::Ref<platform::Object>> _Opts;
  std::vector<platform::Ref<platform::Text>> _MNames;
  platform::Ref<platform::RectTransform> theWindow;
  platform::Ref<platform::Image> thePhoto;
  // The widening help's sound, on this component's player.
  platform::AudioClip widenSound;

 private:
  std::string linkToLoad;
  std::string thePZName;
  std::vector<std::string> _LVCorrect;
  static constexpr const auto& _ListMap = puzzle::kListMap;
  std::optional<platform::StorageLocation> theStorage;
  std::string _CacheSaveFolder;
  std::string theFilePath;

 public:
  // Growth of the window's width and height per widening help.
  static constexpr float kWiderFactor = 1.5f;
  // The reveal: to the container's centre and upright in kRevealTurn s, to
  // its size in kRevealGrow s; the level completes kRevealEnd s after the start.
  static constexpr float kRevealTurn = 2.0f;
  static constexpr float kRevealGrow = 2.8f;
  static constexpr float kRevealEnd = 3.0f;

  void LoadTheMap();
  void LoadTheAnswers();
  void HelpWider();
  // Hides one wrong option still shown, drawn at random; false when only
  // the right option and one wrong one are left (nothing to remove).
  bool HelpRemove();
  bool CanRemove() const { return wrong_options_shown() > 1; }
  int TotalLevelOfENL() const { return static_cast<int>(_ListMap.size()); }
  void UserAnswer(int picked);
  // Loads level `theLvl`: taps blocked, then the level-load sequence.
  void CallNextLevel(int theLvl);

  bool can_tap() const { return canTap; }
  int current_level() const { return currentLevel; }
  int correct_choice() const { return theCorrectChoice; }
  int wrong_options_shown() const;
  const std::string& photo_object_name() const { return linkToLoad; }
  const std::string& cache_file() const { return theFilePath; }
  const std::vector<std::string>& answers() const { return _LVCorrect; }

 private:
  platform::Sequence RunLoadLevel();
  void RunInit();
  platform::Sequence AShowWhenCorrect();
  void LoadThePhoto();
  platform::Sequence CRTDownload();
  // `fresh`: the file was just downloaded, so a bad one is not fetched again.
  platform::Sequence LoadSavedPhoto(bool fresh);
  void FailToLoad();
  void ErrorWhenDownload(int buttonIndex);

  platform::LinkRequest link_;
  platform::HttpRequest download_;
  platform::HttpRequest photo_request_;
  platform::RuntimeImage picture_;
  platform::SequenceId fetch_;
};

}  // namespace velora
