// The cloud-storage reply reader: a link it accepts is always a web address
// and a size it accepts is a byte count
// (the scheme in any case: "Http://" is as good as "http://").
#include "fuzz_target.hpp"
#include "platform/net/cloud_storage.hpp"
#include "platform/util/url.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto object = velora::platform::storage_object_of(as_text(data, size));
  if (!object) return 0;
  if (object->size && *object->size < 0) __builtin_trap();
  const std::string scheme = velora::platform::url_scheme(object->link);
  if (scheme != "http" && scheme != "https") __builtin_trap();
  return 0;
}
