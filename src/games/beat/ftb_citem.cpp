#include "games/beat/ftb_citem.hpp"

#include "games/beat/ftb_song_lib.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora {

void FTBCItem::SetMeUp(int theID, std::string sName, FTBSongLib& fsl) {
  myID = theID;
  if (theName) theName->text = std::move(sName);
  slControl = &fsl;
}

void FTBCItem::ChangeTheSongStatus(bool avai) {
  if (icPlay) icPlay->set_active(avai);
  if (icDown) icDown->set_active(!avai);
}

void FTBCItem::ShowTheBest(std::string best) {
  const bool shown = !best.empty();
  if (theBest) theBest->text = std::move(best);
  // One line sits in the middle of the row; with a best under it, the title rises.
  if (auto* title = theName ? theName->object().get<platform::RectTransform>() : nullptr) {
    title->anchored_position.y = shown ? titleRaise : 0;
  }
}

void FTBCItem::ClickMe() {
  if (slControl) slControl->PickASong(myID);
}

}  // namespace velora
