// The cloud-storage reply reader: a link it accepts is always a web address.
#include "fuzz_target.hpp"
#include "platform/net/cloud_storage.hpp"
#include "platform/services/browser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto link = velora::platform::media_link_of(as_text(data, size));
  if (link && link->rfind("http", 0) != 0) __builtin_trap();
  return 0;
}
