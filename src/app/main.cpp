// velora: the fan game of the group Velora. `velora --help` lists the flags.
#include <variant>

#include "app/app.hpp"
#include "app/options.hpp"

int main(int argc, char** argv) {
  auto parsed = velora::app::parse_options(argc, argv);
  if (auto* exit_code = std::get_if<int>(&parsed)) return *exit_code;
  return velora::app::run(std::get<velora::app::Options>(parsed));
}
