// FTBSongLib: the list of the 13 songs of Zivo Ruv Aved, their files in the
// data folder and their downloads. The last title stands at the top and song
// 0 at the bottom. A song that is not downloaded asks first, then comes from
// cloud storage ("VeloraBand/ZivoRuvAved/nb<i>.mp3") through a download
// link, with a progress bar from 0 to 10; an advert follows every finished
// download. A download that is cancelled or fails leaves no file behind.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/object_template.hpp"
#include "platform/engine/engine.hpp"
#include "platform/net/cloud_storage.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/slider.hpp"

namespace velora {

class FTBControl;
class FTBPlay;

inline constexpr int kSongCount = 13;

class FTBSongLib : public platform::Component {
 public:
  platform::Ref<FTBControl> fControl;
  platform::Ref<platform::Object> _Container;
  platform::Ref<platform::RectTransform> _TheScroll;
  ObjectTemplate _ItemTemplate;
  float _ItemHeight = 180;  // the template's height
  std::vector<platform::Ref<platform::Object>> _ListItems;
  int pickingItem = 0;
  platform::Ref<FTBPlay> _TheGamePlay;
  std::vector<bool> _SongIsDownload;
  bool _ListIsGenerated = false;
  platform::Ref<platform::Object> _DownloadDialog;
  platform::Ref<platform::Slider> _DProgress;
  std::optional<platform::StorageLocation> theStorage;
  platform::SequenceId _DownloadRoutine;
  std::array<std::string, kSongCount> _SongsNames;
  static constexpr std::string_view _NamePrefix = "nb";

  void ShowTheCollection();
  void PickASong(int sid);
  void CancelTheDowload();
  std::string PathOfThisSong(int id) const;
  void CheckAvaiOfSong();

 protected:
  void start() override;

 private:
  void MakeTheItems();
  void AskToDownload();
  void StartTheDownload();
  platform::Sequence TheDownload(int sid);
  void GetErrorWhenConnect();

  platform::LinkRequest link_;
  platform::HttpRequest download_;
};

// The 13 titles: a song of the group's table, " - ", the line-up that sings it.
std::array<std::string, kSongCount> RhythmSongTitles();

}  // namespace velora
