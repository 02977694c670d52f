/*
 * Turns the operator's list of addresses and CIDR ranges into 16-byte networks and then decides
 * whose forwarded header counts. parse and trusts both go through address_bytes, so IPv4 and IPv6
 * text end up in one form and a single bitwise comparison serves both. client_of checks the socket
 * peer first and reads the header only when that peer falls in a range.
 */
#include "server/trusted_proxies.hpp"

#include <arpa/inet.h>

#include <charconv>
#include <cstring>
#include <optional>

namespace velora::platform {
namespace {

constexpr int kV4InV6Bits = 96;

// Both families in one form, so "127.0.0.1" and "::ffff:127.0.0.1" (how a
// dual-stack socket shows an IPv4 peer) are the same address.
std::optional<std::array<uint8_t, 16>> address_bytes(std::string_view text) {
  const std::string s(text);
  std::array<uint8_t, 16> bytes{};
  in_addr v4{};
  if (inet_pton(AF_INET, s.c_str(), &v4) == 1) {
    bytes[10] = bytes[11] = 0xff;
    std::memcpy(bytes.data() + 12, &v4, 4);
    return bytes;
  }
  in6_addr v6{};
  if (inet_pton(AF_INET6, s.c_str(), &v6) == 1) {
    std::memcpy(bytes.data(), &v6, 16);
    return bytes;
  }
  return std::nullopt;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool within(const std::array<uint8_t, 16>& address, const std::array<uint8_t, 16>& net, int bits) {
  for (int i = 0; i < 16 && bits > 0; ++i, bits -= 8) {
    // For 12 bits the first byte is compared whole and the second, with 4 left, under 0xff << 4 =
    // 0xf0. With 0 bits the loop never runs and every address matches.
    const uint8_t mask = bits >= 8 ? 0xff : static_cast<uint8_t>(0xff << (8 - bits));
    if ((address[i] & mask) != (net[i] & mask)) return false;
  }
  return true;
}

}  // namespace

Result<TrustedProxies> TrustedProxies::parse(const std::vector<std::string>& entries) {
  TrustedProxies proxies;
  for (const std::string& entry : entries) {
    const std::string_view text = trimmed(entry);
    const size_t slash = text.find('/');
    const auto bytes = address_bytes(text.substr(0, slash));
    if (!bytes) return Error{"trusted_proxies: '" + entry + "' is neither an address nor a CIDR range"};
    const bool v4 = text.substr(0, slash).find(':') == std::string_view::npos;
    Range range{*bytes, 128};
    if (slash != std::string_view::npos) {
      const std::string_view bits = text.substr(slash + 1);
      // from_chars reports an error for empty text, and the check on end rejects a number with
      // something after it, such as "8x".
      int n = -1;
      auto [end, ec] = std::from_chars(bits.data(), bits.data() + bits.size(), n);
      if (ec != std::errc{} || end != bits.data() + bits.size() || n < 0 || n > (v4 ? 32 : 128)) {
        return Error{"trusted_proxies: '" + entry + "' has a bad prefix length"};
      }
      range.prefix_bits = v4 ? kV4InV6Bits + n : n;
    }
    proxies.ranges_.push_back(range);
  }
  return proxies;
}

bool TrustedProxies::trusts(std::string_view address) const {
  if (ranges_.empty()) return false;
  const auto bytes = address_bytes(trimmed(address));
  if (!bytes) return false;
  for (const Range& r : ranges_) {
    if (within(*bytes, r.bytes, r.prefix_bits)) return true;
  }
  return false;
}

std::string TrustedProxies::client_of(std::string_view peer, std::string_view forwarded_for) const {
  if (forwarded_for.empty() || !trusts(peer)) return std::string(peer);
  // From the right: skip the hops we trust; the first other one is the
  // client. When every hop is trusted, the left-most one is where it began.
  std::string_view client = peer;
  // With P trusted and A not, "X, A, P" gives A: P is skipped, A stops the loop and X is never
  // looked at. client stays a view into the arguments until the return copies it.
  while (!forwarded_for.empty()) {
    const size_t comma = forwarded_for.rfind(',');
    const std::string_view hop = trimmed(comma == std::string_view::npos ? forwarded_for
                                                                         : forwarded_for.substr(comma + 1));
    forwarded_for = comma == std::string_view::npos ? std::string_view{} : forwarded_for.substr(0, comma);
    if (!address_bytes(hop)) break;  // not an address: nothing left of it is believable
    client = hop;
    if (!trusts(hop)) break;
  }
  return std::string(client);
}

}  // namespace velora::platform
