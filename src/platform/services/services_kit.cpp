/*
 * Opens the leaderboards file in the data folder on the first call; the flag makes later calls
 * return early.
 */
#include "platform/services/services_kit.hpp"

#include <spdlog/spdlog.h>

#include "platform/services/leaderboards.hpp"
#include "platform/services/services.hpp"

namespace velora::platform {

void ServicesKit::initialise() {
  if (initialised_) return;
  engine_.system<Leaderboards>().open(engine_.services().data_dir() / "leaderboards.sqlite3");
  initialised_ = true;
  spdlog::info("services kit: initialised");
}

}  // namespace velora::platform
