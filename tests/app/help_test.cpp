/*
 * Runs the option parser on --help with standard output captured, then walks the registered screen
 * table and looks for each name in the captured text, so a screen added to the table but not
 * mentioned in the help fails here.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/screen_table.hpp"
#include "platform/engine/screens.hpp"

namespace velora::app {
namespace {

TEST(Help, NamesEveryScreenOfTheTable) {
  std::string help_arg = "--help", program = "velora";
  std::vector<char*> argv = {program.data(), help_arg.data()};
  ::testing::internal::CaptureStdout();
  const auto parsed = parse_options(static_cast<int>(argv.size()), argv.data());
  const std::string help = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(std::holds_alternative<int>(parsed)) << "--help ends the program";
  EXPECT_EQ(std::get<int>(parsed), 0);

  platform::ScreenTable table;
  register_screens(table);
  for (int i = 0; i < table.size(); ++i) {
    const std::string& name = table.name_of(i);
    // The numbered game screens are given as one range.
    const bool numbered = name.size() > 2 && name.starts_with("GM") &&
                          std::isdigit(static_cast<unsigned char>(name[2]));
    // GM0 and GM11 are both looked up as the literal text GM0…GM11, while Home is looked up as
    // itself.
    EXPECT_NE(help.find(numbered ? "GM0…GM11" : name), std::string::npos) << "--help does not name " << name;
  }
}

}  // namespace
}  // namespace velora::app
