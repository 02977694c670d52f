#include "platform/settings/settings.hpp"

#include <gtest/gtest.h>

namespace velora::platform {
namespace {

TEST(Settings, FileOverridesOnlyWhatItNames) {
  auto s = Settings::parse(R"({"server_port": 0, "social_url": "https://example.invalid/lumivan",
                               "leaderboard_ids": {"Leaderboard4": "lb-cards"}})");
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->server_port, 0);
  EXPECT_EQ(s->social_url, "https://example.invalid/lumivan");
  EXPECT_EQ(s->feed_url, Settings::defaults().feed_url);
  EXPECT_EQ(s->leaderboard_ids.at("Leaderboard4"), "lb-cards");
  EXPECT_EQ(s->leaderboard_ids.at("Leaderboard5"), "Leaderboard5");
}

TEST(Settings, BadValuesFallBackToDefaults) {
  auto s = Settings::parse(R"({"server_port": "eighty", "fixed_step": -1, "unknown": 3,
                               "ads_enabled": false})");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->server_port, Settings::defaults().server_port);
  EXPECT_FLOAT_EQ(s->fixed_step, 0.02f);
  EXPECT_FALSE(s->ads_enabled);
  // Found by fuzzing: a huge number for an integer setting was undefined behaviour.
  auto huge = Settings::parse(R"({"server_port": 4.34e71, "fixed_step": 1e300, "vsync": 1})");
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->server_port, Settings::defaults().server_port);
  EXPECT_FLOAT_EQ(huge->fixed_step, 0.02f);
  EXPECT_FALSE(huge->vsync) << "a number is not a boolean";
  EXPECT_FALSE(Settings::parse("[1,2]"));
  EXPECT_FALSE(Settings::parse("{not json"));
  EXPECT_FALSE(Settings::load("/nonexistent/settings.json"));
}

TEST(Settings, AnOlderFileWithTheServersKeysStillLoads) {
  // The server's limits, ceilings, key and rates moved to its own
  // configuration; a player's file written before keeps everything else.
  auto s = Settings::parse(R"({"server_max_connections": 0, "server_max_connections_per_address": 5000,
                               "server_head_deadline": 0, "server_idle_timeout": 30,
                               "leaderboard_ceilings": {"Leaderboard2": 500}, "leaderboard_key": "k",
                               "leaderboard_player_rate": 0, "leaderboard_address_rate": 250,
                               "leaderboard_register_rate": 3, "muted": true, "server_port": 0})");
  ASSERT_TRUE(s) << s.error();
  EXPECT_TRUE(s->muted) << "the player's own choice is kept beside the old keys";
  EXPECT_EQ(s->server_port, 0);
}

TEST(Settings, TextThatDoesNotParseIsToldApartFromAnotherKindOfJson) {
  const auto broken = Settings::parse("{\"server_port\": 47800,\n  \"mute\": tru}");
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.error().find("do not parse"), std::string::npos) << broken.error();
  EXPECT_NE(broken.error().find("line 2, column"), std::string::npos) << "where: " << broken.error();
  const auto list = Settings::parse("[1,2]");
  ASSERT_FALSE(list);
  EXPECT_NE(list.error().find("not a JSON object"), std::string::npos) << list.error();
}

}  // namespace
}  // namespace velora::platform
