// Sets an environment variable for one test and puts the old value back (or
// unsets it again) when the scope ends, whatever the test's assertions did.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace velora::testing_support {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // Copied: the pointer getenv returns may not survive the setenv below.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace velora::testing_support
