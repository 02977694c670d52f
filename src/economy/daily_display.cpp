/*
 * Lists the day's missions, sends the player to the game of an open one and fetches the reward
 * photo of a completed one. Methods that read missions ask the hub for its keeper anew and stop
 * when there is none. ClickOnMission takes an address from the keeper and runs LoadThePhoto, which
 * ends with currentTexture filled or with an alert that leads back to LoadThePhoto or to
 * ClickClose. Saving and sharing work on currentTexture and currentFileName, which ClickOnMission
 * renews together.
 */
#include "economy/daily_display.hpp"

#include <string>
#include <string_view>

#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "economy/daily_mission.hpp"
#include "platform/services/alerts.hpp"
#include "platform/services/gallery.hpp"
#include "platform/services/net.hpp"
#include "platform/services/share.hpp"

namespace velora {
namespace {
// The name with no-break spaces, so a line that wraps never breaks inside it
// ("Vadez / Ez Evav") but before it.
std::string unbroken(std::string_view name) {
  std::string out;
  for (char c : name) out += c == ' ' ? std::string("\u00A0") : std::string(1, c);
  return out;
}

void show(const platform::Ref<platform::Object>& o, bool shown) {
  if (platform::Object* obj = o.get()) obj->set_active(shown);
}
}  // namespace

DailyMission* DailyDisplay::keeper() {
  dmControl = hControl ? hControl->mission_keeper() : nullptr;
  return dmControl.get();
}

void DailyDisplay::CallShowDialog() {
  DailyMission* dm = keeper();
  // The reward panel is hidden even when there is no keeper; the rest of the overlay then stays as
  // it was.
  show(_RewardCTN, false);
  if (!dm) return;
  for (size_t i = 0; i < _txtMissions.size() && i < dm->myMissionGameID.size(); ++i) {
    const int game = dm->myMissionGameID[i];
    platform::Text* line = _txtMissions[i].get();
    // A game number with no entry in the name list leaves the line's earlier text in place.
    if (line && game >= 0 && game < static_cast<int>(MyCommon::_ListGameNames.size())) {
      line->text = "Get 2 stars in the game " + unbroken(MyCommon::_ListGameNames[game]);
    }
    const bool done = dm->myCompletion[i];
    if (i < _IconPlay.size()) show(_IconPlay[i], !done);
    if (i < _IconCompletes.size()) show(_IconCompletes[i], done);
  }
  show(_DialogCTN, true);
  show(myContainer, true);
}

void DailyDisplay::ClickOnMission(int theOrder) {
  DailyMission* dm = keeper();
  if (!dm || theOrder < 0 || theOrder >= DailyMission::amountOfMission) return;
  if (!dm->myCompletion[theOrder]) {
    show(myContainer, false);
    if (hControl) hControl->pickAGame(dm->myMissionGameID[theOrder]);
    return;
  }
  show(_DialogCTN, false);
  if (platform::Image* photo = thePhoto.get()) photo->object().set_active(false);
  // Dropping the old image keeps Save and Share from handing over the previous mission's photo
  // under the new file name while the download runs.
  currentTexture.reset();
  // The mission's number after the day keeps the photos of one day apart: mission 1 on 20240512
  // gives 202405121.jpg.
  currentFileName = MyUtils::CheckDate() + composed_key("", theOrder) + ".jpg";
  // This call can move the reward rotation on, so the address is taken once here and handed along;
  // a retry reuses it.
  currentLoading = dm->IDOfAReward(theOrder);
  run(LoadThePhoto(currentLoading));
  show(_RewardCTN, true);
}

platform::Sequence DailyDisplay::LoadThePhoto(std::string address) {
  platform::HttpRequest request = engine().system<platform::Net>().get_image(address);
  // The request is a local of the coroutine, so it outlives the wait and the lambda may hold it by
  // reference.
  co_await platform::until([&request] { return request.done(); });
  if (!request.ok()) {
    AletDownloadError(std::move(address));
    co_return;
  }
  currentTexture = request.take_image();
  if (platform::Image* photo = thePhoto.get()) {
    photo->sprite = currentTexture.asset();
    photo->object().set_active(true);
  }
}

void DailyDisplay::AletDownloadError(std::string address) {
  // The answer can come after this component is gone, so the callback goes through a Ref and
  // checks it instead of using a bare pointer.
  platform::Ref<DailyDisplay> self(this);
  engine().system<platform::Alerts>().show("Cannot load the photo",
                                           "Please check your internet connection and try again!",
                                           {"Try again", "Cancel"}, [self, address](int buttonIndex) {
                                             if (DailyDisplay* d = self.get())
                                               d->ErrorWhenDownload(buttonIndex, address);
                                           });
}

// The index follows the order of the alert's buttons, 0 for "Try again" and 1 for "Cancel";
// another value leaves the panel open without a photo.
void DailyDisplay::ErrorWhenDownload(int buttonIndex, std::string address) {
  if (buttonIndex == 0) run(LoadThePhoto(std::move(address)));
  else if (buttonIndex == 1) ClickClose();
}

void DailyDisplay::ClickClose() {
  show(myContainer, false);
  if (hControl) hControl->ShowMainSC();
}

void DailyDisplay::ClickSavePhoto() {
  if (!currentTexture) return;
  engine().system<platform::Gallery>().save(currentTexture, std::string(kAlbum), currentFileName);
  engine().system<platform::Alerts>().show("Completed", "Saved to your gallery", {"OK"});
}

void DailyDisplay::ClickSharePhoto() {
  if (!currentTexture) return;
  engine().system<platform::Share>().share_image(currentTexture, currentFileName, std::string(kShareMessage), "");
}

// Only completed missions are painted; the indicator of an open one keeps the color it has.
void DailyDisplay::CheckIndicators() {
  DailyMission* dm = keeper();
  if (!dm) return;
  for (size_t i = 0; i < _CPLIndicators.size() && i < dm->myCompletion.size(); ++i) {
    if (dm->myCompletion[i] && _CPLIndicators[i]) _CPLIndicators[i]->color = _CPLColor;
  }
}

}  // namespace velora
