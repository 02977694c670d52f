// DailyDisplay: the hub's daily-mission overlay and its indicators.
//
// For now it lists today's three missions, starts the game of an open one
// and colours the hub's indicator of each completed one. A completed
// mission's reward photo comes with the reward panel, later; tapping one
// does nothing yet. Its fields are set by the hub's layout.
#pragma once

#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/ui/graphic.hpp"

namespace velora {

class HomeControl;
class DailyMission;

class DailyDisplay : public platform::Component {
 public:
  platform::Ref<HomeControl> hControl;
  platform::Ref<platform::Object> myContainer;
  platform::Ref<platform::Object> _DialogCTN;
  std::vector<platform::Ref<platform::Text>> _txtMissions;
  std::vector<platform::Ref<platform::Object>> _IconPlay;
  std::vector<platform::Ref<platform::Object>> _IconCompletes;
  std::vector<platform::Ref<platform::Image>> _CPLIndicators;
  platform::Color _CPLColor = platform::Color::white();

  void CallShowDialog();
  void ClickOnMission(int theOrder);
  void ClickClose();
  void CheckIndicators();

 private:
  DailyMission* keeper();
  platform::Ref<DailyMission> dmControl;
};

}  // namespace velora
