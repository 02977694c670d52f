// FTBControl: the screen controller of Zivo Ruv Aved (game 11). Songs are
// downloaded from cloud storage into "ZivoRuvAved" in the data folder, so
// the screen first checks that it is online (the probe page), with a
// "Connection Error" alert that offers "Try again" and "Quit", and then shows
// the song list.
#pragma once

#include <string>
#include <vector>

#include "ads/ads_network.hpp"
#include "platform/engine/engine.hpp"

namespace velora {

class FTBSongLib;

class FTBControl : public platform::Component {
 public:
  std::string _SaveFolder;
  platform::Ref<FTBSongLib> _TheLIB;
  std::vector<platform::Ref<platform::Object>> _AllContainer;
  platform::Ref<AdsNetwork> _ADS;

  void ClickShowCollection();
  void ClickQuit();

 protected:
  void start() override;

 private:
  platform::Sequence CheckOnline();
  void HideAllPanels();
};

}  // namespace velora
