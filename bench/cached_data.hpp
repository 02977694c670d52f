// A data folder of a benchmark's own whose cache already holds the first
// puzzle's photo, so screens that show it need no server; removed when
// destroyed.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace velora::bench {

inline const std::filesystem::path kPuzzlePhoto = std::filesystem::path(VELORA_BENCH_CONTENT) /
                                                  "served/storage/velora-fan-content/VeloraBand/Puzzles/pz23.jpg";

struct CachedData {
  // `prefix` names the temporary folder after the benchmark that made it.
  explicit CachedData(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data())) path = pattern;
    std::filesystem::create_directories(path / "SavedCache");
    std::filesystem::copy_file(kPuzzlePhoto, path / "SavedCache/pz23.jpg",
                               std::filesystem::copy_options::overwrite_existing);
  }
  ~CachedData() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  CachedData(const CachedData&) = delete;
  CachedData& operator=(const CachedData&) = delete;
  std::filesystem::path path;
};

}  // namespace velora::bench
