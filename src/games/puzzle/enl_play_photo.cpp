// ENL_Play's photo fetch and cache: cloud storage → "SavedCache" → the screen.
#include <spdlog/spdlog.h>

#include <sstream>
#include <system_error>

#include "core/my_utils.hpp"
#include "games/puzzle/enl_main.hpp"
#include "games/puzzle/enl_play.hpp"
#include "platform/services/alerts.hpp"
#include "platform/services/net.hpp"

namespace velora {
namespace {
// Blank lines are kept, so each line keeps its position as its index. Empty text gives an empty
// list, and a newline at the very end adds no extra entry.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // getline cuts at the line feed alone, so CRLF text would leave a carriage return at the end
    // of each answer.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

// The error_code overload reports a filesystem error instead of throwing, so a file that cannot be
// deleted does not break the load.
void forget(const std::string& file) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
}
}  // namespace

void ENL_Play::RunInit() {
  platform::Result<platform::StorageLocation> root = engine().system<platform::Net>().bucket_root();
  // Without a storage root a saved photo can still load; CRTDownload checks theStorage before
  // using it.
  if (root) theStorage = root->child("VeloraBand").child("Puzzles");
  else spdlog::warn("puzzle photos: {}", root.error());
  _CacheSaveFolder = MyUtils::NameOfCacheFolder();
  std::error_code ec;
  std::filesystem::create_directories(_CacheSaveFolder, ec);
  if (ec) spdlog::warn("puzzle cache folder {}: {}", _CacheSaveFolder, ec.message());
  _LVCorrect = lines_of(engine().resources().text("PuzzleAnswer").value_or(""));
  statsInit = true;
}

void ENL_Play::LoadThePhoto() {
  // Joined without a separator, so _CacheSaveFolder has to end in one, and RunInit must have set
  // it before.
  theFilePath = _CacheSaveFolder + thePZName + ".jpg";
  std::error_code ec;
  if (std::filesystem::is_regular_file(theFilePath, ec)) fetch_ = run(LoadSavedPhoto(false));
  else fetch_ = run(CRTDownload());
}

platform::Sequence ENL_Play::CRTDownload() {
  if (!theStorage) {
    FailToLoad();
    co_return;
  }
  platform::Net& net = engine().system<platform::Net>();
  link_ = net.download_link(theStorage->child(linkToLoad));
  co_await platform::until([this] { return link_.done(); });
  if (!link_.ok()) {
    spdlog::warn("puzzle photo {}: no link: {}", linkToLoad, link_.error());
    FailToLoad();
    co_return;
  }
  download_ = net.get_file(link_.link(), theFilePath, link_.size());
  co_await platform::until([this] { return download_.done(); });
  if (!download_.ok()) {
    spdlog::warn("puzzle photo {}: download failed: {}", linkToLoad, download_.error());
    FailToLoad();
    co_return;
  }
  co_await LoadSavedPhoto(true);
}

// A photo is whole when its length matched at download (the only way into
// the cache, which takes a file whole or not at all) and the decoder reads
// it, whatever its format or what follows its end marker.
platform::Sequence ENL_Play::LoadSavedPhoto(bool fresh) {
  photo_request_ = engine().system<platform::Net>().read_image(theFilePath);
  co_await platform::until([this] { return photo_request_.done(); });
  if (!photo_request_.ok()) {
    // Only a file that was read and does not decode is bad; a read that
    // failed says nothing about the photo, which stays for the next try.
    const bool bad = photo_request_.undecodable();
    spdlog::warn("puzzle photo {}: {}{}", theFilePath, photo_request_.error(),
                 bad && !fresh ? "; fetching it again" : "");
    if (bad) forget(theFilePath);
    if (bad && !fresh) co_await CRTDownload();
    else FailToLoad();
    co_return;
  }
  picture_ = photo_request_.take_image();
  if (platform::Image* photo = thePhoto.get()) photo->sprite = picture_.asset();
  canTap = true;
  if (ENL_Main* main = mControl.get()) main->CompleteLoadALevel();
}

void ENL_Play::FailToLoad() {
  engine().system<platform::Alerts>().show("Connection Error", "Failed to load the photo", {"Try again", "Quit"},
                                           [self = platform::Ref<ENL_Play>(this)](int choice) {
                                             if (ENL_Play* play = self.get()) play->ErrorWhenDownload(choice);
                                           });
}

// The index follows the button order in FailToLoad: 0 tries again, 1 quits, and any other value
// does nothing.
void ENL_Play::ErrorWhenDownload(int buttonIndex) {
  if (buttonIndex == 0) {
    // The old sequence is stopped first, since two at once would share link_, download_ and
    // theFilePath.
    stop(fetch_);
    fetch_ = run(CRTDownload());
  } else if (buttonIndex == 1) {
    if (ENL_Main* main = mControl.get()) main->ClickQuit();
  }
}

}  // namespace velora
