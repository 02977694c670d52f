// The main of every test program. Each run gets a temporary folder of its
// own behind gtest's TempDir(), so the programs ctest runs side by side (and
// the runs of two checkouts on one machine) never write over each other's
// pictures and files under a shared name. The folder goes after a run whose
// tests all passed; after a failure it stays, and stderr names it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string folder = ::testing::TempDir() + "velora-test-XXXXXX";
  const bool own = mkdtemp(folder.data()) != nullptr;
  if (own) setenv("TEST_TMPDIR", folder.c_str(), 1);
  const int result = RUN_ALL_TESTS();
  if (own && result == 0) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  } else if (own) {
    std::fprintf(stderr, "the files of this run are kept in %s\n", folder.c_str());
  }
  return result;
}
