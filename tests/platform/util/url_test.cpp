/*
 * Checks the URL helpers on fixed tables: which addresses may be fetched from the web, how a file
 * path becomes a file address, and how text is percent-encoded and decoded. The file addresses are
 * also decoded again, which ties the encoder and the decoder to the same rules.
 */
#include "platform/util/url.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace velora::platform {
namespace {

TEST(Url, OnlyWebAddressesAreFetchable) {
  struct Case {
    const char* url;
    bool fetchable;
  };
  // The scheme matches in either case, but both slashes after it are required.
  for (const Case c : {Case{"http://a/b", true}, Case{"HTTPS://a/b", true}, Case{"file:///tmp/x", false},
                       Case{"FILE:///etc/passwd", false}, Case{"ftp://a/b", false}, Case{"javascript:alert(1)", false},
                       Case{"gs://b/o", false}, Case{"http:/a", false}, Case{"/tmp/x", false}, Case{"", false},
                       Case{"data:,x", false}}) {
    EXPECT_EQ(is_web_fetchable(c.url), c.fetchable) << c.url;
  }
}

TEST(Url, FileAddressesAreAbsoluteAndEncoded) {
  struct Case {
    std::filesystem::path path;
    std::string address;
  };
  // Taken from file_address itself, so the relative row holds in whatever folder the tests run,
  // even one whose name needs encoding.
  const std::string here = file_address(std::filesystem::current_path());
  const Case cases[] = {
      {"/tmp/SavedCache/pz23.jpg", "file:///tmp/SavedCache/pz23.jpg"},
      {"/run dir/#1 ?%/\xc3\x9cn\xc3\xaf/a.jpg", "file:///run%20dir/%231%20%3F%25/%C3%9Cn%C3%AF/a.jpg"},
      {"/a/./b/../c.jpg", "file:///a/c.jpg"},
      {"rel dir/x.jpg", here + "/rel%20dir/x.jpg"},  // made absolute from the working folder
  };
  for (const Case& c : cases) {
    EXPECT_EQ(file_address(c.path), c.address) << c.path;
    // Cuts the seven characters of the scheme and keeps the slash that begins the absolute path.
    const std::string path = c.address.substr(std::string("file://").size());
    EXPECT_EQ(percent_decode(path).value_or("?"), std::filesystem::absolute(c.path).lexically_normal().string())
        << "decodes back to the absolute path";
  }
}

TEST(Url, PercentEncodingRoundTrips) {
  EXPECT_EQ(percent_encode("VeloraBand/Puzzles/pz3.jpg"), "VeloraBand%2FPuzzles%2Fpz3.jpg");
  // Slashes are encoded here, while file_address leaves them as separators.
  EXPECT_EQ(percent_encode("a b+c~d_e.f-g"), "a%20b%2Bc~d_e.f-g");
  EXPECT_EQ(percent_encode("\xc3\xa9"), "%C3%A9") << "UTF-8 bytes one by one";
  // "%2F" must become "%252F" and decode only once; a second pass would give "/".
  for (const char* text : {"", "x/y z", "100%", "\xc3\xa9/..", "%2F"}) {
    EXPECT_EQ(percent_decode(percent_encode(text)).value_or("?"), text) << text;
  }
  EXPECT_EQ(percent_decode("a%2fb%2F").value_or(""), "a/b/");
  for (const char* bad : {"%", "%4", "%zz", "a%g0"}) EXPECT_FALSE(percent_decode(bad)) << bad;
}

}  // namespace
}  // namespace velora::platform
