/*
 * Turns a Range header into sorted, merged byte spans and builds the text that frames them in a
 * reply. plan_ranges cuts the header at its commas, clamps what it reads to the representation's
 * size, then merges the sorted spans in one pass. A malformed item makes it ignore the whole
 * header, while a well-formed item past the end is merely left out. The framing functions keep no
 * state between calls.
 */
#include "server/byte_ranges.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

namespace velora::platform {
namespace {
constexpr uint64_t kHuge = std::numeric_limits<uint64_t>::max();

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Digits only; a number too large for 64 bits saturates, which every caller
// treats as "past any file".
bool parse_number(std::string_view s, uint64_t& out) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  // On overflow from_chars leaves `out` untouched but still moves past all the digits, so the
  // saturated value passes the end check below.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  if (ec == std::errc::result_out_of_range) out = kHuge;
  return end == s.data() + s.size();
}

bool starts_with_bytes_unit(std::string_view s) {
  static constexpr std::string_view kUnit = "bytes=";
  if (s.size() < kUnit.size()) return false;
  for (size_t i = 0; i < kUnit.size(); ++i) {
    const char c = s[i] >= 'A' && s[i] <= 'Z' ? static_cast<char>(s[i] - 'A' + 'a') : s[i];
    if (c != kUnit[i]) return false;
  }
  return true;
}
}  // namespace

RangePlan plan_ranges(std::string_view header, uint64_t size) {
  header = trim(header);
  if (!starts_with_bytes_unit(header)) return {};
  std::string_view rest = header.substr(6);
  std::vector<ByteRange> wanted;
  size_t asked = 0;
  while (true) {
    const size_t comma = rest.find(',');
    const std::string_view item = trim(rest.substr(0, comma));
    if (!item.empty()) {
      // Counting stops the work too: a header of thousands of ranges is
      // refused before it is parsed.
      if (++asked > kMaxRanges) return {RangePlan::Verdict::Unsatisfiable, {}};
      const size_t dash = item.find('-');
      if (dash == std::string_view::npos) return {};
      uint64_t first = 0;
      uint64_t last = 0;
      if (dash == 0) {  // a suffix: the last N bytes
        if (!parse_number(item.substr(1), last)) return {};
        // Of 100 bytes, "-20" gives 80 to 99 and "-500" is clipped to 0 to 99. "-0", or any suffix
        // of an empty representation, counts as asked but adds nothing.
        if (last > 0 && size > 0) wanted.push_back({size - std::min(last, size), size - 1});
      } else {
        if (!parse_number(item.substr(0, dash), first)) return {};
        const std::string_view to = item.substr(dash + 1);
        // An open end such as "500-" keeps this value, which the clamp below cuts to size - 1.
        last = kHuge;
        if (!to.empty() && !parse_number(to, last)) return {};
        if (last < first) return {};
        if (first < size) wanted.push_back({first, std::min(last, size - 1)});
      }
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  // "bytes=," holds only empty items and is ignored like a malformed header; items that were asked
  // for but lie past the end give 416 instead.
  if (asked == 0) return {};
  if (wanted.empty()) return {RangePlan::Verdict::Unsatisfiable, {}};
  std::sort(wanted.begin(), wanted.end(), [](const ByteRange& a, const ByteRange& b) { return a.first < b.first; });
  std::vector<ByteRange> merged{wanted.front()};
  for (size_t i = 1; i < wanted.size(); ++i) {
    ByteRange& back = merged.back();
    // The + 1 joins ranges that only touch: 0-99 and 100-199 become 0-199. It cannot overflow,
    // because each `last` was clamped to size - 1.
    if (wanted[i].first <= back.last + 1) {
      back.last = std::max(back.last, wanted[i].last);
    } else {
      merged.push_back(wanted[i]);
    }
  }
  return {RangePlan::Verdict::Partial, std::move(merged)};
}

std::string content_range(const ByteRange& range, uint64_t size) {
  return "bytes " + std::to_string(range.first) + "-" + std::to_string(range.last) + "/" + std::to_string(size);
}

std::string multipart_part_head(std::string_view boundary, std::string_view type, const ByteRange& range,
                                uint64_t size) {
  std::string out = "\r\n--";
  out += boundary;
  out += "\r\nContent-Type: ";
  out += type;
  out += "\r\nContent-Range: ";
  out += content_range(range, size);
  out += "\r\n\r\n";
  return out;
}

std::string multipart_end(std::string_view boundary) { return "\r\n--" + std::string(boundary) + "--\r\n"; }

}  // namespace velora::platform
