// --script refuses a script with a number out of range before it runs, with
// exit status 2 and the line that is wrong, as for any malformed line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../support/child_process.hpp"

namespace velora {
namespace {
namespace fs = std::filesystem;

TEST(ScriptOption, NumbersOutOfRangeEndTheRunAsAMalformedLine) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("velora-script-range-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* line : {"frames 99999999999999999999", "wait 1e308", "wait 90000", "frames 12.5"}) {
    SCOPED_TRACE(line);
    std::ofstream(dir / "s.vscript") << "frames 1\n" << line << "\n";
    testing_support::Child child(
        {"--headless", "--offline", "--data-dir", (dir / "data").string(), "--script", (dir / "s.vscript").string()});
    while (child.read_line()) {
    }
    EXPECT_EQ(child.wait_exit(), 2) << "refused before the run, not run with a wrapped or endless number";
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace velora
