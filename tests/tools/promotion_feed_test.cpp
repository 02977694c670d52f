/*
 * Reads the promotion feed as XML and follows each item's link and thumbnail to a file in the
 * served folder. The thumbnail address is cut out of the description text by plain searches, while
 * title and link come straight from their elements. Addresses must start with the {server} token,
 * which served_file replaces by the served folder.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

#include "content_paths.hpp"

namespace {

using content_test::kContent;

// The thumbnail address as the promotion reader takes it: from one character
// after the first "src=" up to the first "?resize=150".
std::string thumbnail_address(const std::string& description) {
  const auto src = description.find("src=");
  const auto resize = description.find("?resize=150");
  // The 5 covers "src=" and the opening quote. In img src="{server}/thumbs/0.png?resize=150" src
  // is 4 and resize is 30, so 21 characters from position 9 are the address. The last condition
  // keeps the unsigned subtraction below from wrapping round.
  if (src == std::string::npos || resize == std::string::npos || resize < src + 5) return {};
  return description.substr(src + 5, resize - (src + 5));
}

// Gives the last child of that name, or a null node when there is none. A null node has no
// children, so calls can be nested and checked once at the end.
pugi::xml_node last_child(pugi::xml_node parent, const char* name) {
  pugi::xml_node found;
  for (auto child : parent.children(name)) found = child;
  return found;
}

TEST(PromotionFeed, EveryItemHasTitleLinkAndThumbnailOnTheServer) {
  pugi::xml_document feed;
  const auto parsed = feed.load_file((kContent.served / "feed.xml").c_str());
  ASSERT_TRUE(parsed) << "feed.xml is not well-formed: " << parsed.description();
  const auto channel = last_child(last_child(feed, "rss"), "channel");
  ASSERT_TRUE(channel) << "no rss/channel element";
  int items = 0;
  for (auto item : channel.children("item")) {
    ++items;
    // A missing element yields an empty string here, so it fails the checks below like an empty
    // one.
    const std::string title = item.child("title").child_value();
    const std::string link = item.child("link").child_value();
    const std::string description = item.child("description").child_value();
    EXPECT_FALSE(title.empty()) << "item " << items << " has no title";
    EXPECT_EQ(link.rfind("{server}/promo/", 0), 0u) << "item " << items << " links to " << link;
    EXPECT_TRUE(std::filesystem::exists(content_test::served_file(link))) << "no page behind " << link;
    const auto thumb = thumbnail_address(description);
    EXPECT_EQ(thumb.rfind("{server}/thumbs/", 0), 0u) << "item " << items << " thumbnail: '" << thumb << "'";
    EXPECT_TRUE(std::filesystem::exists(content_test::served_file(thumb))) << "no picture behind " << thumb;
  }
  EXPECT_GE(items, 6) << "the banners need at least six items";
}

}  // namespace
