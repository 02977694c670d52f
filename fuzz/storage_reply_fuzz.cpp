// The cloud-storage reply reader: a link it accepts is always a web address
// (the scheme in any case: "Http://" is as good as "http://").
#include "fuzz_target.hpp"
#include "platform/net/cloud_storage.hpp"
#include "platform/net/url.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto link = velora::platform::media_link_of(as_text(data, size));
  if (!link) return 0;
  const std::string scheme = velora::platform::url_scheme(*link);
  if (scheme != "http" && scheme != "https") __builtin_trap();
  return 0;
}
