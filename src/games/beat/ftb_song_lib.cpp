/*
 * Shows the song list, tells which songs have their file on disk, and fetches a missing one from
 * cloud storage. ShowTheCollection is the hub: it builds the rows once, refreshes them from the
 * disk and finds the storage root, and both a finished and a cancelled download come back to it. A
 * picked song either goes straight to the game or passes through a question, then the TheDownload
 * coroutine. The picked number is kept in pickingItem, so a retry after an error needs no new
 * pick. The two network requests are members, which lets a cancel reach them from outside the
 * coroutine.
 */
#include "games/beat/ftb_song_lib.hpp"

#include <spdlog/spdlog.h>

#include <charconv>
#include <filesystem>

#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "games/beat/ftb_citem.hpp"
#include "games/beat/ftb_control.hpp"
#include "games/beat/ftb_play.hpp"
#include "games/beat/song_file.hpp"
#include "platform/services/alerts.hpp"
#include "platform/services/net.hpp"
#include "platform/store/store.hpp"

namespace velora {
using platform::Object;

namespace {
// Rhythm song i is the full version of this song of the group's table, sung
// by this line-up (the content generator composes the same songs).
constexpr std::array<int, kSongCount> kSongOfTable = {1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 34, 37};
constexpr std::array<std::string_view, 4> kLineUps = {"Velora", "Aurelle", "Nightjar", "Petalwave"};
}  // namespace

std::array<std::string, kSongCount> RhythmSongTitles() {
  std::array<std::string, kSongCount> titles;
  for (int i = 0; i < kSongCount; ++i) {
    // The line-ups take turns: song 5 takes table entry 16 and line-up 5 % 4 = 1, "Aurelle".
    titles[static_cast<size_t>(i)] = std::string(MyCommon::SongList[static_cast<size_t>(kSongOfTable[i])]) + " - " +
                                     std::string(kLineUps[static_cast<size_t>(i) % kLineUps.size()]);
  }
  return titles;
}

void FTBSongLib::start() {
  // An empty first title means that none are built yet. MakeTheItems makes the same test, so it
  // does not matter which of the two runs first.
  if (_SongsNames[0].empty()) _SongsNames = RhythmSongTitles();
}

void FTBSongLib::ShowTheCollection() {
  // The rows must exist before CheckAvaiOfSong, which writes each song's status and best score
  // into them.
  if (!_ListIsGenerated) MakeTheItems();
  CheckAvaiOfSong();
  if (_TheScroll) _TheScroll->anchored_position = {0, 0};
  if (_DownloadDialog) _DownloadDialog->set_active(false);
  if (_Container) _Container->set_active(true);
  // A root that cannot be had leaves theStorage empty, so the next showing asks again; until then
  // TheDownload ends in the connection alert.
  if (!theStorage) {
    platform::Result<platform::StorageLocation> root = engine().system<platform::Net>().bucket_root();
    if (root) theStorage = root->child("VeloraBand").child("ZivoRuvAved");
  }
}

void FTBSongLib::MakeTheItems() {
  if (_SongsNames[0].empty()) _SongsNames = RhythmSongTitles();
  const float h = _ItemHeight;
  const int n = kSongCount;
  // A row takes its height and a quarter more: at 180 that is 225, so 13 songs need 2925 + 15 =
  // 2940.
  if (_TheScroll) _TheScroll->size_delta.y = h * 1.25f * static_cast<float>(n) + 15;
  _ListItems.assign(static_cast<size_t>(n), {});
  // Without a template no row is made and the entries stay null, which CheckAvaiOfSong skips.
  for (int i = n - 1; i >= 0 && _ItemTemplate; --i) {
    Object& item = _ItemTemplate(engine());
    item.set_name(composed_key("Item ", i));
    if (_TheScroll) item.set_parent(&_TheScroll->object());
    if (auto* rect = item.get<platform::RectTransform>()) {
      // Song 12 lies at -10, song 11 at -235 and song 0 at -2710.
      rect->anchored_position = {0, -static_cast<float>(n - 1 - i) * 1.25f * h - 10};
    }
    if (auto* entry = item.get<FTBCItem>()) entry->SetMeUp(i, _SongsNames[static_cast<size_t>(i)], *this);
    _ListItems[static_cast<size_t>(i)] = &item;
  }
  _ListIsGenerated = true;
}

void FTBSongLib::CheckAvaiOfSong() {
  _SongIsDownload.assign(kSongCount, false);
  const platform::Store& store = engine().store();
  for (int i = 0; i < kSongCount; ++i) {
    std::error_code ignored;
    // The error_code form reports a path that cannot be read as false instead of throwing, so such
    // a song counts as not downloaded.
    const bool there = std::filesystem::is_regular_file(PathOfThisSong(i), ignored);
    _SongIsDownload[static_cast<size_t>(i)] = there;
    Object* item = i < static_cast<int>(_ListItems.size()) ? _ListItems[static_cast<size_t>(i)].get() : nullptr;
    auto* entry = item ? item->get<FTBCItem>() : nullptr;
    if (!entry) continue;
    entry->ChangeTheSongStatus(there);
    const std::optional<int32_t> best = store.get_int(composed_key(FTBPlay::_KBestPrefix, i));
    entry->ShowTheBest(best ? composed_key("BEST: ", *best) : "");
  }
}

std::string FTBSongLib::PathOfThisSong(int id) const {
  // Nothing is put between folder and name, so _SaveFolder must end in its own separator.
  const std::string folder = fControl ? fControl->_SaveFolder : std::string();
  return folder + composed_key(_NamePrefix, id) + ".mp3";
}

// `sid` indexes the titles unchecked and must be 0 to 12. The disk is asked again here, not
// _SongIsDownload, which is only as fresh as the last CheckAvaiOfSong.
void FTBSongLib::PickASong(int sid) {
  pickingItem = sid;
  std::error_code ignored;
  if (std::filesystem::is_regular_file(PathOfThisSong(sid), ignored)) {
    if (_Container) _Container->set_active(false);
    if (_TheGamePlay) _TheGamePlay->LetsPlayThisSong(sid, PathOfThisSong(sid), _SongsNames[static_cast<size_t>(sid)]);
    return;
  }
  AskToDownload();
}

void FTBSongLib::AskToDownload() {
  // The answer comes later, so the callback holds a Ref and tests it before use. Choice 0 is
  // "YEAH"; any other leaves the list as it is.
  engine().system<platform::Alerts>().show("Download", "Download this song?", {"YEAH", "cancel"},
                                           [self = platform::Ref<FTBSongLib>(this)](int choice) {
                                             if (FTBSongLib* lib = self.get(); lib && choice == 0) {
                                               lib->StartTheDownload();
                                             }
                                           });
}

void FTBSongLib::StartTheDownload() {
  // Only one routine may drive the progress bar and the two request members.
  if (_DownloadRoutine) stop(_DownloadRoutine);
  _DownloadRoutine = run(TheDownload(pickingItem));
}

platform::Sequence FTBSongLib::TheDownload(int sid) {
  if (_DProgress) _DProgress->set_value(0);
  if (_DownloadDialog) _DownloadDialog->set_active(true);
  co_await platform::end_of_frame();
  platform::Net& net = engine().system<platform::Net>();
  // On an early exit the dialog stays open under the alert: "Try again" starts it over from 0,
  // "Cancel" closes it through ShowTheCollection.
  if (!theStorage) {
    GetErrorWhenConnect();
    co_return;
  }
  link_ = net.download_link(theStorage->child(composed_key(_NamePrefix, sid) + ".mp3"));
  co_await platform::until([this] { return link_.done(); });
  if (!link_.ok()) {
    spdlog::warn("song {}: no download link: {}", sid, link_.error());
    GetErrorWhenConnect();
    co_return;
  }
  MyUtils::_DebugOnEditor("sLink = " + link_.link());
  // Checked as a song before it takes its name: an error page served as the
  // song, or a file of the right length that is not audio, never becomes one.
  download_ = net.http().get_file(
      link_.link(), PathOfThisSong(sid), link_.size(),
      [](const std::filesystem::path& file) { return song_fault(file, kShortestSongSeconds); });
  while (!download_.done()) {
    if (_DProgress) _DProgress->set_value(download_.progress() * 10);
    co_await platform::next_frame();
  }
  if (!download_.ok()) {
    // The alert is one for every fault; the log says which it was.
    spdlog::warn("song {}: download failed: {}", sid, download_.error());
    GetErrorWhenConnect();
    co_await platform::end_of_frame();
    if (_DownloadDialog) _DownloadDialog->set_active(false);
    co_return;
  }
  if (_DProgress) _DProgress->set_value(10);
  // Reached only once the song is in place, so a failed or cancelled download shows no advert.
  if (AdsNetwork* ads = fControl ? fControl->_ADS.get() : nullptr) {
    if (ads->CheckRewardVideo()) ads->PlayRewardVideo();
    else ads->callShowAd(0);
  }
  // Reads the disk again, which marks the new song as downloaded in its row; it does not start
  // playing by itself.
  ShowTheCollection();
  co_await platform::end_of_frame();
  if (_DownloadDialog) _DownloadDialog->set_active(false);
}

void FTBSongLib::GetErrorWhenConnect() {
  engine().system<platform::Alerts>().show("Error", "Oops, a connection error", {"Try again", "Cancel"},
                                           [self = platform::Ref<FTBSongLib>(this)](int choice) {
                                             FTBSongLib* lib = self.get();
                                             if (!lib) return;
                                             if (choice == 0) lib->StartTheDownload();
                                             else lib->ShowTheCollection();
                                           });
}

void FTBSongLib::CancelTheDowload() {
  // The routine stops before its requests are reset; otherwise it could wake, take the cancelled
  // download for a failed one and raise the connection alert.
  if (_DownloadRoutine) stop(_DownloadRoutine);
  _DownloadRoutine = {};
  link_ = {};
  download_.cancel();
  download_ = {};
  if (_DownloadDialog) _DownloadDialog->set_active(false);
  ShowTheCollection();
}

}  // namespace velora
