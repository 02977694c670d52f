// Which peers may say who their client is: the front ends (nginx, a load
// balancer) that the operator lists as trusted, by address or CIDR range
// ("127.0.0.1", "10.0.0.0/8", "::1", "fd00::/8").
//
// Only a request whose socket peer is trusted has its client taken from
// X-Forwarded-For: the right-most address of the header that is not itself
// trusted, since each proxy appends the address it saw and only the proxies
// we trust append honestly; everything left of that was written by the
// client. Any other peer's header is ignored, so nobody can pick an address
// to spend another client's allowance. A trusted peer that sends no usable
// address is its own client.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/util/result.hpp"

namespace velora::platform {

class TrustedProxies {
 public:
  TrustedProxies() = default;  // trusts nobody
  // Every entry an address or a range; an error names the first that is neither.
  static Result<TrustedProxies> parse(const std::vector<std::string>& entries);

  bool empty() const { return ranges_.empty(); }
  bool trusts(std::string_view address) const;
  // The client a request comes from, given its socket peer and its
  // X-Forwarded-For header (empty when absent).
  std::string client_of(std::string_view peer, std::string_view forwarded_for) const;

 private:
  struct Range {
    std::array<uint8_t, 16> bytes{};  // IPv4 as ::ffff:a.b.c.d
    int prefix_bits = 128;
  };
  std::vector<Range> ranges_;
};

}  // namespace velora::platform
