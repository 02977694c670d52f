/*
 * Builds window events from names and pushes them into SDL's queue. One table ties each name to
 * the game's event and to SDL's, so both functions read the same rows.
 */
#include "platform/backend/window_events.hpp"

#include <SDL2/SDL.h>

#include <array>
#include <string>

namespace velora::platform {
namespace {
struct Named {
  std::string_view name;
  WindowEvent event;
  SDL_WindowEventID sdl;
};
// A new WindowEvent needs a row here, or it has no name and send_window_event() finds no SDL code
// for it.
constexpr std::array<Named, 4> kEvents = {{
    {"focus-lost", WindowEvent::FocusLost, SDL_WINDOWEVENT_FOCUS_LOST},
    {"focus-gained", WindowEvent::FocusGained, SDL_WINDOWEVENT_FOCUS_GAINED},
    {"minimized", WindowEvent::Minimized, SDL_WINDOWEVENT_MINIMIZED},
    {"restored", WindowEvent::Restored, SDL_WINDOWEVENT_RESTORED},
}};
}  // namespace

std::optional<WindowEvent> window_event_from_name(std::string_view name) {
  for (const Named& e : kEvents) {
    if (e.name == name) return e.event;
  }
  return std::nullopt;
}

Status send_window_event(WindowEvent event) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return Error{"no window to send it to (headless)"};
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  for (const Named& named : kEvents) {
    if (named.event == event) e.window.event = static_cast<Uint8>(named.sdl);
  }
  e.window.timestamp = SDL_GetTicks();
  // Only a negative result is an error; SDL returns 0 when an event filter drops the event.
  if (SDL_PushEvent(&e) < 0) return Error{std::string("cannot send a window event: ") + SDL_GetError()};
  return Status::success();
}

}  // namespace velora::platform
