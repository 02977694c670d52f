// Where the generator writes, and how its workers report what went wrong.
//
// The packaged tree is read by the game's resources API by path without
// extension; the served tree is what the content server exposes, one file per
// URL path. Workers never stop the run on a failed write: they record it, and
// the generator reports every failure and exits non-zero at the end.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/util/result.hpp"

namespace contentgen {

using velora::platform::Error;
using velora::platform::Status;

// Bucket of the cloud-storage stand-in; the game's default bucket root is "gs://" + this.
inline constexpr std::string_view kBucket = "velora-fan-content";

struct OutputTree {
  std::filesystem::path packaged;
  std::filesystem::path served;

  // Root of one cloud-storage folder, e.g. storage("VeloraBand/Puzzles").
  std::filesystem::path storage(std::string_view folder) const { return served / "storage" / kBucket / folder; }
};

class Failures {
 public:
  void record(const Status& status) {
    if (status) return;
    std::lock_guard lock(mutex_);
    messages_.push_back(status.error());
  }
  std::vector<std::string> messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> messages_;
};

// The decimal text of n, independent of the locale ("pz" + decimal(7)).
std::string decimal(long long n);
// `value` with `decimals` digits after the point, independent of the locale.
std::string fixed(double value, int decimals);

// Creates the parent folders, then writes the bytes.
Status write_file(const std::filesystem::path& file, std::string_view bytes);
Status make_parent_folder(const std::filesystem::path& file);

}  // namespace contentgen
