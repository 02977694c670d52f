/*
 * Checks how JSON text becomes a Settings, and that the table of settings is consistent in itself.
 * The first tests give Settings::parse hand-written files: a value it cannot take leaves that
 * member at its default, while text that is not a JSON object fails the whole parse. The later
 * tests walk setting_table() and build the input from each row's type and range, so a new row is
 * covered without a new test. They reach the member through the row's member pointer with
 * std::visit.
 */
#include "platform/settings/settings.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <type_traits>
#include <vector>

#include "platform/settings/settings_table.hpp"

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
  // The file names Leaderboard4 alone. Leaderboard5 keeping its default shows that the map is
  // merged key by key, not replaced.
  EXPECT_EQ(s->leaderboard_ids.at("Leaderboard5"), "Leaderboard5");
}

TEST(Settings, BadValuesFallBackToDefaults) {
  auto s = Settings::parse(R"({"server_port": "eighty", "fixed_step": -1, "unknown": 3,
                               "ads_enabled": false})");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->server_port, Settings::defaults().server_port);
  // The step in the file is -1, so 0.02 can only be the default.
  EXPECT_FLOAT_EQ(s->fixed_step, 0.02f);
  EXPECT_FALSE(s->ads_enabled);
  // Found by fuzzing: a huge number for an integer setting was undefined behaviour.
  auto huge = Settings::parse(R"({"server_port": 4.34e71, "fixed_step": 1e300, "vsync": 1})");
  ASSERT_TRUE(huge);
  // Converting a double that does not fit into an int is undefined in C++, so the range has to be
  // checked before the conversion.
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
  // Keys the program no longer reads must not fail the parse, whatever values they hold.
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

using nlohmann::json;

// Values of every kind a row does not take, and for a number the values just
// outside its range, too large for its member, or not whole for an integer.
template <class T>
std::vector<json> values_not_taken(const SettingRange& range) {
  std::vector<json> bad;
  // Two truth values, because a number row could otherwise take them as 1 and 0.
  if constexpr (!std::is_same_v<T, bool>) bad.insert(bad.end(), {true, false});
  // Text that looks like a number must not be converted to one.
  if constexpr (!std::is_same_v<T, std::string>) bad.push_back("12");
  // The JSON library reads a list of pairs that begin with a string as an object, so this is
  // {"Leaderboard4": "lb"}.
  if constexpr (!std::is_same_v<T, std::map<std::string, std::string>>) bad.push_back({{"Leaderboard4", "lb"}});
  bad.insert(bad.end(), {nullptr, json::array({1})});
  // An object is the right kind for this row, but a number inside it is not.
  if constexpr (std::is_same_v<T, std::map<std::string, std::string>>) bad.push_back({{"Leaderboard4", 5}});
  if constexpr (!kIsNumberSetting<T>) {
    bad.push_back(3);
  } else {
    // The library stores doubles, unsigned and signed integers as separate kinds, and a row has to
    // refuse a value too large in each of them.
    bad.insert(bad.end(),
               {1e300, -1e300, 4.34e71, std::numeric_limits<uint64_t>::max(), std::numeric_limits<int64_t>::min()});
    if constexpr (std::is_integral_v<T>) {
      // With a high of 100 this gives 101, the first whole number refused, and 0.5, which an
      // integer must not round.
      bad.insert(bad.end(), {static_cast<int64_t>(range.high) + 1, 0.5});
      // above_low means that the low end itself is excluded. A low of 0 then gives 0 as a bad
      // value; with the low end included the bad value is -1.
      bad.push_back(range.above_low ? static_cast<int64_t>(range.low) : static_cast<int64_t>(range.low) - 1);
    } else {
      // The step grows with the range so that it is not lost in rounding: a high of 100 gives 0.1,
      // and a high of 1 or less in size gives 0.001.
      const double step = 1e-3 * std::max(1.0, std::fabs(range.high));
      bad.push_back(range.high + step);
      bad.push_back(range.above_low ? range.low : range.low - step);
    }
  }
  return bad;
}

template <class T>
std::string shown(const T& v) {
  // As JSON text, numbers, booleans, strings and maps compare with the same line, and a failure
  // prints them readably.
  return json(v).dump();
}

TEST(Settings, EveryRowKeepsItsDefaultForAValueItDoesNotTake) {
  const Settings defaults = Settings::defaults();
  for (const SettingInfo& info : setting_table()) {
    // The generic lambda is compiled once for each type of member a row can have, and T picks the
    // values to try.
    std::visit(
        [&](auto member) {
          using T = std::remove_cvref_t<decltype(defaults.*member)>;
          for (const json& bad : values_not_taken<T>(info.range)) {
            // Another key beside it, which still loads.
            const std::string other = info.key == "social_url" ? "feed_url" : "social_url";
            const json file = {{std::string(info.key), bad}, {other, "https://example.invalid/x"}};
            auto s = Settings::parse(file.dump());
            // An ASSERT inside the lambda leaves the lambda alone: the remaining values of this
            // row are skipped and the outer loop goes on with the next row.
            ASSERT_TRUE(s) << file.dump() << ": " << s.error();
            // A refused value must leave exactly the default, not a clamped or partly converted
            // one.
            EXPECT_EQ(shown((*s).*member), shown(defaults.*member)) << info.key << " took " << bad.dump();
            EXPECT_EQ(other == "feed_url" ? s->feed_url : s->social_url, "https://example.invalid/x")
                << "the rest of the file still loads beside " << file.dump();
          }
        },
        info.member);
  }
}

TEST(Settings, EveryNumberTakesTheEndsOfItsRange) {
  for (const SettingInfo& info : setting_table()) {
    std::visit(
        [&](auto member) {
          using T = std::remove_cvref_t<decltype(std::declval<Settings&>().*member)>;
          if constexpr (kIsNumberSetting<T>) {
            // When the low end is excluded, the lowest value tried lies just above it. A low of 0
            // becomes 1 for an integer and 0.001 for other numbers.
            const double low = info.range.above_low ? info.range.low + (std::is_integral_v<T> ? 1 : 1e-3)
                                                    : info.range.low;
            for (const double end : {low, info.range.high}) {
              // A window's size needs both sides; give the other one.
              json file = {{"window_width", 600}, {"window_height", 800}};
              // Assigning by key replaces the width or the height given above when that is the row
              // under test. Integers are written as JSON integers, not as 600.0.
              file[std::string(info.key)] = std::is_integral_v<T> ? json(static_cast<int64_t>(end)) : json(end);
              auto s = Settings::parse(file.dump());
              ASSERT_TRUE(s) << s.error();
              // The end is cast to the member's type first, so both sides carry the same rounding
              // to float.
              EXPECT_EQ(shown((*s).*member), shown(static_cast<T>(end))) << info.key << " refused " << file.dump();
            }
          }
        },
        info.member);
  }
}

TEST(SettingsTable, KeysAndMembersAreEachNamedOnceAndDefaultsLieInTheirRanges) {
  const Settings defaults = Settings::defaults();
  std::set<std::string_view> keys;
  const auto table = setting_table();
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_TRUE(keys.insert(table[i].key).second) << table[i].key << " has two rows";
    // Each pair of rows is compared once: with three rows, 1 with 0, then 2 with 0 and 1. Pointers
    // to members can be tested for equality but not ordered, so they cannot go into a std::set as
    // the keys do.
    for (size_t j = 0; j < i; ++j) {
      EXPECT_TRUE(table[i].member != table[j].member) << table[i].key << " sets the member of " << table[j].key;
    }
    std::visit(
        [&](auto member) {
          using T = std::remove_cvref_t<decltype(defaults.*member)>;
          if constexpr (kIsNumberSetting<T>) {
            // A default outside its own range would be refused if a player wrote that same value
            // in the file.
            EXPECT_TRUE(table[i].range.holds(defaults.*member))
                << table[i].key << "'s default " << defaults.*member << " lies outside " << values_of(table[i]);
          }
        },
        table[i].member);
  }
  for (const std::string_view retired : retired_setting_keys()) {
    // A key must not be in both lists, or it would be taken and declared ignored.
    EXPECT_FALSE(keys.contains(retired)) << retired << " is read and retired at once";
  }
}

}  // namespace
}  // namespace velora::platform
