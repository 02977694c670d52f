/*
 * Runs script texts against a small harness game and checks what they do, print and report on
 * failure. A text first goes through Script::parse, which refuses a malformed line and names it; a
 * parsed script is then asked for its next step before each frame until it answers Finished, and
 * leaves an exit code and a failure text. The tests that run scripts share counter_screen, and the
 * parsing tests need no harness. The last test compares script_verbs with the README and a header
 * comment, read from the source tree.
 */
#include "platform/script/script.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/store/store.hpp"
#include "platform/ui/layout.hpp"
#include "support/harness.hpp"

namespace velora::platform {
namespace {

// Registers Counter, where each click adds one to a stored count and shows it, and Other, which
// stays empty. The count is both in the store and on the label, so a script can check one tap in
// two places.
HarnessDef counter_screen() {
  HarnessDef def;
  def.screens = [](ScreenTable& t) {
    t.add("Counter", [](Engine& e) {
      Object& root = ui::canvas(e, "Canvas");
      Text& shown = ui::label(root, "_txtCount", Place::center({0, 300}, {600, 120}), "0");
      // The click handler runs after this builder has returned, so it keeps a Ref to the label and
      // tests it before writing.
      Ref<Text> text = &shown;
      ui::button(root, "ClickAdd", Place::center({0, 0}, {400, 150}), "Add", [text, &e] {
        // The fallback of 0 makes the first tap on a fresh store save 1 and show "1".
        const int n = e.store().get_int("Count", 0) + 1;
        e.store().set_int("Count", n);
        if (text) text->text = std::to_string(n);
      });
      // Later exists but is inactive from the start, so expect-inactive passes on it while a tap
      // or a wait for it to become active must fail.
      ui::node(root, "Later", Place::center({0, -300}, {10, 10})).set_active(false);
    });
    t.add("Other", [](Engine& e) { ui::canvas(e, "Other"); });
  };
  return def;
}

// Runs a script to its end against the harness; returns its exit code.
int run_script(Harness& h, const std::string& text, std::string* output = nullptr) {
  auto script = Script::parse(text, "test.vscript");
  if (!script) {
    ADD_FAILURE() << script.error();
    // -1 marks a text that did not parse, apart from the 0 and 3 the tests expect of a script that
    // ran.
    return -1;
  }
  std::ostringstream out;
  // The cap keeps a script that never finishes from hanging the test. The script acts before the
  // step, so the frame that follows sees its input; after Finished no further frame is stepped.
  for (int frame = 0; frame < 100000; ++frame) {
    if (script->before_frame(h.engine(), out) == Script::Step::Finished) break;
    h.step();
  }
  // The failure text goes after the printed lines, so a test can search one string for either.
  if (output) *output = out.str() + script->failure();
  return script->exit_code();
}

// The bare name and the path from the canvas must reach the same button: two taps take Count from
// 0 to 2, on the label and in the store.
TEST(Script, DrivesTapsWaitsAndExpectations) {
  Harness h(counter_screen());
  h.start("Counter");
  std::string out;
  const int code = run_script(h, R"(
# two taps, then look
tap ClickAdd
tap Canvas/ClickAdd
expect-text _txtCount 2
expect-store Count 2
store Count
store Missing
text _txtCount
expect-inactive Later
wait 0.5
scene
)",
                              &out);
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("store Count: 2\n"), std::string::npos) << out;
  EXPECT_NE(out.find("store Missing: (absent)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("text _txtCount: 2\n"), std::string::npos) << out;
  EXPECT_NE(out.find("scene: Counter\n"), std::string::npos) << out;
  EXPECT_GE(h.engine().clock().time(), 0.5);
}

// A day key another tool wrote as decimal text: looking at it with the
// script must leave it text, so a check never changes what it checks.
TEST(Script, StoreAndExpectStoreReadAKeyWithoutChangingIt) {
  Harness h(counter_screen());
  h.start("Counter");
  h.engine().store().set_string("DayKey", "20270103");
  // Saving clears what is pending, so has_pending at the end can be true only if something was
  // written after this line.
  ASSERT_TRUE(h.engine().store().save());
  std::string out;
  EXPECT_EQ(run_script(h, "store DayKey\nexpect-store DayKey 20270103\n", &out), 0) << out;
  EXPECT_NE(out.find("store DayKey: 20270103\n"), std::string::npos) << out;
  EXPECT_EQ(h.engine().store().get_string("DayKey"), "20270103") << "still text, as it was written";
  EXPECT_FALSE(h.engine().store().has_pending()) << "nothing to save: nothing changed";
}

// At scale 0.5 a frame of 1/120 s adds 1/240 s of game time, so a one-second wait takes 240
// frames. At scale 0 game time adds nothing, and the wait must end after 120 frames of unscaled
// time.
TEST(Script, WaitAndHoldCountGameTimeAndUnscaledTimeWhileGameTimeStandsStill) {
  struct Case {
    const char* line;
    float time_scale;
    int frames;  // at the frame-rate target, 120 a second
  };
  const Case cases[] = {
      {"wait 1", 1, 120},
      {"wait 1", 0.5f, 240},        // slow motion: game time
      {"wait 1", 0, 120},           // paused (behind the Paused card): unscaled time, never for ever
      {"hold ClickAdd 1", 0, 121},  // and one frame for the release
  };
  for (const Case& c : cases) {
    Harness h(counter_screen());
    h.start("Counter");
    h.engine().clock().set_time_scale(c.time_scale);
    auto script = Script::parse(c.line, "w.vscript");
    ASSERT_TRUE(script);
    std::ostringstream out;
    const uint64_t start = h.engine().clock().frame();
    // The cap of 1000 lies well above the largest expected count, 240, so a wait that never ends
    // fails the comparison below instead of looping on.
    for (int frame = 0; frame < 1000 && script->before_frame(h.engine(), out) == Script::Step::Continue; ++frame) {
      h.step();
    }
    const auto took = static_cast<int>(h.engine().clock().frame() - start);
    EXPECT_NEAR(took, c.frames, 1) << c.line << " at time scale " << c.time_scale;
  }
}

TEST(Script, FailuresNameTheirLine) {
  struct Case {
    const char* script;
    const char* line;
  };
  const Case cases[] = {
      {"tap ClickAdd\nexpect-text _txtCount 5\n", "test.vscript:2:"},
      {"tap NoSuchButton\n", "test.vscript:1: no object"},
      {"expect-scene Other\n", "test.vscript:1: screen is 'Counter'"},
      {"\n\nwait-until active Later 0\n", "test.vscript:3:"},
      {"tap Later\n", "test.vscript:1: 'Later' is not shown"},
  };
  for (const Case& c : cases) {
    Harness h(counter_screen());
    h.start("Counter");
    std::string out;
    EXPECT_EQ(run_script(h, c.script, &out), 3) << c.script;
    EXPECT_NE(out.find(c.line), std::string::npos) << out;
  }
}

// These texts must fail in parse, before a command could touch the game, which is why no harness
// is made.
TEST(Script, MalformedLinesAreRefusedBeforeRunning) {
  for (const char* bad : {"wait", "wait soon", "jump 3", "tap-at 10", "wait-until visible X 3", "tap \"unclosed",
                          "hold ClickAdd long", "frames 1 2"}) {
    EXPECT_FALSE(Script::parse(bad, "bad.vscript")) << bad;
  }
  // A # opens a comment at the start of a line but not inside ORB#4; if it did, hold would lose
  // its seconds and be refused. Names may hold spaces, with or without quotes.
  auto ok = Script::parse("tap Alert/Try again\nhold ORB#4 0.5\n# comment\nexpect-text \"Card/Title\" Hello there\n",
                          "ok");
  EXPECT_TRUE(ok) << ok.error();
}

TEST(Script, AMalformedLineSaysWhatIsWrongWithIt) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"tap ClickAdd\njump 3\n", "m.vscript:2: unknown command 'jump'"},
      {"tap-at 10\n", "m.vscript:1: 'tap-at' takes other arguments"},
      {"frames 1 2\n", "m.vscript:1: 'frames' takes other arguments"},
      {"hold 0.5\n", "m.vscript:1: 'hold' takes other arguments"},  // an object before the seconds
      {"list all\n", "m.vscript:1: 'list' takes other arguments"},
      {"wait-until visible X 3\n", "m.vscript:1: wait-until takes active, inactive or scene"},
      {"wait-until visible X soon\n", "m.vscript:1: 'soon' is not a number"},  // the number is told first
      {"hold ClickAdd long\n", "m.vscript:1: 'long' is not a number"},
      {"tap \"unclosed\n", "m.vscript:1: unclosed quote"},
  };
  for (const Case& c : cases) {
    const auto parsed = Script::parse(c.script, "m.vscript");
    ASSERT_FALSE(parsed) << c.script;
    EXPECT_EQ(parsed.error(), c.error) << c.script;
  }
}

// Rows on either side of a limit pin it exactly: 86400 seconds is accepted for wait and 86400.5 is
// not. The limit for frames is the same day at 120 frames a second, 86400 * 120 = 10368000.
TEST(Script, NumbersOutOfRangeAreMalformed) {
  struct Case {
    const char* line;
    bool good;
  };
  const Case cases[] = {
      {"frames 99999999999999999999", false},  // beyond any count: no silent end at once
      {"frames 10368000", true},               // 24 h of frames
      {"frames 10368001", false},
      {"frames 2.5", false},
      {"frames -1", false},
      {"wait 1e308", false},  // a wait that would never end
      {"wait 86400", true},
      {"wait 86400.5", false},
      {"wait inf", false},
      {"wait nan", false},
      {"wait -1", false},
      {"wait 0", true},
      {"wait-until active X 1e9", false},
      {"wait-until active X 30", true},
      {"hold ClickAdd 90000", false},
      {"hold-at 10 20 0.5", true},
      {"hold-at 10 20 1e300", false},
      {"tap-at 1e20 5", false},
      {"down 1e12 5 5", false},
      {"down 1.5 5 5", false},
      {"down 1 5 5", true},
      {"clock 90000", true},  // a wall clock may jump days ahead
      {"clock 1e300", false},
  };
  for (const Case& c : cases) {
    auto parsed = Script::parse(c.line, "n.vscript");
    EXPECT_EQ(parsed.ok(), c.good) << c.line << (parsed ? "" : ": " + parsed.error());
    if (!parsed && !c.good) {
      EXPECT_NE(parsed.error().find("n.vscript:1:"), std::string::npos) << "names its line: " << parsed.error();
    }
  }
}

// Reads from the source tree, not the working folder. A file that cannot be opened gives an empty
// string, which the caller notices because the section or the verbs are then not found.
std::string source_file(const char* path) {
  std::ifstream in(std::filesystem::path(VELORA_SOURCE_DIR) / path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The verbs a usage names: the first word of each alternative, "down|move|up ID X Y" naming three.
void add_verbs_of_usage(std::string_view usage, std::set<std::string, std::less<>>& named) {
  // Without a space, find gives npos and substr takes the whole usage as its first word.
  const std::string_view first = usage.substr(0, usage.find(' '));
  for (size_t from = 0; from <= first.size();) {
    // For "down|move|up" the bars at 4 and 9 yield down and move; the third search finds none and
    // is cut to the length, 12, which yields up and sets from to 13, ending the loop.
    const size_t bar = std::min(first.find('|', from), first.size());
    named.emplace(first.substr(from, bar - from));
    from = bar + 1;
  }
}

TEST(Script, EveryVerbIsDescribedInTheReadmeAndTheHeader) {
  // The README's Scripts section names each command in a code span; the
  // header's comment gives one usage a line, or several split by "  |  ".
  const std::string readme = source_file("README.md");
  // The section ends at the next second-level heading, searched from section + 1 so that this
  // heading is not found again. If none follows, the count stays larger than the rest and substr
  // stops at the end of the text.
  const size_t section = readme.find("\n## Scripts\n");
  ASSERT_NE(section, std::string::npos) << "README.md has no Scripts section";
  const std::string scripts = readme.substr(section, readme.find("\n## ", section + 1) - section);
  std::set<std::string, std::less<>> in_readme;
  for (size_t open = scripts.find('`'); open != std::string::npos; open = scripts.find('`', open + 1)) {
    const size_t close = scripts.find('`', open + 1);
    if (close == std::string::npos) break;
    add_verbs_of_usage(std::string_view(scripts).substr(open + 1, close - open - 1), in_readme);
    // Moving to the closing backtick keeps it from being taken as the opening of another span.
    open = close;
  }
  std::set<std::string, std::less<>> in_header;
  std::istringstream header(source_file("src/platform/script/script.hpp"));
  for (std::string line; std::getline(header, line);) {
    if (!line.starts_with("//   ")) continue;
    // Starting at 5 skips the two slashes and three spaces. The separator between usages is also
    // five characters, a bar with two spaces on each side, so a bare bar inside "down|move|up" is
    // left for add_verbs_of_usage to split.
    for (size_t from = 5; from < line.size();) {
      const size_t bar = std::min(line.find("  |  ", from), line.size());
      add_verbs_of_usage(std::string_view(line).substr(from, bar - from), in_header);
      from = bar + 5;
    }
  }
  // The check goes one way, from the verbs to the texts, so other words found in code spans do no
  // harm.
  for (const std::string_view verb : script_verbs()) {
    EXPECT_TRUE(in_readme.contains(verb)) << "README.md's Scripts section does not describe '" << verb << "'";
    EXPECT_TRUE(in_header.contains(verb)) << "script.hpp's comment does not describe '" << verb << "'";
  }
}

}  // namespace
}  // namespace velora::platform
