/*
 * Fills a tile according to its game number and passes taps on to the hub under that number.
 */
#include "hub/home_item.hpp"

#include "core/my_utils.hpp"
#include "hub/home_control.hpp"

namespace velora {

void HomeItem::SetMeUp(int theID, platform::ImageAsset theIcon) {
  myGameID = theID;
  if (theID < kPuzzleGame) {
    if (myIcon) myIcon->sprite = theIcon;
    const int s = MyUtils::GetBestStarOfAGame(theID);
    for (int i = 0; i < static_cast<int>(myStars.size()); ++i) {
      // With a best of 2, stars 0 and 1 take the earned colour and star 2 the other one.
      if (platform::Image* star = myStars[i].get()) star->color = cForStar[i < s ? 1 : 0];
    }
  } else if (theID == kPuzzleGame) {
    if (myProgress) {
      // " / 89" is fixed text, not the number of puzzle levels.
      myProgress->text = composed_key("level ", MyUtils::GetSaveInt(kPuzzleProgressKey, 0)) + " / 89";
    }
  }
}

void HomeItem::TapOnMe() {
  if (hControl) hControl->pickAGame(myGameID);
}

}  // namespace velora
