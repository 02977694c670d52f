#include "games/beat/ftb_citem.hpp"

#include "games/beat/ftb_song_lib.hpp"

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
  if (theBest) theBest->text = std::move(best);
}

void FTBCItem::ClickMe() {
  if (slControl) slControl->PickASong(myID);
}

}  // namespace velora
