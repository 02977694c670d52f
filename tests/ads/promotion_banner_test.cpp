// The promotion reader and its banners in a running engine: the feed served
// by a content server on port 0, banners taking the items in turn,
// thumbnails (web addresses only), taps that open links (web addresses
// only), and feeds that fail silently.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ads/my_ad.hpp"
#include "ads/my_promotion.hpp"
#include "platform/engine/object.hpp"
#include "platform/services/net.hpp"
#include "platform/ui/layout.hpp"
#include "server/content_server.hpp"
#include "support/harness.hpp"

namespace velora {
namespace {
namespace fs = std::filesystem;

// The same picture is copied into each served folder and named directly by a file: link, which
// shows that such a link is refused even when its target exists.
const fs::path kThumbFile = VELORA_TEST_BIN_DIR "/content/served/thumbs/0.png";
// The server's address is known only once it runs, so the feed carries the {server} placeholder,
// and the base set on the resources stands in for it.
const std::string kThumb = "{server}/thumbs/0.png";

// Item 0 is titled "T0 - Melotrix" while the tests expect "T0", so the reader must drop the
// ending. The img tag is escaped, as it is text inside the description and not an element of the
// feed.
std::string item(int n, const std::string& link, const std::string& thumb) {
  const std::string num = std::to_string(n);
  return "<item><title>T" + num + " - Melotrix</title><link>" + link + "</link><description>&lt;img src=\"" + thumb +
         "?resize=150\"/&gt;</description></item>";
}

// One whole run: a temporary folder, a server on it, and a harness whose screen holds a banner.
// The screen callbacks capture this, so a Promo must stay where it was built.
struct Promo {
  explicit Promo(const std::string& document, bool with_reader = true, int64_t max_bytes = 64 << 20) {
    std::string pattern = ::testing::TempDir() + "velora-promo-XXXXXX";
    // mkdtemp replaces the XXXXXX in the string itself, so the folder's name can be taken from
    // pattern only after the call.
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder";
    folder = pattern;
    // An empty document writes no file at all, which makes the request for the feed fail, as
    // opposed to answering with an empty feed.
    if (!document.empty()) std::ofstream(folder / "feed.xml") << document;
    fs::create_directories(folder / "thumbs");
    fs::copy_file(kThumbFile, folder / "thumbs" / "0.png");
    std::ofstream(folder / "notes.txt") << "not a picture";
    auto started = platform::ContentServer::start({.root = folder});
    EXPECT_TRUE(started.ok()) << started.error();
    if (started) server = std::move(*started);
    platform::HarnessDef def;
    def.settings.feed_url = "{server}/feed.xml";
    def.settings.net_max_bytes = max_bytes;
    def.screens = [this](platform::ScreenTable& t) {
      t.add("Promo", [this](platform::Engine& e) {
        platform::Object& canvas = platform::ui::canvas(e, "Canvas");
        holder = &platform::ui::node(canvas, "Holder", platform::Place::fill());
        add_promotion_banner(*holder, platform::Place::center({0, 0}, MyAd::kSize));
      });
    };
    h = std::make_unique<platform::Harness>(std::move(def));
    // The base must be set before the reader is made and stepped, since the feed address begins
    // with {server}.
    if (server) h->resources().set_server_base(server->base());
    if (with_reader) h->engine().keep_across_screens(make_my_promotion(h->engine()));
    h->step();
    // The feed and the first thumbnail are in before the screen starts, so the first banner
    // already has item 0 to show.
    settle();
    h->start("Promo");
    h->step();
  }
  // Steps until every request sent so far has been answered.
  void settle() {
    auto& http = h->engine().system<platform::Net>().http();
    // The server answers in real time, which stepping alone does not let pass, hence the sleep.
    // After 5000 rounds, at least 5 s, it gives up without an error and leaves the failure to the
    // test's own checks.
    for (int i = 0; i < 5000 && http.pending() > 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      h->step();
    }
    h->step();
  }
  ~Promo() {
    // Members are destroyed only after this body, so both are released by hand before the folder
    // is removed: first the harness, which sends the requests, then the server that reads the
    // files.
    h.reset();
    server.reset();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  // Null when the Promo was built without a reader.
  MyPromotion* reader() {
    platform::Object* o = h->find("MyPromotion");
    return o ? o->get<MyPromotion>() : nullptr;
  }
  MyAd& ad() { return *h->find("MyAd")->get<MyAd>(); }
  bool banner_shown() { return h->find("_Banner")->active_in_hierarchy(); }
  // Shows the banner's part of the screen again: one more enable.
  void reenable() {
    holder->set_active(false);
    holder->set_active(true);
    h->step();
  }

  fs::path folder;
  std::unique_ptr<platform::ContentServer> server;
  platform::Object* holder = nullptr;
  std::unique_ptr<platform::Harness> h;
};

TEST(PromotionBanner, EachEnableShowsTheNextItemInTurn) {
  Promo p("<rss><channel>" + item(0, "http://s/0", kThumb) + item(1, "http://s/1", kThumb) +
          item(2, "http://s/2", kThumb) + "</channel></rss>");
  ASSERT_TRUE(p.reader()->ready()) << "the feed is read";
  // Starting the screen was the first enable, so the list begins with T0 and the four enables
  // below add the rest.
  std::vector<std::string> shown{p.h->text("txtTitle").value_or("")};
  for (int i = 0; i < 4; ++i) {
    p.reenable();
    shown.push_back(p.h->text("txtTitle").value_or(""));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"T0", "T1", "T2", "T0", "T1"})) << "in feed order, wrapping round";
  EXPECT_TRUE(p.banner_shown()) << "the banner shows an item";
  EXPECT_TRUE(p.ad().shows_item()) << "and knows it";
}

TEST(PromotionBanner, AnEnablingHiddenAgainBeforeTheFrameIsDrawnTakesNoItem) {
  Promo p("<rss><channel>" + item(0, "http://s/0", kThumb) + item(1, "http://s/1", kThumb) +
          item(2, "http://s/2", kThumb) + "</channel></rss>");
  ASSERT_EQ(p.h->text("txtTitle"), "T0") << "the first banner";
  // As a screen that builds a panel shown and hides it in its start.
  p.holder->set_active(false);
  // Had this enable taken an item, it would have been T1, and the check at the end would read T2.
  p.holder->set_active(true);
  p.holder->set_active(false);
  p.h->step();
  p.reenable();
  EXPECT_EQ(p.h->text("txtTitle"), "T1") << "the banner never seen left item 1 for the next one shown";
}

TEST(PromotionBanner, ThumbnailsArriveOneTurnAheadAndFailuresKeepThePicture) {
  // Item 0 has a real picture; the others fail in three ways: a missing file, a file that is no
  // image, and an address that is not a web one.
  Promo p("<rss><channel>" + item(0, "http://s/0", kThumb) + item(1, "http://s/1", "{server}/no/such.png") +
          item(2, "http://s/2", "{server}/notes.txt") + item(3, "http://s/3", "file://" + kThumbFile.string()) +
          "</channel></rss>");
  ASSERT_TRUE(p.reader()->ready()) << "the feed is read";
  EXPECT_TRUE(p.reader()->has_photo(0)) << "item 0's picture came while nothing was shown";
  const platform::Image& thumb = *p.h->find("theThumb")->get<platform::Image>();
  // thumb refers to the live image and changes with the banner, so the first sprite is copied for
  // the later comparisons.
  const platform::ImageAsset first = thumb.sprite;
  EXPECT_TRUE(first) << "the first banner shows item 0's picture";
  // Showing an item asks for the next one's picture. Settling first means that a missing photo
  // below has failed and is not merely still on its way.
  p.settle();
  p.reenable();
  EXPECT_FALSE(p.reader()->has_photo(1)) << "item 1's picture does not exist";
  EXPECT_EQ(thumb.sprite, first) << "an item without a picture keeps the one the banner had";
  EXPECT_EQ(p.h->text("txtTitle"), "T1") << "but shows its own title";
  p.settle();
  EXPECT_FALSE(p.reader()->has_photo(2)) << "a file that does not decode gives no picture";
  p.reenable();
  EXPECT_EQ(thumb.sprite, first) << "and its banner keeps the picture it had";
  p.settle();
  EXPECT_FALSE(p.reader()->has_photo(3)) << "a feed's file: address never reads the disk, though the file is there";
}

TEST(PromotionBanner, TapOpensTheLinkOnlyForWebAddresses) {
  struct Case {
    std::string link;
    bool opens;
  };
  for (const Case& c : {Case{"https://melotrix.example/p/1", true}, Case{"http://s/p/2.html", true},
                        Case{"javascript:alert(1)", false}, Case{"file:///etc/passwd", false}}) {
    Promo p("<rss><channel>" + item(0, c.link, kThumb) + "</channel></rss>");
    ASSERT_TRUE(p.banner_shown()) << c.link << ": the banner shows";
    ASSERT_TRUE(p.h->tap("_Banner")) << c.link << ": tappable";
    const auto& opened = p.h->browser().opened();
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.link;
    if (c.opens && !opened.empty()) {
      EXPECT_EQ(opened[0], c.link) << "the item's own link";
    }
  }
}

TEST(PromotionBanner, BadOrMissingFeedsLeaveEveryBannerHiddenAndTapsDead) {
  struct Case {
    const char* why;
    std::string document;
    bool with_reader = true;
    int64_t max_bytes = 64 << 20;
  };
  // The last two feeds are well formed, so only the absent reader, or the cap of 64 bytes that the
  // document exceeds, can be what hides the banner.
  const std::vector<Case> cases = {
      {"no feed file", ""},
      {"not XML", "<rss><channel><item>"},
      {"an item without link",
       "<rss><channel><item><title>T</title><description>src=\"x?resize=150</description></item></channel></rss>"},
      {"a channel without items", "<rss><channel></channel></rss>"},
      {"no promotion object", "<rss><channel>" + item(0, "http://s/0", kThumb) + "</channel></rss>", false},
      {"a feed over the size cap", "<rss><channel>" + item(0, "http://s/0", kThumb) + "</channel></rss>", true, 64},
  };
  for (const Case& c : cases) {
    Promo p(c.document, c.with_reader, c.max_bytes);
    if (MyPromotion* reader = p.reader()) {
      EXPECT_FALSE(reader->ready()) << c.why;
    }
    p.reenable();
    EXPECT_FALSE(p.banner_shown()) << c.why << ": no banner";
    EXPECT_FALSE(p.ad().shows_item()) << c.why;
    // Called directly because a hidden banner cannot be tapped; the handler itself must refuse
    // when it has no item.
    p.ad().pickMe();
    EXPECT_TRUE(p.h->browser().opened().empty()) << c.why << ": a tap opens nothing";
  }
}

}  // namespace
}  // namespace velora
