// Window events made by the program itself (a script's `window` line), sent
// through the desktop's own queue so the window handles them exactly as it
// handles the desktop's: the next pump of the window's events reads them.
//
//   if (auto e = window_event_from_name("focus-lost")) send_window_event(*e);
#pragma once

#include <optional>
#include <string_view>

#include "platform/util/result.hpp"

namespace velora::platform {

enum class WindowEvent { FocusLost, FocusGained, Minimized, Restored };

// "focus-lost", "focus-gained", "minimized", "restored"; nullopt for any other name.
std::optional<WindowEvent> window_event_from_name(std::string_view name);
// Fails when there is no window (headless), or the queue refuses the event.
Status send_window_event(WindowEvent event);

}  // namespace velora::platform
