// A fresh data folder for one child program of a benchmark (memory_bench,
// startup_bench), removed with everything in it at the end of its scope.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace velora::bench {

struct ChildFolder {
  // `prefix` names the folder under the temporary folder ("velora-memory-bench").
  explicit ChildFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~ChildFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  ChildFolder(const ChildFolder&) = delete;
  ChildFolder& operator=(const ChildFolder&) = delete;
  std::filesystem::path path;
};

}  // namespace velora::bench
