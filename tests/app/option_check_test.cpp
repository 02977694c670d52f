// Numbers and folders on the command line are checked like a script's: a bad
// one ends the run at once with exit status 2 and one line saying what is wrong.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/options.hpp"

namespace velora::app {
namespace {

// Outcome of one parse_options call: the options when the run may go on, or the exit status when
// it ends at once.
struct Parsed {
  std::variant<Options, int> result;
  std::string error;  // what went to standard error
};

// Takes only what follows the program name, which is put in front as argv[0].
Parsed parse(std::vector<std::string> args) {
  args.insert(args.begin(), "velora");
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must stay unchanged until parse_options
  // has returned.
  for (auto& a : args) argv.push_back(a.data());
  testing::internal::CaptureStderr();
  auto result = parse_options(static_cast<int>(argv.size()), argv.data());
  // Ending the capture here also lets the next call start its own, as only one can be open at a
  // time.
  return {std::move(result), testing::internal::GetCapturedStderr()};
}

TEST(OptionCheck, ABadValueExitsWith2AndOneLineOfReason) {
  const struct {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{"--frames", "99999999999999999999"}, "--frames: 99999999999999999999 is out of range"},
      {{"--frames", "18446744073709551615"}, "out of range"},
      {{"--frames", "10368001"}, "from 1 to 10368000"},
      {{"--frames", "0"}, "out of range"},
      {{"--frames", "1e3"}, "'1e3' is not a number"},
      {{"--data-dir", ""}, "--data-dir: must name a folder"},
      {{"--serve", "--port", "abc"}, "--port: 'abc' is not a number"},
      {{"--serve", "--port", "70000"}, "70000 is out of range"},
      {{"--seed", "-1"}, "--seed: -1 is out of range"},
      {{"--seed", "18446744073709551616"}, "out of range"},
      // Refused before anything starts (the content server, a window).
      {{"--scene", "GM12"}, "--scene: no screen named 'GM12'"},
      {{"--scene", "home"}, "no screen named 'home'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const Parsed parsed = parse(c.args);
    ASSERT_TRUE(std::holds_alternative<int>(parsed.result)) << "refused";
    EXPECT_EQ(std::get<int>(parsed.result), 2);
    EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << parsed.error;
    EXPECT_EQ(parsed.error.find('\n'), parsed.error.size() - 1) << "one line: " << parsed.error;
  }
}

TEST(OptionCheck, ValuesAtTheBoundsAreTaken) {
  const Parsed parsed = parse({"--frames", "10368000", "--seed", "18446744073709551615", "--data-dir", "d"});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed.result)) << parsed.error;
  const Options& o = std::get<Options>(parsed.result);
  EXPECT_EQ(o.frames, 10368000);
  EXPECT_EQ(o.seed, 18446744073709551615u);
  EXPECT_EQ(o.data_dir, "d");
}

}  // namespace
}  // namespace velora::app
