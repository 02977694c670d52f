// The promotion feed reader and the thumbnail address rule.
#include "ads/my_promotion.hpp"
#include "fuzz_target.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = as_text(data, size);
  if (auto items = velora::read_promotion_feed(text)) {
    if (items->titles.size() != items->links.size() || items->links.size() != items->thumbs.size()) __builtin_trap();
  }
  (void)velora::thumbnail_address(text);
  return 0;
}
