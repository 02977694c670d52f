/*
 * Checks how a client's address is worked out from the peer's address and the text of a forwarding
 * header. TrustedProxies::parse turns addresses and ranges into a list or an error, and client_of
 * consults the header only when the peer is on that list. The remaining tests pin the empty
 * default list and the entries that parse refuses.
 */
#include "server/trusted_proxies.hpp"

#include <gtest/gtest.h>

namespace velora::platform {
namespace {

TEST(TrustedProxies, OnlyATrustedPeerNamesItsClient) {
  const auto proxies = TrustedProxies::parse({"127.0.0.1", "10.1.0.0/16", "fd00::/8"});
  ASSERT_TRUE(proxies) << proxies.error();
  struct Case {
    const char* why;
    const char* peer;
    const char* forwarded_for;
    const char* client;
  };
  const Case cases[] = {
      {"a trusted peer with one hop", "127.0.0.1", "203.0.113.7", "203.0.113.7"},
      {"a trusted peer without the header is its own client", "127.0.0.1", "", "127.0.0.1"},
      {"an untrusted peer's header is ignored", "198.51.100.2", "203.0.113.7", "198.51.100.2"},
      {"a peer just outside a range is untrusted", "10.2.0.1", "203.0.113.7", "10.2.0.1"},
      {"a peer inside a range is trusted", "10.1.200.3", "203.0.113.7", "203.0.113.7"},
      {"an IPv4 peer seen on a dual-stack socket", "::ffff:127.0.0.1", "203.0.113.7", "203.0.113.7"},
      {"an IPv6 range", "fd12::1", "2001:db8::5", "2001:db8::5"},
      {"a spoofed left part is skipped: the right-most untrusted hop is the client", "127.0.0.1",
       "1.2.3.4, 203.0.113.7", "203.0.113.7"},
      {"trusted hops on the right are passed over", "127.0.0.1", "203.0.113.7, 10.1.0.9", "203.0.113.7"},
      {"spaces and tabs around hops", "127.0.0.1", " 1.2.3.4 ,\t203.0.113.7 ", "203.0.113.7"},
      {"every hop trusted: the left-most is where it began", "127.0.0.1", "10.1.0.5, 10.1.0.9", "10.1.0.5"},
      {"a hop that is no address ends the walk at the last good one", "127.0.0.1", "1.2.3.4, junk, 10.1.0.9",
       "10.1.0.9"},
      {"a header of garbage leaves the peer", "127.0.0.1", "not-an-address", "127.0.0.1"},
      {"a port is not an address", "127.0.0.1", "203.0.113.7:5555", "127.0.0.1"},
  };
  for (const Case& c : cases) EXPECT_EQ(proxies->client_of(c.peer, c.forwarded_for), c.client) << c.why;
}

TEST(TrustedProxies, NobodyIsTrustedByDefault) {
  const TrustedProxies none;
  EXPECT_FALSE(none.trusts("127.0.0.1"));
  EXPECT_EQ(none.client_of("127.0.0.1", "203.0.113.7"), "127.0.0.1") << "the default ignores every header";
}

TEST(TrustedProxies, EntriesThatAreNoAddressOrRangeAreRefused) {
  // A prefix may be no longer than the address: 32 bits for IPv4, 128 for IPv6, so /33 and /129
  // are one too many. Host names are refused too.
  for (const char* bad : {"localhost", "10.0.0.0/33", "10.0.0.0/", "10.0.0.0/x", "::1/129", "1.2.3", ""}) {
    EXPECT_FALSE(TrustedProxies::parse({bad})) << bad;
  }
  // The limits that are still valid: /0 matches a whole address family, /32 a single IPv4 address,
  // and an entry without a prefix stands for itself.
  for (const char* good : {"0.0.0.0/0", "::/0", "192.168.1.1/32", "::1"}) {
    EXPECT_TRUE(TrustedProxies::parse({good})) << good;
  }
}

}  // namespace
}  // namespace velora::platform
