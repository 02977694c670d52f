// The tap-timing calibration, shared by the rhythm game's song list and the
// settings screen: the component with its click player, and its panel.
#pragma once

#include "hub/ftb_calibration.hpp"
#include "platform/engine/object.hpp"

namespace velora {

// "_TheCalibration" under `parent`, with its click player and the tick sound.
FTBCalibration& add_calibration(platform::Object& parent);
// The panel "_Calibration" on `canvas`, hidden: the title, the proposal, the
// pad to tap along on, "Use it" and "Close".
platform::Object& build_calibration_panel(platform::Object& canvas, FTBCalibration& calibration);

}  // namespace velora
