// velora: the fan game of the group Velora. `velora --help` lists the flags.
#include <spdlog/cfg/env.h>

#include <variant>

#include "app/app.hpp"
#include "app/options.hpp"

int main(int argc, char** argv) {
  // SPDLOG_LEVEL=debug shows the debug lines, e.g. the content server's access log.
  spdlog::cfg::load_env_levels();
  auto parsed = velora::app::parse_options(argc, argv);
  if (auto* exit_code = std::get_if<int>(&parsed)) return *exit_code;
  return velora::app::run(std::get<velora::app::Options>(parsed));
}
