// What a write left beside a file: the temporaries of durable writes
// (util/durable_file.hpp) that did not take their name.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/util/durable_file.hpp"

namespace velora::testing_support {

// The temporaries of `file` in its folder.
inline std::vector<std::string> temporaries_of(const std::filesystem::path& file) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(file.filename().string()) && platform::is_durable_temporary(name)) found.push_back(name);
  }
  return found;
}

inline bool has_temporaries(const std::filesystem::path& file) { return !temporaries_of(file).empty(); }

}  // namespace velora::testing_support
