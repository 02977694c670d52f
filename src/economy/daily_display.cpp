#include "economy/daily_display.hpp"

#include <spdlog/spdlog.h>

#include "core/home_control.hpp"
#include "core/my_common.hpp"
#include "economy/daily_mission.hpp"

namespace velora {
namespace {
void show(const platform::Ref<platform::Object>& o, bool shown) {
  if (o) o->set_active(shown);
}
}  // namespace

DailyMission* DailyDisplay::keeper() {
  dmControl = hControl ? hControl->dmManager : platform::Ref<DailyMission>();
  return dmControl.get();
}

void DailyDisplay::CallShowDialog() {
  DailyMission* dm = keeper();
  if (!dm) return;
  for (size_t i = 0; i < _txtMissions.size() && i < dm->myMissionGameID.size(); ++i) {
    const int game = dm->myMissionGameID[i];
    platform::Text* line = _txtMissions[i].get();
    if (line && game >= 0 && game < static_cast<int>(MyCommon::_ListGameNames.size())) {
      line->text = "Get 2 stas in the game " + std::string(MyCommon::_ListGameNames[game]);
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
  if (dm->myCompletion[theOrder]) {
    spdlog::info("daily missions: the reward photo of mission {} is not available yet", theOrder);
    return;
  }
  show(myContainer, false);
  if (hControl) hControl->pickAGame(dm->myMissionGameID[theOrder]);
}

void DailyDisplay::ClickClose() {
  show(myContainer, false);
  if (hControl) hControl->ShowMainSC();
}

void DailyDisplay::CheckIndicators() {
  DailyMission* dm = keeper();
  if (!dm) return;
  for (size_t i = 0; i < _CPLIndicators.size() && i < dm->myCompletion.size(); ++i) {
    if (dm->myCompletion[i] && _CPLIndicators[i]) _CPLIndicators[i]->color = _CPLColor;
  }
}

}  // namespace velora
