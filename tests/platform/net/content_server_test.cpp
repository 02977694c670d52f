/*
 * Runs the content server on the loopback address and talks to it with blocking curl requests, so
 * that statuses, headers and bodies are seen as a client sees them. The tests cover plain files,
 * ranges, refused paths, the storage API, injected faults, mounted APIs and failures to start. The
 * fetch and post helpers gather a response into a Reply through curl callbacks, and the tests
 * compare it with the files on disk or with known bytes.
 */
#include "platform/net/server/content_server.hpp"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "served_fixture.hpp"

namespace velora::platform {
namespace {
using testing::patterned_bytes;
using testing::read_file;
using testing::ServerFixture;

// A plain blocking GET, to see the server's headers as any client would.
struct Reply {
  long status = 0;
  std::string body;
  std::string content_type;
  // Stays at -1 when no length is known, which is also what curl reports for a response without
  // one.
  curl_off_t length = -1;
  std::string content_range;
};

// Curl may call this many times for one body, so the pieces are appended. Returning a count other
// than the one received would make curl abort the transfer.
size_t collect(char* data, size_t size, size_t n, void* out) {
  static_cast<std::string*>(out)->append(data, size * n);
  return size * n;
}

// Curl hands over one header line per call. The name with its colon is 14 characters and a space
// follows, so the value starts at 15: in "Content-Range: bytes 1000-1999/307200" the carriage
// return is at 37, which leaves 22 characters. The name is matched with its exact capitals.
size_t header_line(char* data, size_t size, size_t n, void* out) {
  std::string line(data, size * n);
  if (line.rfind("Content-Range:", 0) == 0) *static_cast<std::string*>(out) = line.substr(15, line.find('\r') - 15);
  return size * n;
}

// The result of the transfer is not looked at: a request that fails halfway still returns its
// status, its announced length and the part of the body that came, which the cut connection test
// relies on. With no response at all the status stays 0.
Reply fetch(const std::string& url, const char* range = nullptr) {
  Reply r;
  CURL* e = curl_easy_init();
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PATH_AS_IS, 1L);  // send "..", do not tidy it away
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &collect);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &r.body);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &header_line);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &r.content_range);
  if (range) curl_easy_setopt(e, CURLOPT_RANGE, range);
  curl_easy_perform(e);
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &r.status);
  curl_easy_getinfo(e, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &r.length);
  const char* type = nullptr;
  curl_easy_getinfo(e, CURLINFO_CONTENT_TYPE, &type);
  // The text belongs to the curl handle, so it is copied before the cleanup. A response without a
  // type gives null.
  if (type) r.content_type = type;
  curl_easy_cleanup(e);
  return r;
}

TEST(ContentServer, ServesFilesWithTypeAndLength) {
  ServerFixture f;
  struct Case { const char* path; const char* type; };
  for (const Case c : {Case{"/rewards/r0.jpg", "image/jpeg"}, Case{"/thumbs/t.png", "image/png"},
                       Case{"/data.bin", "application/octet-stream"},
                       Case{"/storage/bkt/VeloraBand/ZivoRuvAved/nb1.mp3", "audio/mpeg"},
                       Case{"/probe.html", "text/html; charset=utf-8"}}) {
    const Reply r = fetch(f.url(c.path));
    EXPECT_EQ(r.status, 200) << c.path;
    EXPECT_EQ(r.content_type, c.type) << c.path;
    EXPECT_EQ(r.length, static_cast<curl_off_t>(r.body.size())) << c.path << ": Content-Length is the body's";
  }
  // Comparing 307200 bytes shows that a larger body arrives whole and in order, which matching
  // lengths alone would not.
  EXPECT_EQ(fetch(f.url("/data.bin")).body, patterned_bytes(300 * 1024));
}

TEST(ContentServer, ExpandsTheServerTokenInServedTexts) {
  ServerFixture f;
  EXPECT_EQ(fetch(f.url("/feed.xml")).body, "<rss><link>" + f.server->base() + "/promo/1.html</link></rss>");
  EXPECT_EQ(read_file(f.folder.root() / "feed.xml"), "<rss><link>{server}/promo/1.html</link></rss>")
      << "the file on disk keeps its token";
}

TEST(ContentServer, AnswersRangeRequests) {
  ServerFixture f;
  const Reply r = fetch(f.url("/data.bin"), "1000-1999");
  EXPECT_EQ(r.status, 206);
  // Both ends of a range are included, so 1000-1999 is 1000 bytes: the second half of the first
  // 2000.
  EXPECT_EQ(r.body, patterned_bytes(2000).substr(1000)) << "the bytes of the range, not the start of the file";
  EXPECT_EQ(r.content_range, "bytes 1000-1999/307200");
}

TEST(ContentServer, RefusesEveryPathOutsideItsRoot) {
  ServerFixture f;
  // Besides plain "..", the list has dots, slashes and a backslash in percent form, doubled
  // slashes, a "." segment, an encoded zero byte that hides the real ending, and an escape with no
  // valid hex digits.
  for (const char* path : {"/../velora-served-x/secret.txt", "/rewards/../../secret.txt", "/%2e%2e/secret.txt",
                           "/rewards%2Fr0.jpg", "/rewards%2f..%2fprobe.html", "/rewards/..%5Cprobe.html",
                           "/link.txt", "/linkdir/secret.txt", "/rewards//r0.jpg", "/rewards/./r0.jpg",
                           "/probe.html%00.jpg", "/%zz"}) {
    const Reply r = fetch(f.url(path));
    EXPECT_GE(r.status, 400) << path;
    // The status alone does not settle it, as an error reply could still carry a file's text.
    EXPECT_EQ(r.body.find("never served"), std::string::npos) << path;
    EXPECT_EQ(r.body.find("online"), std::string::npos) << path << " must not reach another file";
  }
  EXPECT_EQ(fetch(f.url("/rewards")).status, 404) << "a folder is not a file";
  EXPECT_EQ(fetch(f.url("/")).status, 404);
}

TEST(ContentServer, StorageApiLinksToTheObjectOnTheSameServer) {
  ServerFixture f;
  // The encoded slashes keep the object name in one segment; the server decodes it to
  // "VeloraBand/Puzzles/pz 3.jpg".
  const std::string object = "/storage/v1/b/bkt/o/VeloraBand%2FPuzzles%2Fpz%203.jpg";
  const Reply meta = fetch(f.url(object));
  ASSERT_EQ(meta.status, 200) << meta.body;
  EXPECT_EQ(meta.content_type, "application/json");
  const auto j = nlohmann::json::parse(meta.body);
  EXPECT_EQ(j.at("name"), "VeloraBand/Puzzles/pz 3.jpg");
  EXPECT_EQ(j.at("bucket"), "bkt");
  const std::string link = j.at("mediaLink");
  // In the media link the slashes are plain again, since it is an ordinary file path, while the
  // space stays encoded.
  EXPECT_EQ(link, f.server->base() + "/storage/bkt/VeloraBand/Puzzles/pz%203.jpg");
  const std::string bytes = read_file(f.folder.root() / "storage/bkt/VeloraBand/Puzzles/pz 3.jpg");
  EXPECT_EQ(fetch(link).body, bytes) << "the link serves the object";
  EXPECT_EQ(fetch(f.url(object + "?alt=media")).body, bytes) << "alt=media serves it too";

  // These cover an absent object, an unknown bucket, ".." in the object name and in the bucket,
  // and addresses that stop short of an object name.
  for (const char* bad : {"/storage/v1/b/bkt/o/VeloraBand%2Fmissing.jpg", "/storage/v1/b/nobucket/o/x.jpg",
                          "/storage/v1/b/bkt/o/..%2F..%2Fprobe.html", "/storage/v1/b/..%2Fbkt/o/x",
                          "/storage/v1/b/bkt/o/", "/storage/v1/b/bkt"}) {
    const Reply r = fetch(f.url(bad));
    EXPECT_GE(r.status, 400) << bad;
    EXPECT_EQ(r.body.find("mediaLink"), std::string::npos) << bad;
  }
}

TEST(ContentServer, InjectedFaultsApplyByPrefixUntilCleared) {
  ServerFixture f;
  f.server->inject("/rewards/", Fault::status_code(503));
  f.server->inject("/storage/v1/", Fault::of(Fault::Kind::GarbageJson));
  EXPECT_EQ(fetch(f.url("/rewards/r0.jpg")).status, 503);
  EXPECT_EQ(fetch(f.url("/probe.html")).status, 200) << "other paths are untouched";
  const Reply garbage = fetch(f.url("/storage/v1/b/bkt/o/VeloraBand%2FZivoRuvAved%2Fnb1.mp3"));
  EXPECT_EQ(garbage.status, 200);
  // With exceptions turned off, the parser returns a discarded value for text that is not JSON
  // instead of throwing.
  EXPECT_TRUE(nlohmann::json::parse(garbage.body, nullptr, false).is_discarded()) << garbage.body;
  f.server->inject("/data.bin", Fault::of(Fault::Kind::CutConnection));
  const Reply cut = fetch(f.url("/data.bin"));
  // The length comes from the header and the body from what was received, so the two differ when
  // the connection is cut.
  EXPECT_EQ(cut.length, 300 * 1024) << "the full length is announced";
  EXPECT_LT(cut.body.size(), 300u * 1024) << "but not all of it arrives";
  f.server->clear_faults();
  EXPECT_EQ(fetch(f.url("/rewards/r0.jpg")).status, 200);
}

// A plain blocking POST of `body`, for the mounted APIs.
Reply post(const std::string& url, const std::string& body) {
  Reply r;
  CURL* e = curl_easy_init();
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_POSTFIELDS, body.c_str());
  // The explicit size sends the body whole even if it holds zero bytes. Curl does not copy the
  // text given as CURLOPT_POSTFIELDS, so body has to live until the transfer is over.
  curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &collect);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &r.body);
  curl_easy_perform(e);
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &r.status);
  curl_easy_cleanup(e);
  return r;
}

TEST(ContentServer, MountedApiGetsItsRequestsAndOversizedBodiesAre413) {
  testing::ServedFolder folder;
  // The handler echoes what it was given, which lets the test read the server's parsing from the
  // body. Its path comes without the prefix: /api/v1/boards/B3/top arrives as /boards/B3/top, with
  // the query split off.
  ApiRoute echo{.prefix = "/api/v1", .handler = [](const ApiRequest& req) {
                  return ApiReply{.status = 201,
                                  .body = req.method + " " + req.path + " n=" + (req.query.count("n") ? req.query.at("n") : "") +
                                          " " + req.body + " " + req.client_address};
                }, .max_body = 16};
  auto started = ContentServer::start({.root = folder.root(), .apis = {echo}});
  ASSERT_TRUE(started.ok()) << started.error();
  const std::string base = (*started)->base();
  const Reply got = fetch(base + "/api/v1/boards/B3/top?n=10");
  EXPECT_EQ(got.status, 201);
  // The two spaces enclose the request body, which a GET does not have.
  EXPECT_EQ(got.body, "GET /boards/B3/top n=10  127.0.0.1");
  const Reply posted = post(base + "/api/v1/scores", "{\"s\":1}");
  EXPECT_EQ(posted.body, "POST /scores n= {\"s\":1} 127.0.0.1");
  // The limit is 16 bytes, so 17 is the smallest size refused; the 7-byte body above passes.
  EXPECT_EQ(post(base + "/api/v1/scores", std::string(17, 'x')).status, 413) << "a body over max_body never reaches the handler";
  EXPECT_EQ(fetch(base + "/probe.html").status, 200) << "files are still served beside the API";
}

TEST(ContentServer, ATakenPortIsAnError) {
  testing::ServedFolder folder;
  auto first = ContentServer::start({.root = folder.root()});
  ASSERT_TRUE(first.ok()) << first.error();
  // The first server is still alive and holding its port here; asking it for the number avoids
  // relying on a fixed one.
  auto second = ContentServer::start({.root = folder.root(), .port = (*first)->port()});
  EXPECT_FALSE(second.ok()) << "two servers cannot share a port";
  EXPECT_FALSE(ContentServer::start({.root = folder.root() / "nope"}).ok()) << "the root must exist";
}

}  // namespace
}  // namespace velora::platform
