// The reward panel of the mission dialog: `_RewardCTN`, hidden, with the
// photo `thePhoto` (hidden until it loads), and the buttons Save
// (ClickSavePhoto), Share (ClickSharePhoto) and Close (ClickClose).
#pragma once

#include "platform/engine/engine.hpp"

namespace velora {

class DailyDisplay;

// Builds the panel under `overlay` (the dialog's myContainer) and sets the
// dialog's fields for it.
void build_reward_panel(platform::Object& overlay, DailyDisplay& dialog);

}  // namespace velora
