// The promotion reader against the content server: the generated feed read
// over HTTP at the default feed address, and server faults that leave the
// reader silently unread.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "ads/my_promotion.hpp"
#include "platform/engine/object.hpp"
#include "platform/services/net.hpp"
#include "server/content_server.hpp"
#include "support/fault_table.hpp"
#include "support/harness.hpp"

namespace velora {
namespace {

// A content server on the generated files and a harness whose reader has finished with the feed,
// successfully or not, when the constructor returns.
struct Served {
  explicit Served(std::optional<platform::Fault> fault = std::nullopt) {
    auto faults = std::make_shared<platform::testing::FaultTable>();
    // The fault is tied to the feed's path alone and is in place before the server starts, so the
    // reader's first request already meets it.
    if (fault) faults->inject("/feed.xml", *fault);
    auto started = platform::ContentServer::start({.root = VELORA_TEST_BIN_DIR "/content/served", .filter = faults});
    if (!started) ADD_FAILURE() << "content server: " << started.error();
    server = std::move(*started);
    h = std::make_unique<platform::Harness>();
    h->resources().set_server_base(server->base());
    h->engine().keep_across_screens(make_my_promotion(h->engine()));
    h->step();
    auto& http = h->engine().system<platform::Net>().http();
    // Steps until no request is waiting, with a sleep for the server's real time. The limit of
    // 10000 rounds, at least 10 s, keeps a stuck request from hanging the test.
    for (int i = 0; i < 10000 && http.pending() > 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      h->step();
    }
  }
  MyPromotion& reader() { return *h->find("MyPromotion")->get<MyPromotion>(); }

  std::unique_ptr<platform::ContentServer> server;
  // Declared after server so that it is destroyed first, while the server it talks to still
  // exists.
  std::unique_ptr<platform::Harness> h;
};

TEST(PromotionServer, ReadsTheGeneratedFeedAtTheDefaultAddress) {
  Served s;
  ASSERT_TRUE(s.reader().ready()) << "the feed at {server}/feed.xml is read";
  const auto& thumbs = s.reader().thumbs();
  ASSERT_EQ(thumbs.size(), 8u) << "eight items";
  for (size_t i = 0; i < thumbs.size(); ++i) {
    const std::string n = std::to_string(i);
    // The expected addresses are built from the running server's base, so a placeholder left in
    // the feed's text would fail here.
    EXPECT_EQ(thumbs[i], s.server->base() + "/thumbs/" + n + ".png") << "thumbnail of item " << i;
    EXPECT_EQ(s.reader().links()[i], s.server->base() + "/promo/" + n + ".html") << "link of item " << i;
    EXPECT_FALSE(s.reader().titles()[i].empty()) << "title of item " << i;
  }
  EXPECT_TRUE(s.reader().has_photo(0)) << "the first thumbnail is fetched at once";
  EXPECT_FALSE(s.reader().has_photo(1)) << "and only that one";
}

TEST(PromotionServer, ServerFaultsLeaveTheReaderUnread) {
  using Kind = platform::Fault::Kind;
  for (const platform::Fault& fault :
       {platform::Fault::status_code(404), platform::Fault::status_code(500), platform::Fault::of(Kind::CutConnection),
        platform::Fault::of(Kind::WrongLength), platform::Fault::of(Kind::RedirectLoop)}) {
    // Each fault gets its own server and reader, so nothing read in one round can carry over into
    // the next.
    Served s(fault);
    EXPECT_FALSE(s.reader().ready()) << "fault kind " << static_cast<int>(fault.kind) << ", status " << fault.status;
    EXPECT_TRUE(s.reader().titles().empty()) << "nothing kept";
  }
}

}  // namespace
}  // namespace velora
