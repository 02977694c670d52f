/*
 * Pins down which address schemes count as fetchable, and how percent encoding and decoding treat
 * reserved, non-ASCII and malformed text.
 */
#include "platform/net/url.hpp"

#include <gtest/gtest.h>

namespace velora::platform {
namespace {

TEST(Url, OnlyWebAndFileAddressesAreFetchable) {
  struct Case { const char* url; bool fetchable; };
  // The scheme matches in either case, but both slashes are required: http:/a is refused.
  for (const Case c : {Case{"http://a/b", true}, Case{"HTTPS://a/b", true}, Case{"file:///tmp/x", true},
                       Case{"ftp://a/b", false}, Case{"javascript:alert(1)", false}, Case{"gs://b/o", false},
                       Case{"http:/a", false}, Case{"/tmp/x", false}, Case{"", false}, Case{"data:,x", false}}) {
    EXPECT_EQ(is_fetchable_address(c.url), c.fetchable) << c.url;
  }
}

TEST(Url, PercentEncodingRoundTrips) {
  EXPECT_EQ(percent_encode("VeloraBand/Puzzles/pz3.jpg"), "VeloraBand%2FPuzzles%2Fpz3.jpg");
  EXPECT_EQ(percent_encode("a b+c~d_e.f-g"), "a%20b%2Bc~d_e.f-g");
  EXPECT_EQ(percent_encode("\xc3\xa9"), "%C3%A9") << "UTF-8 bytes one by one";
  for (const char* text : {"", "x/y z", "100%", "\xc3\xa9/..", "%2F"}) {
    // A failed decode becomes "?", which is none of the inputs and so cannot pass.
    EXPECT_EQ(percent_decode(percent_encode(text)).value_or("?"), text) << text;
  }
  // Hex digits are accepted in both cases, though encoding writes capitals.
  EXPECT_EQ(percent_decode("a%2fb%2F").value_or(""), "a/b/");
  for (const char* bad : {"%", "%4", "%zz", "a%g0"}) EXPECT_FALSE(percent_decode(bad)) << bad;
}

}  // namespace
}  // namespace velora::platform
