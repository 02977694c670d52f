// The settings reader: a parsed file always holds values in their ranges.
#include <string>

#include "fuzz_target.hpp"
#include "platform/settings/settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto s = velora::platform::Settings::parse(std::string(as_text(data, size)));
  if (s && (s->server_port < 0 || s->server_port > 65535 || !(s->fixed_step > 0.f))) __builtin_trap();
  return 0;
}
