// FTBCItem: one entry of the song list: the title, the best score, and a
// download or a play icon.
#pragma once

#include <string>

#include "platform/engine/engine.hpp"
#include "platform/ui/graphic.hpp"

namespace velora {

class FTBSongLib;

class FTBCItem : public platform::Component {
 public:
  platform::Ref<FTBSongLib> slControl;
  platform::Ref<platform::Text> theName;
  platform::Ref<platform::Text> theBest;
  float titleRaise = 0;  // canvas units the title rises by when a best shows under it
  platform::Ref<platform::Object> icDown;
  platform::Ref<platform::Object> icPlay;
  int myID = 0;

  void SetMeUp(int theID, std::string sName, FTBSongLib& fsl);
  void ChangeTheSongStatus(bool avai);
  // The song's best score, or nothing before a first score.
  void ShowTheBest(std::string best);
  void ClickMe();
};

}  // namespace velora
