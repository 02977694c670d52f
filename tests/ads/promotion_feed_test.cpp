// Reading the promotion feed: a table of small documents, good and broken,
// and the banner's title rules.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/my_ad.hpp"
#include "ads/my_promotion.hpp"

namespace velora {
namespace {

// Feeds small hand-written documents to read_promotion_feed, thumbnail_address and
// MyAd::BannerTitle, with no engine or server. The first returns titles, links and thumbnails as
// parallel lists, or nothing if one item is faulty; it depends on the address rules that the
// second is tested for on its own. Most tests are tables whose rows carry the input and the
// expected result, with this helper and feed() building the XML around them.
std::string item(std::string title, std::string link, std::string description) {
  return "<item><title>" + title + "</title><link>" + link + "</link><description>" + description +
         "</description></item>";
}
// The channel gets a title of its own, so a reader that picked up titles outside the items would
// fail the comparisons.
std::string feed(const std::string& items) {
  return "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Melotrix</title>" + items + "</channel></rss>";
}
// Escaped as feeds carry HTML: the parser turns &lt; into < before the address is searched. The
// text after the tag must not end up in the address.
const std::string kImg = "&lt;img src=\"http://s/t/1.png?resize=150\" /&gt; A summary";

TEST(PromotionFeed, ReadsTitlesLinksAndThumbnailsInFeedOrder) {
  // One description is escaped with double quotes, the other is CDATA with single quotes, and a
  // pubDate stands between the items; both must read alike and the stray element must be skipped.
  const std::string doc = feed(item("One &amp; only", "http://s/p/1.html", kImg) + "<pubDate>x</pubDate>" +
                               item("Two", "http://s/p/2.html", "<![CDATA[<img src='http://s/t/2.png?resize=150'>]]>"));
  const std::optional<PromotionItems> got = read_promotion_feed(doc);
  ASSERT_TRUE(got) << "a good feed reads";
  EXPECT_EQ(got->titles, (std::vector<std::string>{"One & only", "Two"})) << "titles, entities decoded";
  EXPECT_EQ(got->links, (std::vector<std::string>{"http://s/p/1.html", "http://s/p/2.html"})) << "links";
  EXPECT_EQ(got->thumbs, (std::vector<std::string>{"http://s/t/1.png", "http://s/t/2.png"}))
      << "thumbnails without the quote and without the query";
}

TEST(PromotionFeed, TakesTheLastRssAndTheLastChannel) {
  const std::string doc = "<rss><channel>" + item("Old", "http://s/old", kImg) + "</channel><channel>" +
                          item("New", "http://s/new", kImg) + "</channel></rss>";
  const std::optional<PromotionItems> got = read_promotion_feed(doc);
  ASSERT_TRUE(got) << "two channels read";
  EXPECT_EQ(got->titles, std::vector<std::string>{"New"}) << "the last channel counts";
}

TEST(PromotionFeed, EveryBrokenFeedFailsAsAWhole) {
  struct Case {
    const char* why;
    std::string document;
  };
  // A sound item comes first in several rows, so returning just the items read before the fault
  // would be caught.
  const std::string good = item("Fine", "http://s/1", kImg);
  // Cutting at 90 characters ends the text just after the "<" of the first item's closing title
  // tag, leaving its elements open.
  const std::vector<Case> cases = {
      {"not XML", "this is no feed"},
      {"not well formed", feed(good).substr(0, 90)},
      {"empty text", ""},
      {"no rss", "<feed><channel>" + good + "</channel></feed>"},
      {"no channel", "<rss>" + good + "</rss>"},
      {"item without title",
       feed(good + "<item><link>http://s/2</link><description>" + kImg + "</description></item>")},
      {"item without link", feed(good + "<item><title>T</title><description>" + kImg + "</description></item>")},
      {"item without description", feed(good + "<item><title>T</title><link>http://s/2</link></item>")},
      {"description without src=", feed(item("T", "http://s/2", "&lt;img href=\"http://s/t.png?resize=150\"/&gt;"))},
      {"description without ?resize=150",
       feed(item("T", "http://s/2", "&lt;img src=\"http://s/t.png?resize=300\"/&gt;"))},
      {"?resize=150 before src=", feed(item("T", "http://s/2", "?resize=150 src=\"http://s/t.png\""))},
  };
  for (const Case& c : cases) EXPECT_FALSE(read_promotion_feed(c.document)) << c.why;
}

TEST(PromotionFeed, AChannelWithoutItemsReadsEmpty) {
  // An empty result is a success with empty lists, distinct from the missing value that a broken
  // feed gives.
  const std::optional<PromotionItems> got = read_promotion_feed(feed(""));
  ASSERT_TRUE(got) << "well formed";
  EXPECT_TRUE(got->titles.empty()) << "no items";
}

TEST(PromotionFeed, ThumbnailAddressRules) {
  struct Case {
    std::string description;
    std::optional<std::string> address;
  };
  // The address starts one character after src= and stops before ?resize=150. In src="?resize=150
  // both positions are 5, giving an empty address; without the quote the marker is at 4, before
  // the start, so there is none.
  const std::vector<Case> cases = {
      {"<img src=\"http://a/b.png?resize=150\">", "http://a/b.png"},
      {"<img src='http://a/b.png?resize=150&w=2'>", "http://a/b.png"},
      // One character is always skipped, quote or not.
      {"<img src=http://a/b.png?resize=150>", "ttp://a/b.png"},
      // Both searches run from the start: the first of each counts.
      {"<img src=\"http://a/1.png?resize=150\"><img src=\"http://a/2.png?resize=150\">", "http://a/1.png"},
      {"src=\"?resize=150", ""},
      {"src=?resize=150", std::nullopt},
      {"no picture at all", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(thumbnail_address(c.description), c.address) << c.description;
}

TEST(PromotionBanner, TitlesDropTheSiteNameAndCutAfter85) {
  // Up to 85 units stay whole, while 86 are cut to 80 plus three dots. The site name goes before
  // counting: 85 letters plus its 11 characters make 96, yet nothing is cut. With 79 letters and
  // an emoji, the pair fills units 80 and 81, so the cut falls back to 79.
  const std::string a85(85, 'a'), a86(86, 'a');
  struct Case {
    std::string title, shown;
  };
  const std::vector<Case> cases = {
      {"Short", "Short"},
      {a85, a85},
      {a86, std::string(80, 'a') + "..."},
      {"News - Melotrix", "News"},
      {"A - Melotrix and B - Melotrix", "A and B"},
      {a85 + " - Melotrix", a85},
      // Counted in UTF-16 code units: é is one, the emoji two.
      {std::string(84, 'a') + "\u00e9", std::string(84, 'a') + "\u00e9"},
      {std::string(84, 'a') + "\U0001F3B5", std::string(80, 'a') + "..."},
      // A character of two units is never split at the cut.
      {std::string(79, 'a') + "\U0001F3B5" + std::string(10, 'b'), std::string(79, 'a') + "..."},
  };
  for (const Case& c : cases) EXPECT_EQ(MyAd::BannerTitle(c.title), c.shown) << c.title;
  EXPECT_EQ(MyAd::BannerTitle(a86).size(), 83u) << "80 characters and the dots";
}

}  // namespace
}  // namespace velora
