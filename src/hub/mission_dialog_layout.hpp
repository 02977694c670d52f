// The hub's daily-mission dialog: the object "DailyDisplay" (always shown, it
// carries the dialog's logic) and, under it, the hidden overlay
// `myContainer` with the list of today's three missions.
#pragma once

#include "platform/engine/engine.hpp"

namespace velora {

class HomeControl;
class DailyDisplay;

DailyDisplay& build_mission_dialog(platform::Object& canvas, HomeControl& hub);

}  // namespace velora
