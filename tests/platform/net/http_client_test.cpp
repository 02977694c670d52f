/*
 * Exercises HttpClient over real connections and checks what each HttpRequest reports once it
 * ends. Most tests start a ServerFixture, whose server hands out files and can be told to
 * misbehave on a given path; tests that need exact reply bytes use a RawHttpServer instead. A
 * request starts when the get, read or post call returns it, and its result arrives only while the
 * client is drained on the calling thread, so tests pass it through wait_done before reading
 * status, text, image or file. Addresses refused up front and requests made offline are the
 * exception: they are done at once.
 */
#include "platform/net/http_client.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <thread>

#include "../../support/leftovers.hpp"
#include "../../support/plain_client.hpp"
#include "../../support/raw_http_server.hpp"
#include "support/images.hpp"
#include "support/served_fixture.hpp"

namespace velora::platform {
namespace {
using testing::patterned_bytes;
using testing::read_file;
using testing::ServerFixture;
using testing::wait_done;

using testing_support::has_temporaries;

TEST(HttpClient, GetsTextWithTheServerTokenExpanded) {
  ServerFixture f;
  HttpClient client(testing::images());
  HttpRequest r = client.get_text(f.url("/probe.html"));
  // Holds however fast the server answers: a reply already received still waits for this thread to
  // drain the client.
  EXPECT_FALSE(r.done()) << "nothing is delivered before a drain";
  ASSERT_TRUE(wait_done(client, r));
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.status(), 200);
  // Built from the running server's own base, so the check fits whatever address the fixture got.
  EXPECT_EQ(r.text(), "<p>online at " + f.server->base() + "/probe.html</p>") << "served texts expand {server}";
  EXPECT_TRUE(r.error().empty());
}

TEST(HttpClient, DecodesJpegAndPngIntoRuntimeImages) {
  ServerFixture f;
  HttpClient client(testing::images());
  struct Case {
    const char* path;
    int w, h;
  };
  // The sizes differ between the files and between width and height, so swapped axes or a mixed-up
  // image would fail.
  for (const Case c : {Case{"/rewards/r0.jpg", 64, 48}, Case{"/thumbs/t.png", 20, 10}}) {
    HttpRequest r = client.get_image(f.url(c.path));
    ASSERT_TRUE(wait_done(client, r)) << c.path;
    ASSERT_TRUE(r.ok()) << c.path << ": " << r.error();
    // Kept in a local because the request gives the image up here; the asset and both sizes are
    // then read from this one object.
    RuntimeImage image = r.take_image();
    ASSERT_TRUE(image) << c.path;
    EXPECT_TRUE(is_runtime_image(image.asset())) << c.path;
    EXPECT_EQ(image.width(), c.w) << c.path;
    EXPECT_EQ(image.height(), c.h) << c.path;
    EXPECT_FALSE(r.take_image()) << "an image is handed over once";
  }
}

TEST(HttpClient, DownloadsToAFileWithProgress) {
  ServerFixture f;
  HttpClient client(testing::images());
  const auto dest = f.folder.outside() / "dl" / "data.bin";
  // The folder is made before the request starts, so the test does not depend on get_file creating
  // it.
  std::filesystem::create_directories(dest.parent_path());
  HttpRequest r = client.get_file(f.url("/data.bin"), dest);
  EXPECT_EQ(r.progress(), 0.f) << "no progress before the first drain";
  ASSERT_TRUE(wait_done(client, r));
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(read_file(dest), patterned_bytes(300 * 1024)) << "the file holds the body, byte for byte";
  EXPECT_FALSE(has_temporaries(dest)) << "the temporary file took its name";
  EXPECT_EQ(r.bytes_received(), 300 * 1024);
  // A missing length becomes -1 and fails the comparison, where reading an empty optional would be
  // undefined.
  EXPECT_EQ(r.total_bytes().value_or(-1), 300 * 1024) << "the announced length is reported";
  EXPECT_EQ(r.progress(), 1.f);
}

TEST(HttpClient, ReadsLocalFilesByPathAndNeverByAnAddressFromOutside) {
  ServerFixture f;
  // A folder name that a raw "file://" + path would break at '#', '?', '%' and ' '.
  const auto odd = f.folder.outside() / "run dir" / "#1 ?%" / "\xc3\x9cn\xc3\xaf";
  std::filesystem::create_directories(odd);
  // The same JPEG that decodes when served, so a failure to read it here can only come from the
  // odd path.
  std::filesystem::copy_file(f.folder.root() / "rewards" / "r0.jpg", odd / "r0.jpg");
  HttpClient client(testing::images());
  client.set_offline(true);  // offline refuses the network, not the disk
  HttpRequest text = client.read_text(f.folder.root() / "feed.xml");
  HttpRequest image = client.read_image(odd / "r0.jpg");
  HttpRequest missing = client.read_text(f.folder.root() / "nothing.txt");
  HttpRequest broken = client.read_image(f.folder.root() / "broken.jpg");
  // wait_done says only that a request has ended, not that it worked, so the two that must fail
  // are waited for in the same way.
  ASSERT_TRUE(wait_done(client, text) && wait_done(client, image) && wait_done(client, missing) &&
              wait_done(client, broken));
  ASSERT_TRUE(text.ok()) << text.error();
  // The {server} token comes back unexpanded, where the served page in the first test had it
  // replaced.
  EXPECT_EQ(text.text(), "<rss><link>{server}/promo/1.html</link></rss>") << "a local file is read as it is";
  ASSERT_TRUE(image.ok()) << image.error();
  EXPECT_EQ(image.take_image().width(), 64);
  EXPECT_FALSE(missing.ok()) << "a missing local file is a fault";
  EXPECT_FALSE(missing.undecodable()) << "but says nothing about a picture";
  EXPECT_FALSE(broken.ok());
  EXPECT_TRUE(broken.undecodable()) << "a file read whole that is not a picture";
  // Back online, so the refusals below come from the address check and not from the offline
  // switch.
  client.set_offline(false);
  // The upper-case spelling would slip past a check that compares the scheme letter by letter.
  for (const std::string& outside : {"file://" + (f.folder.outside() / "secret.txt").string(),
                                     "FILE://" + (f.folder.outside() / "secret.txt").string()}) {
    HttpRequest r = client.get_text(outside);
    EXPECT_TRUE(r.done()) << "refused at once: " << outside;
    EXPECT_NE(r.error().find("not an http or https address"), std::string::npos) << r.error();
  }
  EXPECT_EQ(f.server->requests(), 0u) << "local files never touch the network";
}

TEST(HttpClient, FollowsRedirectsOnlyToWebAddresses) {
  ServerFixture f;
  HttpClient client(testing::images());
  // Faults are keyed by path and must be in place before the requests start, or the server could
  // answer without them.
  f.faults->inject("/moved", Fault::redirect(f.url("/probe.html")));
  f.faults->inject("/to-file", Fault::redirect("file://" + (f.folder.outside() / "secret.txt").string()));
  HttpRequest moved = client.get_text(f.url("/moved"));
  HttpRequest to_file = client.get_text(f.url("/to-file"));
  ASSERT_TRUE(wait_done(client, moved) && wait_done(client, to_file));
  EXPECT_TRUE(moved.ok()) << moved.error();
  // The word comes from the body of /probe.html, so finding it shows that the target was fetched
  // and not just the redirect reply.
  EXPECT_NE(moved.text().find("online"), std::string::npos) << "a redirect to http is followed";
  EXPECT_FALSE(to_file.ok()) << "a redirect to file: is refused";
  EXPECT_EQ(to_file.text(), "") << "nothing of the local file leaks";
}

// Every way a download can go wrong ends in a fault with no file at the
// final name and no temporary file left behind.
TEST(HttpClient, EveryFaultEndsFaultedAndLeavesNoFile) {
  ServerFixture f;
  // A port that was free a moment ago: nothing listens there now.
  std::string dead_base;
  {
    testing::ServedFolder scratch;
    // Declared after scratch and so destroyed before it: the folder outlives the server that reads
    // it, and only the address leaves this block.
    auto dead = ContentServer::start({.root = scratch.root()});
    ASSERT_TRUE(dead.ok());
    dead_base = (*dead)->base();
  }
  struct Case {
    const char* name;
    std::string url;
    std::optional<Fault> fault;  // injected on the url's path
    HttpLimits limits;
    const char* error_part;  // expected within error()
    // What the request still reports after the fault: 200 where the headers arrived and the body
    // then failed, 0 where no HTTP reply came at all.
    long status;
  };
  HttpLimits small_cap;
  small_cap.max_bytes = 1000;
  HttpLimits impatient;
  // Far above the 2000 given to slow_body, so that case ends by the speed limit and not by
  // finishing the download.
  impatient.low_speed_bytes = 100000;
  impatient.low_speed_time = 1;
  // Most cases ask for /data.bin, which downloads without trouble when nothing is injected, so the
  // fault or the limit in the row is what makes it fail.
  const Case cases[] = {
      {"server down", dead_base + "/data.bin", {}, {}, "", 0},
      {"404", f.url("/missing.bin"), {}, {}, "HTTP 404", 404},
      {"500", f.url("/data.bin"), Fault::status_code(500), {}, "HTTP 500", 500},
      {"symlink refused", f.url("/link.txt"), {}, {}, "HTTP 403", 403},
      {"cut halfway", f.url("/data.bin"), Fault::of(Fault::Kind::CutConnection), {}, "", 200},
      {"wrong length", f.url("/data.bin"), Fault::of(Fault::Kind::WrongLength), {}, "", 200},
      {"slow past the limit", f.url("/data.bin"), Fault::slow_body(2000), impatient, "", 200},
      {"larger than the cap", f.url("/data.bin"), {}, small_cap, "larger than the limit", 200},
      {"redirect loop", f.url("/data.bin"), Fault::of(Fault::Kind::RedirectLoop), {}, "", 302},
      {"ftp scheme", "ftp://127.0.0.1/data.bin", {}, {}, "not an http", 0},
      {"javascript", "javascript:alert(1)", {}, {}, "not an http", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is shared by all cases. Without this, the slow body injected on /data.bin would
    // still be active in the next case, which injects nothing and must fail by its size cap alone.
    f.faults->clear();
    if (c.fault) f.faults->inject(c.url.substr(c.url.find('/', 8)), *c.fault);
    // Limits are given to the constructor, so each case needs a client of its own.
    HttpClient client(testing::images(), c.limits);
    const auto dest = f.folder.outside() / "dl" / "file.bin";
    std::filesystem::create_directories(dest.parent_path());
    HttpRequest r = client.get_file(c.url, dest);
    ASSERT_TRUE(wait_done(client, r)) << "every fault ends";
    EXPECT_EQ(r.state(), HttpState::Faulted) << r.error();
    EXPECT_FALSE(r.error().empty()) << "a fault says why";
    EXPECT_NE(r.error().find(c.error_part), std::string::npos) << r.error();
    EXPECT_EQ(r.status(), c.status) << r.error();
    EXPECT_FALSE(std::filesystem::exists(dest)) << "no partial file takes the final name";
    EXPECT_FALSE(has_temporaries(dest)) << "the temporary file is removed";
  }
}

// Three things can measure a body: a Content-Length, a proper last chunk, and the size passed to
// get_file. With none of them the download is a fault even if every byte came, and where two are
// present they must agree.
TEST(HttpClient, AFileIsWholeOnlyWhenItsLengthIsKnownAndMatches) {
  const std::string body = patterned_bytes(2000);
  const std::string half = body.substr(0, 1000);
  // Left without the blank line that ends the headers, so each reply can add its own; the
  // unmeasured ones add only that blank line, and the closing connection is then the sole end
  // mark.
  const std::string ok_head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
  // Frames one chunk as its length in hex, a line break, the bytes and another line break: 1000
  // bytes start with 3e8.
  auto chunk = [](const std::string& bytes) {
    char size[16];
    std::snprintf(size, sizeof size, "%zx", bytes.size());
    return std::string(size) + "\r\n" + bytes + "\r\n";
  };
  const std::string chunked = ok_head + "Transfer-Encoding: chunked\r\n\r\n";
  // In the cut chunked reply the second chunk is stopped after 400 bytes. Five of them are its
  // size line, so 395 of its 1000 body bytes are sent and neither the rest nor the last chunk
  // follows.
  velora::testing_support::RawHttpServer server({
      {"/unmeasured-cut", ok_head + "\r\n" + half},
      {"/unmeasured-whole", ok_head + "\r\n" + body},
      {"/announced", ok_head + "Content-Length: 2000\r\n\r\n" + body},
      {"/announced-cut", ok_head + "Content-Length: 2000\r\n\r\n" + half},
      {"/chunked", chunked + chunk(half) + chunk(body.substr(1000)) + "0\r\n\r\n"},
      {"/chunked-cut", chunked + chunk(half) + chunk(body.substr(1000)).substr(0, 400)},
  });
  ASSERT_FALSE(server.base().empty());
  struct Case {
    const char* path;
    std::optional<int64_t> expected;  // the listing's size
    bool whole;
  };
  const Case cases[] = {
      {"/unmeasured-cut", {}, false},     // nothing says how long: it may be cut
      {"/unmeasured-cut", 2000, false},   // the listing says how long, and it is not
      {"/unmeasured-whole", 2000, true},  // the listing's size measures it
      {"/unmeasured-whole", {}, false},   // even a whole body cannot be told from a cut one
      {"/announced", {}, true},          {"/announced", 2000, true},
      {"/announced", 2100, false},                                     // the listing and the reply disagree
      {"/announced-cut", {}, false},     {"/chunked", {}, true},       // a proper last chunk ends it
      {"/chunked", 1999, false},         {"/chunked-cut", {}, false},  // cut in the middle of a chunk
  };
  // The process id keeps two test runs at once out of each other's folder.
  const auto dest = std::filesystem::temp_directory_path() / ("velora-whole-" + std::to_string(::getpid())) / "f.bin";
  std::filesystem::create_directories(dest.parent_path());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " expecting " + (c.expected ? std::to_string(*c.expected) : "nothing"));
    HttpClient client(testing::images());
    HttpRequest r = client.get_file(server.url(c.path), dest, c.expected);
    ASSERT_TRUE(wait_done(client, r));
    EXPECT_EQ(r.ok(), c.whole) << r.error();
    EXPECT_EQ(std::filesystem::exists(dest), c.whole) << "only a whole file takes the final name";
    if (c.whole) {
      EXPECT_EQ(read_file(dest), body);
    } else {
      EXPECT_FALSE(r.error().empty()) << "a fault says why";
    }
    EXPECT_FALSE(has_temporaries(dest)) << "the temporary file never stays";
    // All cases write to the same name. The file of a whole download must go before the next case,
    // or a fault expected to leave no file would find the old one.
    std::filesystem::remove(dest);
  }
  std::filesystem::remove_all(dest.parent_path());
}

// The fault comes after the transfer, so the status stays 200: a caller cannot judge an image
// request by its status and has to ask ok() or state().
TEST(HttpClient, AnImageThatDoesNotDecodeIsAFault) {
  ServerFixture f;
  HttpClient client(testing::images());
  HttpRequest r = client.get_image(f.url("/broken.jpg"));
  ASSERT_TRUE(wait_done(client, r));
  EXPECT_EQ(r.state(), HttpState::Faulted);
  EXPECT_EQ(r.status(), 200) << "the transfer itself worked";
  EXPECT_NE(r.error().find("does not decode"), std::string::npos) << r.error();
  EXPECT_FALSE(r.take_image());
}

// A reply is parsed where it arrives, off the frame, and dropped: the frame
// holds the reader's value only. A reply beyond its kind's cap stops there.
TEST(HttpClient, TextRepliesAreReadOnTheWorkerAndCappedByTheirKind) {
  ServerFixture f;
  HttpClient client(testing::images());
  // Taken on the thread that drains the client, to be compared with the one the reader runs on.
  const std::thread::id frame_thread = std::this_thread::get_id();
  // Holds copies and not the view: the body is dropped once read, so a kept string_view would
  // dangle.
  struct Read {
    size_t length;
    bool on_the_frame;
  };
  // The reader runs on another thread and captures by reference, so whatever it uses must live
  // until the request is done.
  HttpRequest feed = client.get_text(f.url("/feed.xml"),
                                     {.max_bytes = 4096, .read = [&](std::string_view body) {
                                        return std::any(Read{body.size(), std::this_thread::get_id() == frame_thread});
                                      }});
  // The file is 307200 bytes and the cap 65536, so the transfer has to stop before the reader gets
  // a body.
  HttpRequest large = client.get_text(f.url("/data.bin"), {.max_bytes = 64 * 1024, .read = [](std::string_view) {
                                                             ADD_FAILURE() << "a reply beyond its cap is never read";
                                                             return std::any();
                                                           }});
  ASSERT_TRUE(wait_done(client, feed));
  ASSERT_TRUE(wait_done(client, large));
  ASSERT_TRUE(feed.ok()) << feed.error();
  // The type asked for must be exactly the one the reader put in the std::any; a mismatch gives
  // null, not a conversion.
  const Read* read = feed.reply<Read>();
  ASSERT_NE(read, nullptr) << "the reader's value is handed over";
  EXPECT_GT(read->length, 0u);
  EXPECT_FALSE(read->on_the_frame) << "the reader ran on the network's worker";
  EXPECT_EQ(feed.text(), "") << "the body itself is not kept once read";
  EXPECT_EQ(feed.reply<int>(), nullptr) << "a value of another type is none";
  EXPECT_FALSE(large.ok());
  EXPECT_NE(large.error().find("larger than the limit of 65536 bytes"), std::string::npos) << large.error();
  EXPECT_LE(large.bytes_received(), 64 * 1024) << "no more than the cap was taken in";
}

// Hundreds of connections from the same machine that never finish a request
// keep a small server making way for newcomers while the game fetches: its
// connections, kept alive or fresh, are pushed out now and then before a
// byte of the reply, and each of its GETs still succeeds, sent again once.
TEST(HttpClient, EveryGetSucceedsWhileALocalFloodPushesItsConnectionsOut) {
  // The limit per address equals the whole limit, since the flood and the client share one address
  // and must compete for the same sixteen places.
  ServerFixture f({.limits = {.max_connections = 16, .max_connections_per_address = 16}});
  std::atomic<bool> flooding{true};
  std::thread flood([&] {
    std::deque<std::unique_ptr<testing::RawClient>> held;
    while (flooding) {
      held.push_back(std::make_unique<testing::RawClient>(f.server->port()));
      // The blank line that ends the headers is missing, so the server goes on waiting for the
      // rest of the request.
      held.back()->send("GET /probe.html HTTP/1.1\r\nHost: flood\r\n");
      // Bounds the open sockets of the flood: the 801st connection makes the oldest one close.
      if (held.size() > 800) held.pop_front();
      // Thousands a second, not as fast as a core can open them: unpaced, a
      // loaded machine's server thread could be starved until sixteen newer
      // connections had pushed out a request it had not read yet, whatever
      // the client does.
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  });
  // One client serves all the fetches in turn, so a connection kept from one fetch may be gone by
  // the next.
  HttpClient client(testing::images());
  int succeeded = 0;
  constexpr int kFetches = 100;
  for (int i = 0; i < kFetches; ++i) {
    HttpRequest r = client.get_text(f.url("/probe.html"));
    ASSERT_TRUE(wait_done(client, r));
    // A failed fetch is recorded and the loop goes on, so the log names every fetch that failed.
    if (r.ok()) ++succeeded;
    else ADD_FAILURE() << "fetch " << i << ": " << r.error();
  }
  // Must come before the join, or the flood thread would never leave its loop.
  flooding = false;
  flood.join();
  EXPECT_EQ(succeeded, kFetches) << "every fetch of the game got its reply";
}

// A connection closed before a byte of the reply says nothing of the request:
// a GET goes again once on a fresh connection, a POST is never sent twice.
TEST(HttpClient, AGetLeftWithoutAReplyIsSentAgainOnceAndAPostNever) {
  const std::string ok = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
  // The second list says how many requests on a path are dropped without a reply before the answer
  // is sent. One drop lets a single resend succeed; 99 outlasts it.
  testing_support::RawHttpServer once({{"/get", ok}, {"/post", ok}}, {{"/get", 1}, {"/post", 1}});
  testing_support::RawHttpServer always({{"/get", ok}}, {{"/get", 99}});
  HttpClient client(testing::images());
  HttpRequest get = client.get_text(once.url("/get"));
  ASSERT_TRUE(wait_done(client, get));
  EXPECT_TRUE(get.ok()) << get.error();
  EXPECT_EQ(get.text(), "ok");
  HttpRequest post = client.post_text(once.url("/post"), "{}");
  ASSERT_TRUE(wait_done(client, post));
  // A second try on /post would have been answered, so this fault shows that none was made.
  EXPECT_FALSE(post.ok()) << "a POST left without a reply is a fault";
  EXPECT_EQ(once.requests(), 3) << "the GET twice, the POST once";
  HttpRequest never = client.get_text(always.url("/get"));
  ASSERT_TRUE(wait_done(client, never));
  EXPECT_FALSE(never.ok()) << "once, not for ever";
  EXPECT_EQ(always.requests(), 2);
}

TEST(HttpClient, OfflineFaultsEveryRequestAtOnce) {
  ServerFixture f;
  HttpClient client(testing::images());
  client.set_offline(true);
  HttpRequest text = client.get_text(f.url("/probe.html"));
  HttpRequest file = client.get_file(f.url("/data.bin"), f.folder.outside() / "never.bin");
  // Without a content server, an address of ours keeps its token: offline is still what is said.
  HttpRequest unexpanded = client.get_text("{server}/feed.xml");
  // Held by pointer, because an initializer list would copy the requests themselves.
  for (const HttpRequest* r : {&text, &file, &unexpanded}) {
    EXPECT_TRUE(r->done()) << "faulted before any drain";
    EXPECT_EQ(r->state(), HttpState::Faulted);
    EXPECT_NE(r->error().find("offline"), std::string::npos) << r->error();
  }
  // A request refused offline is never queued, so there is nothing left to drain.
  EXPECT_EQ(client.pending(), 0u);
  EXPECT_EQ(f.server->requests(), 0u) << "offline sends nothing";
}

TEST(HttpClient, CancelStopsADownloadAndLeavesNoFile) {
  ServerFixture f;
  HttpClient client(testing::images());
  // Slows the 307200 bytes enough for the cancel to land in the middle of the body.
  f.faults->inject("/data.bin", Fault::slow_body(20000));
  const auto dest = f.folder.outside() / "cancelled.bin";
  HttpRequest r = client.get_file(f.url("/data.bin"), dest);
  // Drains by hand because wait_done would run to the end of the download. The loop stops at the
  // first bytes reported, or gives up after about 10 seconds of sleeping.
  for (int i = 0; i < 5000 && r.bytes_received() == 0; ++i) {
    client.drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_GT(r.bytes_received(), 0) << "the download had started";
  EXPECT_GT(r.progress(), 0.f);
  EXPECT_LT(r.progress(), 1.f);
  r.cancel();
  EXPECT_TRUE(r.done()) << "a cancel takes effect at once";
  EXPECT_EQ(r.error(), "cancelled");
  // The cancel settles the request at once, but the worker may still hold the transfer. The file
  // checks below mean something only after pending() has reached zero.
  for (int i = 0; i < 5000 && client.pending() > 0; ++i) {
    client.drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(client.pending(), 0u) << "the worker let the transfer go";
  EXPECT_EQ(r.error(), "cancelled") << "a late delivery does not overwrite the cancel";
  EXPECT_FALSE(std::filesystem::exists(dest));
  EXPECT_FALSE(has_temporaries(dest));
}

}  // namespace
}  // namespace velora::platform
