// The faults a test wants from its content server, by path prefix: a filter
// the test installs when it starts the server and changes while it runs.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "server/fault.hpp"

namespace velora::platform::testing {

class FaultTable final : public RequestFilter {
 public:
  // Requests whose decoded path starts with `path_prefix` get `fault` until cleared.
  void inject(std::string path_prefix, Fault fault) {
    std::lock_guard lock(mutex_);
    faults_.emplace_back(std::move(path_prefix), std::move(fault));
  }
  void clear() {
    std::lock_guard lock(mutex_);
    faults_.clear();
  }
  std::optional<Fault> fault_for(std::string_view path) override {
    std::lock_guard lock(mutex_);
    for (const auto& [prefix, fault] : faults_) {
      if (path.starts_with(prefix)) return fault;
    }
    return std::nullopt;
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<std::string, Fault>> faults_;
};

}  // namespace velora::platform::testing
