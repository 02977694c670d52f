/*
 * Checks how parse_options reads the serving and offline flags: accepted arguments come back as
 * Options, refused ones as a non-zero int.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.hpp"

namespace velora::app {
namespace {

std::variant<Options, int> parse(std::vector<std::string> args) {
  // The program name takes the place of argv[0]. It is inserted before the pointers are taken,
  // because a later insertion could move the strings they point into.
  args.insert(args.begin(), "velora");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return parse_options(static_cast<int>(argv.size()), argv.data());
}

TEST(ServeOptions, ServeTakesAnOptionalPort) {
  auto alone = parse({"--serve"});
  ASSERT_TRUE(std::holds_alternative<Options>(alone));
  EXPECT_TRUE(std::get<Options>(alone).serve);
  EXPECT_FALSE(std::get<Options>(alone).port) << "the settings' port by default";

  auto with_port = parse({"--serve", "--port", "0"});
  ASSERT_TRUE(std::holds_alternative<Options>(with_port));
  // The fallback of -1 keeps a missing port from passing as 0.
  EXPECT_EQ(std::get<Options>(with_port).port.value_or(-1), 0) << "0 lets the system pick";

  // The three refusals are a port without --serve, a port above 65535 and a port that is not a
  // number.
  for (std::vector<std::string> bad :
       {std::vector<std::string>{"--port", "4000"}, std::vector<std::string>{"--serve", "--port", "70000"},
        std::vector<std::string>{"--serve", "--port", "x"}}) {
    auto parsed = parse(bad);
    ASSERT_TRUE(std::holds_alternative<int>(parsed)) << bad.back();
    EXPECT_NE(std::get<int>(parsed), 0) << "refused: " << bad.back();
  }
}

TEST(ServeOptions, OfflineIsAFlag) {
  auto parsed = parse({"--offline", "--headless"});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  EXPECT_TRUE(std::get<Options>(parsed).offline);
}

}  // namespace
}  // namespace velora::app
