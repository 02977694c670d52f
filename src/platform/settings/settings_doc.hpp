// The table of settings in docs/settings.md, made from setting_table().
//
// The documentation holds the table between two marker lines. A test
// compares that block with the table made here, so the page cannot fall
// behind the program; `velora --settings-doc docs/settings.md` rewrites the
// block after a row of settings_table.cpp changed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/util/result.hpp"

namespace velora::platform {

inline constexpr std::string_view kSettingsDocBegin =
    "<!-- settings table: written by velora --settings-doc from src/platform/settings/settings_table.cpp -->";
inline constexpr std::string_view kSettingsDocEnd = "<!-- end of settings table -->";

// The markdown table: its head, then one row per setting, each line ending in '\n'.
std::string settings_doc_table();

// `doc` with the block between the markers replaced by the table; an error
// when `doc` lacks the markers.
Result<std::string> with_settings_doc_table(const std::string& doc);

// Empty when the block between the markers is the table; else what differs,
// naming the first row that is missing, changed or not the table's.
std::string settings_doc_difference(const std::string& doc);

// Rewrites the block of the page `file` (docs/settings.md) in place.
Status write_settings_doc(const std::filesystem::path& file);

}  // namespace velora::platform
