/*
 * Checks where the server's signing key comes from: a configured key is used as it stands,
 * otherwise the key file is read, or made on the first start. The fixture gives each test a folder
 * path of its own that does not exist yet, so making the file includes making its folder. Keys
 * that are too short and files that others can read are refused.
 */
#include "server/leaderboard/server_key.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace velora::platform {
namespace {

class ServerKey : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("velora-key-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(ServerKey, FirstStartMakesAPrivateKeyThatLaterStartsReuse) {
  auto first = load_or_create_server_key("", folder_ / kServerKeyFile);
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(first->size(), 64u);
  struct stat info {};
  ASSERT_EQ(stat((folder_ / kServerKeyFile).c_str(), &info), 0);
  // The mask drops the file-type bits that st_mode also holds.
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "only its owner may read the key";
  auto again = load_or_create_server_key("", folder_ / kServerKeyFile);
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(*again, *first) << "tokens given before a restart must still check";
  auto other = load_or_create_server_key("", folder_ / "elsewhere" / kServerKeyFile);
  ASSERT_TRUE(other);
  EXPECT_NE(*other, *first) << "each server makes its own key";
}

TEST_F(ServerKey, AConfiguredKeyWinsAndAShortOneIsRefused) {
  auto configured = load_or_create_server_key("a-shared-key-for-all-servers", folder_ / kServerKeyFile);
  ASSERT_TRUE(configured);
  EXPECT_EQ(*configured, "a-shared-key-for-all-servers");
  EXPECT_FALSE(std::filesystem::exists(folder_ / kServerKeyFile)) << "no file when the configuration gives the key";
  // A short key is an error; it does not fall back to making a key file.
  EXPECT_FALSE(load_or_create_server_key("short", folder_ / kServerKeyFile));
}

TEST_F(ServerKey, AKeyFileOthersCanReadIsRefused) {
  std::filesystem::create_directories(folder_);
  // The temporary stream closes at the end of this statement, so the key is on disk before it is
  // loaded.
  std::ofstream(folder_ / kServerKeyFile) << "0123456789abcdef0123456789abcdef\n";
  chmod((folder_ / kServerKeyFile).c_str(), 0644);
  auto loaded = load_or_create_server_key("", folder_ / kServerKeyFile);
  EXPECT_FALSE(loaded) << "a key anyone could read lets anyone sign";
  // Only the mode changes between the two loads, so the mode alone decides.
  chmod((folder_ / kServerKeyFile).c_str(), 0600);
  EXPECT_TRUE(load_or_create_server_key("", folder_ / kServerKeyFile));
}

}  // namespace
}  // namespace velora::platform
