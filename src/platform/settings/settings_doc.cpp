/*
 * Renders setting_table() as a markdown table and either puts it into a page between two marker
 * lines or checks the page against it. Rewriting and checking locate the block the same way and
 * use the same expected text, so a page just rewritten shows no difference. Markers that cannot be
 * found come back as an error text, before anything is written.
 */
#include "platform/settings/settings_doc.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <type_traits>
#include <vector>

#include "platform/settings/settings_table.hpp"
#include "platform/util/durable_file.hpp"

namespace velora::platform {
namespace {

constexpr std::string_view kHead =
    "| key | values | default | meaning |\n"
    "|---|---|---|---|\n";

std::string code(std::string_view text) { return "`" + std::string(text) + "`"; }

// The bool branch comes before the arithmetic one because std::is_arithmetic also holds for bool,
// which would then go to setting_number.
template <class T>
std::string default_text(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "true" : "false";
  } else if constexpr (std::is_arithmetic_v<T>) {
    return setting_number(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return value.empty() ? "empty" : code(value);
  } else {
    if (value.empty()) return "none";
    // The map is sorted by key, so its first and last names can stand for the whole run, as with
    // the default boards Leaderboard0 to Leaderboard9. A single id that differs from its name
    // makes the cell list every pair instead.
    const bool each_itself = std::all_of(value.begin(), value.end(),
                                         [](const auto& kv) { return kv.first == kv.second; });
    if (each_itself) return code(value.begin()->first) + " … " + code(value.rbegin()->first) + " map to themselves";
    std::string pairs;
    for (const auto& [name, id] : value) pairs += (pairs.empty() ? "" : ", ") + code(name) + " → " + code(id);
    return pairs;
  }
}

std::string row_of(const SettingInfo& info, const Settings& defaults) {
  std::string shown_default;
  std::visit([&](auto member) { shown_default = default_text(defaults.*member); }, info.member);
  return "| " + code(info.key) + " | " + values_of(info) + " | " + shown_default + " | " + std::string(info.doc) +
         " |\n";
}

std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Where the block between the markers lies in `doc`: first character and length.
struct Block {
  size_t from = 0, size = 0;
};
// The block starts after the newline that ends the begin marker's line and stops just before the
// end marker, so both markers stay outside it. With that newline at 120 and the end marker at 500,
// from is 121 and size is 379.
Result<Block> block_of(const std::string& doc) {
  const size_t begin = doc.find(kSettingsDocBegin);
  if (begin == std::string::npos) return Error{"no line " + std::string(kSettingsDocBegin)};
  const size_t from = doc.find('\n', begin);
  const size_t end = doc.find(kSettingsDocEnd, begin);
  if (from == std::string::npos || end == std::string::npos) return Error{"no line " + std::string(kSettingsDocEnd)};
  return Block{from + 1, end - (from + 1)};
}

// What the page holds between its markers: the table, apart from them by a
// blank line each side, so every markdown reader sees a table.
std::string block_text() { return "\n" + settings_doc_table() + "\n"; }

}  // namespace

std::string settings_doc_table() {
  const Settings defaults = Settings::defaults();
  std::string table(kHead);
  for (const SettingInfo& info : setting_table()) table += row_of(info, defaults);
  return table;
}

Result<std::string> with_settings_doc_table(const std::string& doc) {
  const Result<Block> block = block_of(doc);
  if (!block) return Error{block.error()};
  std::string rewritten = doc;
  rewritten.replace(block->from, block->size, block_text());
  return rewritten;
}

// The order of the checks decides the message. A row with an altered default is caught by the
// first loop and shown as the table would have it; a row left over from a removed setting passes
// that loop and is named by the second. After both, only order or repetition can still differ.
std::string settings_doc_difference(const std::string& doc) {
  const Result<Block> block = block_of(doc);
  if (!block) return block.error();
  const std::vector<std::string> have = lines_of(std::string_view(doc).substr(block->from, block->size));
  const std::vector<std::string> want = lines_of(block_text());
  for (const std::string& line : want) {
    if (std::find(have.begin(), have.end(), line) == have.end()) return "missing or changed: " + line;
  }
  for (const std::string& line : have) {
    if (std::find(want.begin(), want.end(), line) == want.end()) return "not a row of the table: " + line;
  }
  if (have != want) return "the rows are not in the table's order";
  return {};
}

Status write_settings_doc(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return Error{"cannot read " + file.string()};
  std::ostringstream text;
  text << in.rdbuf();
  const Result<std::string> rewritten = with_settings_doc_table(text.str());
  if (!rewritten) return Error{file.string() + ": " + rewritten.error()};
  return write_file_atomically(file, *rewritten);
}

}  // namespace velora::platform
