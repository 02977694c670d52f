/*
 * Passes addresses to the browser service and falls back to the clipboard and an alert. A failure
 * is seen either at once, from the result of open(), or later, when the Input hook reads the
 * browser's failed list; both end in cannot_open().
 */
#include "platform/services/link_opener.hpp"

#include "platform/resources/resources.hpp"
#include "platform/services/alerts.hpp"
#include "platform/services/browser.hpp"
#include "platform/services/services.hpp"

namespace velora::platform {

LinkOpener::LinkOpener(Engine& engine) : engine_(engine) {
  // An opener that started may fail later (xdg-open with no browser to hand).
  engine.add_phase_hook(Phase::Input, [this] {
    for (const std::string& url : engine_.services().browser().failed()) cannot_open(url);
  });
}

void LinkOpener::open(std::string_view address) {
  const std::string url = expand_server_token(address, engine_.resources().server_base());
  // Checked after expansion, since an address starting with {server} becomes a web address only
  // then.
  if (!is_web_address(url)) {
    engine_.services().browser().open(url);  // refused and logged there
    return;
  }
  if (!engine_.services().browser().open(url)) cannot_open(url);
}

void LinkOpener::cannot_open(const std::string& url) {
  engine_.services().set_clipboard(url);
  engine_.system<Alerts>().show("Cannot open the link",
                                "No web browser could be opened. The address is on the clipboard: " + url, {"OK"});
}

}  // namespace velora::platform
