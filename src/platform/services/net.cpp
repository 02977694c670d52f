#include "platform/services/net.hpp"

#include "platform/resources/resources.hpp"
#include "platform/services/services.hpp"

namespace velora::platform {

Net::Net(Engine& engine)
    : engine_(engine), http_(engine.services().images(), HttpLimits::from(engine.services().settings())) {
  // Input is the first phase: what finished since the last frame is visible
  // to every start, update and sequence of this one.
  engine.add_phase_hook(Phase::Input, [this] { http_.drain(); });
}

std::string Net::expand(std::string_view address) const {
  return expand_server_token(address, engine_.resources().server_base());
}

Result<StorageLocation> Net::bucket_root() const {
  return StorageLocation::from_root(engine_.services().settings().bucket_root);
}

LinkRequest Net::download_link(const StorageLocation& object) {
  return CloudStorage(http_, expand(engine_.services().settings().storage_api)).download_link(object);
}

}  // namespace velora::platform
