/*
 * Tests how storage locations are built, how an object's metadata address is encoded, and how a
 * link request turns the JSON reply into a download link with an optional size. Requests run
 * against a local server with real files, canned replies or injected faults, and make progress
 * while the test drains the HTTP client. The last test carries the listed size on into a file
 * download, where it decides whether the file is kept.
 */
#include "platform/net/cloud_storage.hpp"

#include <gtest/gtest.h>

#include "../../support/raw_http_server.hpp"
#include "support/images.hpp"
#include "support/served_fixture.hpp"

namespace velora::platform {
namespace {
using testing::ServerFixture;
using testing::wait_done;

// Drains the client on the calling thread until the request is done. It gives up after 15000
// rounds of 2 ms, about 30 seconds, and then returns false, so a hanging request fails the test
// instead of blocking it.
bool wait_link(HttpClient& client, const LinkRequest& link) {
  for (int i = 0; i < 15000 && !link.done(); ++i) {
    client.drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return link.done();
}

TEST(CloudStorage, LocationsFromTheRootAndChildren) {
  auto root = StorageLocation::from_root("gs://velora-fan-content");
  ASSERT_TRUE(root.ok()) << root.error();
  EXPECT_EQ(root->bucket(), "velora-fan-content");
  EXPECT_EQ(root->path(), "");
  // child() returns a new location and leaves its parent as it was, so root can be used again
  // below.
  const StorageLocation song = root->child("VeloraBand").child("ZivoRuvAved").child("nb7.mp3");
  EXPECT_EQ(song.path(), "VeloraBand/ZivoRuvAved/nb7.mp3");
  EXPECT_EQ(root->child("..").child("").path(), "") << "no way up or sideways";
  auto nested = StorageLocation::from_root("gs://b/VeloraBand/Puzzles/");
  ASSERT_TRUE(nested.ok());
  // The trailing slash is dropped, so that adding a child later does not double it.
  EXPECT_EQ(nested->path(), "VeloraBand/Puzzles");
  for (const char* bad : {"", "gs://", "http://b/x", "gs:/b", "/b/x"}) {
    EXPECT_FALSE(StorageLocation::from_root(bad).ok()) << bad;
  }
}

TEST(CloudStorage, TheObjectNameIsEncodedWhole) {
  HttpClient client(testing::images());
  CloudStorage storage(client, "http://h/storage/v1");
  auto root = StorageLocation::from_root("gs://bkt");
  // The object name has to fit into one segment of the address, so its slash becomes %2F and its
  // space %20.
  EXPECT_EQ(storage.metadata_address(root->child("VeloraBand").child("pz 3.jpg")),
            "http://h/storage/v1/b/bkt/o/VeloraBand%2Fpz%203.jpg");
}

TEST(CloudStorage, ALinkRequestCompletesWithTheMediaLink) {
  ServerFixture f;
  HttpClient client(testing::images());
  CloudStorage storage(client, f.url("/storage/v1"));
  auto object = StorageLocation::from_root("gs://bkt")->child("VeloraBand").child("Puzzles").child("pz 3.jpg");
  LinkRequest link = storage.download_link(object);
  // The reply can't have been handled yet, as nothing has drained the client since the request was
  // made.
  EXPECT_FALSE(link.done());
  ASSERT_TRUE(wait_link(client, link));
  ASSERT_TRUE(link.ok()) << link.error();
  HttpRequest photo = client.get_image(link.link());
  ASSERT_TRUE(wait_done(client, photo));
  EXPECT_TRUE(photo.ok()) << photo.error();
  EXPECT_EQ(photo.take_image().width(), 32);
}

TEST(CloudStorage, EveryBadReplyIsAFault) {
  ServerFixture f;
  // Canned replies served as plain files stand in for a misbehaving API.
  testing::write_file(f.folder.root() / "fake/b/bkt/o/nolink", R"({"name": "x"})");
  testing::write_file(f.folder.root() / "fake/b/bkt/o/filelink", R"({"mediaLink": "file:///etc/passwd"})");
  testing::write_file(f.folder.root() / "fake/b/bkt/o/array", R"(["mediaLink"])");
  testing::write_file(f.folder.root() / "fake/b/bkt/o/badsize", R"({"mediaLink": "http://h/x", "size": "-5"})");
  auto bucket = *StorageLocation::from_root("gs://bkt");
  struct Case {
    const char* name;
    std::string api;
    std::string object;
    bool garbage;
    const char* error_part;
  };
  const Case cases[] = {
      {"no such object", f.url("/storage/v1"), "VeloraBand/none.jpg", false, "HTTP 404"},
      {"garbage JSON", f.url("/storage/v1"), "VeloraBand/ZivoRuvAved/nb1.mp3", true, "not a JSON object"},
      {"no mediaLink", f.url("/fake"), "nolink", false, "no mediaLink"},
      {"not an object", f.url("/fake"), "array", false, "not a JSON object"},
      {"file mediaLink", f.url("/fake"), "filelink", false, "not a web address"},
      {"size not a byte count", f.url("/fake"), "badsize", false, "not a byte count"},
      {"server down", "http://127.0.0.1:1/storage/v1", "x", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Faults stay in force until cleared, so one case's garbage would otherwise leak into the
    // next.
    f.faults->clear();
    if (c.garbage) f.faults->inject("/storage/v1/", Fault::of(Fault::Kind::GarbageJson));
    HttpClient client(testing::images());
    // The CloudStorage is a temporary that is gone after this statement; the request goes on
    // through the client, which must live until it is done.
    LinkRequest link = CloudStorage(client, c.api).download_link(bucket.child(c.object));
    ASSERT_TRUE(wait_link(client, link));
    EXPECT_EQ(link.state(), HttpState::Faulted);
    // A fault leaves no link behind, even when the reply carried one that was refused.
    EXPECT_EQ(link.link(), "");
    EXPECT_NE(link.error().find(c.error_part), std::string::npos) << link.error();
  }
}

TEST(CloudStorage, TheListingsSizeChecksTheDownload) {
  const std::string body(3000, 'x');
  auto reply = [](const std::string& content) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(content.size()) + "\r\nConnection: close\r\n\r\n" +
           content;
  };
  // A listing that points back at the server has no length (its address is known only once it listens).
  velora::testing_support::RawHttpServer server({
      {"/api/b/bkt/o/right",
       "HTTP/1.1 200 OK\r\n\r\n"
       R"({"mediaLink": "{base}/object", "size": "3000"})"},
      {"/api/b/bkt/o/numeric", reply(R"({"mediaLink": "Http://127.0.0.1:1/elsewhere", "size": 3000})")},
      {"/api/b/bkt/o/wrong",
       "HTTP/1.1 200 OK\r\n\r\n"
       R"({"mediaLink": "{base}/object", "size": "3100"})"},
      {"/object", reply(body)},
  });
  const auto bucket = *StorageLocation::from_root("gs://bkt");
  // The process id keeps test programs running side by side from sharing the file.
  const auto dest = std::filesystem::temp_directory_path() / ("velora-listing-" + std::to_string(::getpid()) + ".bin");
  struct Case {
    const char* object;
    int64_t size;
    bool whole;
  };
  for (const Case c : {Case{"right", 3000, true}, Case{"wrong", 3100, false}}) {
    SCOPED_TRACE(c.object);
    HttpClient client(testing::images());
    LinkRequest link = CloudStorage(client, server.url("/api")).download_link(bucket.child(c.object));
    ASSERT_TRUE(wait_link(client, link));
    ASSERT_TRUE(link.ok()) << link.error();
    // The size is optional; value_or(-1) makes a missing one fail the comparison.
    EXPECT_EQ(link.size().value_or(-1), c.size) << "the listing's size comes with the link";
    HttpRequest file = client.get_file(link.link(), dest, link.size());
    ASSERT_TRUE(wait_done(client, file));
    EXPECT_EQ(file.ok(), c.whole) << file.error();
    // A download of the wrong size must leave no file under the final name.
    EXPECT_EQ(std::filesystem::exists(dest), c.whole);
    // Clears the way for the next round, where a leftover file would be taken for a kept download.
    // Removing a missing file is no error.
    std::filesystem::remove(dest);
  }
  HttpClient client(testing::images());
  // Only the listing is read here; the link it names is never fetched.
  LinkRequest numeric = CloudStorage(client, server.url("/api")).download_link(bucket.child("numeric"));
  ASSERT_TRUE(wait_link(client, numeric));
  ASSERT_TRUE(numeric.ok()) << "a scheme in capitals and a numeric size read too: " << numeric.error();
  EXPECT_EQ(numeric.size().value_or(-1), 3000);
}

}  // namespace
}  // namespace velora::platform
