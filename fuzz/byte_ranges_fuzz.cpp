// The Range planner: whatever the header, a partial reply asks for at most
// 16 ranges, each inside the file, sorted, with a gap of at least one byte
// between two (overlapping and touching ones are merged).
//
// Input: the file size as a decimal number on the first line, then the header.
#include <charconv>

#include "fuzz_target.hpp"
#include "server/byte_ranges.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = as_text(data, size);
  const size_t line_end = text.find('\n');
  if (line_end == std::string_view::npos) return 0;
  uint64_t file_size = 0;
  std::from_chars(text.data(), text.data() + line_end, file_size);
  const auto plan = velora::platform::plan_ranges(text.substr(line_end + 1), file_size);
  if (plan.verdict != velora::platform::RangePlan::Verdict::Partial) {
    if (!plan.ranges.empty()) __builtin_trap();
    return 0;
  }
  if (plan.ranges.empty() || plan.ranges.size() > velora::platform::kMaxRanges) __builtin_trap();
  for (size_t i = 0; i < plan.ranges.size(); ++i) {
    const auto& r = plan.ranges[i];
    if (r.first > r.last || r.last >= file_size) __builtin_trap();
    if (i > 0 && r.first <= plan.ranges[i - 1].last + 1) __builtin_trap();
  }
  return 0;
}
