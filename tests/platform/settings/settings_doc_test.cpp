/*
 * Compares the settings table in docs/settings.md with the table the program holds, and checks the
 * writer that brings the page up to date. The page is read from the source tree; one test expects
 * no difference, the other damages copies of it in memory. Each damaged copy goes through
 * settings_doc_difference, which must name the damage, then through with_settings_doc_table, whose
 * result must show no difference. The tests leave the page on disk untouched.
 */
#include "platform/settings/settings_doc.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/settings/settings_table.hpp"

namespace velora::platform {
namespace {

std::string settings_page() {
  std::ifstream in(std::filesystem::path(VELORA_SOURCE_DIR) / "docs" / "settings.md");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// `page` with the first occurrence of `from` replaced by `to`.
std::string edited(std::string page, const std::string& from, const std::string& to) {
  // A missing `from` is reported as a failure and the page comes back unchanged. The check is an
  // EXPECT because an ASSERT returns without a value, which a function returning a string does not
  // allow.
  const size_t at = page.find(from);
  EXPECT_NE(at, std::string::npos) << "the page holds no " << from;
  if (at != std::string::npos) page.replace(at, from.size(), to);
  return page;
}

// The whole line of `page` that starts with `start`, its end of line included.
std::string line_of(const std::string& page, const std::string& start) {
  // The newline in front ties `start` to the beginning of a line, so the same text inside a row
  // does not match. A match on the very first line of the page is not found.
  const size_t at = page.find("\n" + start);
  if (at == std::string::npos) return "(no line " + start + ")";
  // `at` is the newline before the line. With that at 10 and the next one at 15, the five
  // characters 11 to 15 are returned, end of line included. A last line without a newline runs to
  // the end of the page.
  return page.substr(at + 1, page.find('\n', at + 1) - at);
}

TEST(SettingsDoc, PageHoldsTheProgramsTable) {
  const std::string page = settings_page();
  ASSERT_FALSE(page.empty()) << "cannot read docs/settings.md";
  EXPECT_EQ(settings_doc_difference(page), "")
      << "docs/settings.md is behind the table of settings: run build/velora --settings-doc docs/settings.md";
  for (const std::string_view retired : retired_setting_keys()) {
    // The backquotes make the match a whole key, so a longer key that contains this one does not
    // count.
    EXPECT_NE(page.find("`" + std::string(retired) + "`"), std::string::npos)
        << "docs/settings.md does not say that an older file's " << retired << " is ignored";
  }
}

TEST(SettingsDoc, CheckFailsOnAPageThatDiffersAndTheWriterMendsIt) {
  const std::string page = settings_page();
  const std::string vsync_row = line_of(page, "| `vsync` |");
  const std::string port_row = line_of(page, "| `server_port` |");
  struct Case {
    const char* what;
    std::string page;
    std::string named;  // what the difference must name
  };
  const Case cases[] = {
      {"a row removed", edited(page, vsync_row, ""), "`vsync`"},
      {"a default changed", edited(page, "| 47800 |", "| 47801 |"), "`server_port`"},
      {"a row the program does not read", edited(page, vsync_row, vsync_row + "| `vsink` | boolean | false | x |\n"),
       "`vsink`"},
      {"a row moved", edited(edited(page, vsync_row, ""), port_row, vsync_row + port_row), "order"},
      {"a row twice", edited(page, vsync_row, vsync_row + vsync_row), "order"},
  };
  for (const Case& c : cases) {
    const std::string difference = settings_doc_difference(c.page);
    EXPECT_NE(difference.find(c.named), std::string::npos) << c.what << ": " << difference;
    const auto mended = with_settings_doc_table(c.page);
    // This one is an ASSERT because the next line reads the mended page.
    ASSERT_TRUE(mended) << c.what << ": " << mended.error();
    EXPECT_EQ(settings_doc_difference(*mended), "") << c.what << ": the writer left the table unlike the program's";
  }
  const std::string unmarked = edited(page, "<!-- end of settings table -->", "");
  EXPECT_NE(settings_doc_difference(unmarked), "") << "a page without its end marker passes";
  EXPECT_FALSE(with_settings_doc_table(unmarked)) << "the writer rewrote a page without its end marker";
}

}  // namespace
}  // namespace velora::platform
