// The photo puzzle's level-table entries.
#include "fuzz_target.hpp"
#include "games/puzzle/enl_play.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)velora::parse_level_entry(as_text(data, size));
  return 0;
}
