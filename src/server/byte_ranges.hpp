// Range requests: which bytes of a representation a "Range" header asks for,
// and the framing of a multipart/byteranges reply.
//
// Ranges are sorted and those that overlap or touch are merged, so a reply
// never carries a byte twice: its body is at most the representation plus
// the framing of at most `kMaxRanges` parts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velora::platform {

inline constexpr size_t kMaxRanges = 16;

struct ByteRange {
  uint64_t first = 0;
  uint64_t last = 0;  // inclusive
  uint64_t length() const { return last - first + 1; }
  bool operator==(const ByteRange&) const = default;
};

struct RangePlan {
  enum class Verdict {
    Whole,          // no usable Range header: send the whole representation (200)
    Partial,        // send `ranges` (206)
    Unsatisfiable,  // nothing satisfiable, or more than kMaxRanges asked (416)
  };
  Verdict verdict = Verdict::Whole;
  std::vector<ByteRange> ranges;  // sorted, disjoint, not adjacent; only for Partial
};

// `header` is the Range value ("bytes=0-99, 500-, -20") for a representation
// of `size` bytes. A malformed header is ignored (Whole), as HTTP asks.
RangePlan plan_ranges(std::string_view header, uint64_t size);

// "bytes 0-99/1234", for Content-Range.
std::string content_range(const ByteRange& range, uint64_t size);
// The framing before one part's bytes, and after the last part.
std::string multipart_part_head(std::string_view boundary, std::string_view type, const ByteRange& range,
                                uint64_t size);
std::string multipart_end(std::string_view boundary);

}  // namespace velora::platform
