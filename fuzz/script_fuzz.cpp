// The script reader: any text either reads as commands or gives a reason.
#include <string>

#include "fuzz_target.hpp"
#include "platform/script/script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto script = velora::platform::Script::parse(std::string(as_text(data, size)), "fuzz");
  if (!script && script.error().empty()) __builtin_trap();
  return 0;
}
