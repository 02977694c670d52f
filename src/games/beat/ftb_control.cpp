/*
 * Opens the screen: prepares the save folder, hides the panels and lets the song list show once
 * the probe page answers. A failed probe ends in an alert whose choice either probes again or
 * leaves for the home scene.
 */
#include "games/beat/ftb_control.hpp"

#include <filesystem>

#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "games/beat/ftb_song_lib.hpp"
#include "platform/services/alerts.hpp"
#include "platform/services/net.hpp"
#include "platform/services/services.hpp"

namespace velora {

void FTBControl::start() {
  if (platform::Object* service = engine().find(MyCommon::_AdObjectName)) _ADS = service->get<AdsNetwork>();
  _SaveFolder = (engine().services().data_dir() / "ZivoRuvAved").string() + "/";
  // The error_code overload does not throw, so a folder that cannot be made does not stop the
  // screen from opening.
  std::error_code ignored;
  std::filesystem::create_directories(_SaveFolder, ignored);
  HideAllPanels();
  run(CheckOnline());
}

void FTBControl::HideAllPanels() {
  for (const auto& panel : _AllContainer) {
    if (panel) panel->set_active(false);
  }
}

// Runs as a sequence, so frames go on while the request is pending. Each try is a run of its own:
// this one ends once the alert is up, and "Try again" starts the next.
platform::Sequence FTBControl::CheckOnline() {
  platform::Net& net = engine().system<platform::Net>();
  // Only whether it answers counts: a long page is not read, and is a fault.
  platform::HttpRequest probe = net.get_text(
      engine().services().settings().probe_url,
      {.max_bytes = 64 * 1024, .read = [](std::string_view) -> std::any { return true; }});
  co_await platform::until([&probe] { return probe.done(); });
  if (probe.ok()) {
    if (_TheLIB) _TheLIB->ShowTheCollection();
    co_return;
  }
  engine().system<platform::Alerts>().show("Connection Error", "This game requires an internet connection",
                                           {"Try again", "Quit"}, [self = platform::Ref<FTBControl>(this)](int choice) {
                                             // The screen may be gone by the time a button is
                                             // pressed, so the callback holds a Ref and does
                                             // nothing when it is empty.
                                             FTBControl* control = self.get();
                                             if (!control) return;
                                             if (choice == 0) control->run(control->CheckOnline());
                                             else MyUtils::toAScene("Home");
                                           });
}

void FTBControl::ClickShowCollection() {
  HideAllPanels();
  if (_TheLIB) _TheLIB->ShowTheCollection();
}

void FTBControl::ClickQuit() { MyUtils::toHome(); }

}  // namespace velora
