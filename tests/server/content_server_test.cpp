/*
 * Runs a real ContentServer on a sample folder and talks to it over HTTP, mostly through the
 * curl-based fetch and, where the exact bytes of a request matter, over a plain socket. The file
 * tests use ServerFixture, which brings folder, server and fault injection together; tests that
 * mount an API or need special options start their own server on a ServedFolder. Each test has its
 * own folder and server, so changed files and injected faults stay inside it. Tables for ranges
 * and conditional requests run on two files, because a small file answered from memory and a large
 * one streamed from disk must behave alike.
 */
#include "server/content_server.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "support/log_capture.hpp"
#include "support/plain_client.hpp"
#include "support/served_fixture.hpp"

namespace velora::platform {
namespace {
using testing::Ask;
using testing::fetch;
using testing::patterned_bytes;
using testing::read_file;
using testing::Reply;
using testing::ServerFixture;

TEST(ContentServer, ServesFilesWithTypeAndLength) {
  ServerFixture f;
  struct Case {
    const char* path;
    const char* type;
  };
  for (const Case c : {Case{"/rewards/r0.jpg", "image/jpeg"}, Case{"/thumbs/t.png", "image/png"},
                       Case{"/data.bin", "application/octet-stream"},
                       Case{"/storage/bkt/VeloraBand/ZivoRuvAved/nb1.mp3", "audio/mpeg"},
                       Case{"/probe.html", "text/html; charset=utf-8"}}) {
    const Reply r = fetch(f.url(c.path));
    EXPECT_EQ(r.status, 200) << c.path;
    EXPECT_EQ(r.content_type, c.type) << c.path;
    // The announced length is compared with the bytes that arrived, so a body cut short or a wrong
    // header both fail.
    EXPECT_EQ(r.length, static_cast<curl_off_t>(r.body.size())) << c.path << ": Content-Length is the body's";
  }
  EXPECT_EQ(fetch(f.url("/data.bin")).body, patterned_bytes(300 * 1024));
}

TEST(ContentServer, ExpandsTheServerTokenInServedTexts) {
  ServerFixture f;
  // The token becomes the address of the running server, so links in a served text lead back to
  // it. The expected text is built from base() rather than from a fixed port.
  EXPECT_EQ(fetch(f.url("/feed.xml")).body, "<rss><link>" + f.server->base() + "/promo/1.html</link></rss>");
  EXPECT_EQ(read_file(f.folder.root() / "feed.xml"), "<rss><link>{server}/promo/1.html</link></rss>")
      << "the file on disk keeps its token";
}

TEST(ContentServer, AnswersRangeRequests) {
  ServerFixture f;
  const Reply r = fetch(f.url("/data.bin"), "1000-1999");
  EXPECT_EQ(r.status, 206);
  // Both ends of a range are inclusive, so 1000-1999 is 1000 bytes. The expectation takes the
  // first 2000 pattern bytes and drops the first 1000, which relies on the pattern starting the
  // same way for any length.
  EXPECT_EQ(r.body, patterned_bytes(2000).substr(1000)) << "the bytes of the range, not the start of the file";
  EXPECT_EQ(r.content_range, "bytes 1000-1999/307200");
}

// One range as it arrived in a multipart reply. The defaulted comparison lets a whole list be
// checked at once, order included.
struct Part {
  std::string content_range;
  std::string bytes;
  bool operator==(const Part&) const = default;
};

// The parts of a multipart/byteranges body; a malformed body gives none.
std::vector<Part> parts_of(const std::string& body, const std::string& content_type) {
  const std::string key = "boundary=";
  const size_t at = content_type.find(key);
  if (at == std::string::npos) return {};
  // The line break before the dashes belongs to the delimiter, so a part's bytes end exactly where
  // the next delimiter starts and need no trimming. The boundary is read up to the end of the
  // header, so it must be the last parameter and unquoted.
  const std::string delimiter = "\r\n--" + content_type.substr(at + key.size());
  std::vector<Part> parts;
  size_t pos = body.find(delimiter);
  // With the line break counted in, a well-formed body starts with the delimiter itself; any text
  // ahead of it is malformed here.
  if (pos != 0) return {};
  while (true) {
    pos += delimiter.size();
    // The closing delimiter ends in two dashes and must be the very end of the body. This is the
    // only way out that returns parts; trailing bytes lead to the empty result below.
    if (body.compare(pos, 4, "--\r\n") == 0 && pos + 4 == body.size()) return parts;
    const size_t head_end = body.find("\r\n\r\n", pos);
    // A missing blank line gives npos as the start of this search, which then finds nothing as
    // well, so both can be checked together afterwards.
    const size_t next = body.find(delimiter, head_end);
    if (head_end == std::string::npos || next == std::string::npos) return {};
    const std::string head = body.substr(pos, head_end - pos);
    const size_t range = head.find("Content-Range: ");
    if (range == std::string::npos) return {};
    // 15 is the length of "Content-Range: ". When that header is the last one, no line break
    // follows it in head; the count then becomes huge and substr stops at the end of head.
    parts.push_back({head.substr(range + 15, head.find("\r\n", range) - range - 15),
                     body.substr(head_end + 4, next - head_end - 4)});
    // The next round starts on the delimiter that ended this part and steps over it at the top of
    // the loop.
    pos = next;
  }
}

TEST(ContentServer, RangeTableOnACachedAndAStreamedFile) {
  ServerFixture f;
  struct File {
    const char* path;
    uint64_t size;
  };
  // 5,000 bytes come from memory; 300 KiB are streamed from disk.
  for (const File file : {File{"/storage/bkt/VeloraBand/ZivoRuvAved/nb1.mp3", 5000}, File{"/data.bin", 300 * 1024}}) {
    const uint64_t n = file.size;
    const std::string bytes = patterned_bytes(n);
    // Both ends are inclusive, as in the header, so a span holds last - first + 1 bytes.
    struct Span {
      uint64_t first, last;
    };
    struct Case {
      std::string name, range;
      long status;
      // The ranges expected in the reply, after merging and sorting. A 200 lists the whole file as
      // one span; a 416 lists none.
      std::vector<Span> spans;
    };
    // These 2601 ranges would all merge into one whole file, yet the table expects 416: the limit
    // applies to the ranges asked for, not to what is left after merging.
    std::string many = "bytes=0-";
    for (int i = 0; i < 2600; ++i) many += ",0-";
    // Single bytes at 0, 10, 20 up to 160. The gaps keep them from merging, so this row and the
    // next differ only in being just above and just at the limit of sixteen.
    std::string seventeen = "bytes=0-0";
    for (int i = 1; i < 17; ++i) seventeen += "," + std::to_string(i * 10) + "-" + std::to_string(i * 10);
    std::string sixteen = "bytes=0-0";
    std::vector<Span> sixteen_spans = {{0, 0}};
    for (int i = 1; i < 16; ++i) {
      sixteen += "," + std::to_string(i * 10) + "-" + std::to_string(i * 10);
      sixteen_spans.push_back({static_cast<uint64_t>(i * 10), static_cast<uint64_t>(i * 10)});
    }
    // Two kinds of bad range are kept apart. One that cannot be understood, such as "bytes=abc" or
    // a reversed one, is ignored and gives the whole file with 200. One that is well formed but
    // selects nothing gives 416: with n = 5000, "bytes=5000-" starts one past the last byte, 4999.
    // In a mixed list the unsatisfiable ranges are dropped and the rest are served.
    const std::vector<Case> cases = {
        {"one", "bytes=100-199", 206, {{100, 199}}},
        {"open end", "bytes=" + std::to_string(n - 10) + "-", 206, {{n - 10, n - 1}}},
        {"suffix", "bytes=-100", 206, {{n - 100, n - 1}}},
        {"suffix longer than the file", "bytes=-99999999", 206, {{0, n - 1}}},
        {"last past the end is clamped", "bytes=10-99999999", 206, {{10, n - 1}}},
        {"two", "bytes=0-0,-1", 206, {{0, 0}, {n - 1, n - 1}}},
        {"overlapping are merged", "bytes=0-99,50-149", 206, {{0, 149}}},
        {"the whole file twice is sent once", "bytes=0-,0-", 206, {{0, n - 1}}},
        {"touching are merged", "bytes=0-9,10-19", 206, {{0, 19}}},
        {"unordered come in file order", "bytes=200-299, 0-99", 206, {{0, 99}, {200, 299}}},
        {"unsatisfiable ones are left out", "bytes=0-9," + std::to_string(n) + "-", 206, {{0, 9}}},
        {"one inside another is sent once", "bytes=0-99,20-29", 206, {{0, 99}}},
        {"one inside another, the inner first", "bytes=20-29,0-99", 206, {{0, 99}}},
        {"exactly sixteen are sent", sixteen, 206, sixteen_spans},
        {"seventeen are too many", seventeen, 416, {}},
        {"thousands of ranges", many, 416, {}},
        {"past the end", "bytes=" + std::to_string(n) + "-", 416, {}},
        {"empty suffix", "bytes=-0", 416, {}},
        {"malformed is ignored", "bytes=abc", 200, {{0, n - 1}}},
        {"reversed is ignored", "bytes=5-2", 200, {{0, n - 1}}},
        {"another unit is ignored", "lines=1-2", 200, {{0, n - 1}}},
    };
    for (const Case& c : cases) {
      const std::string what = std::string(file.path) + ", " + c.name;
      const Reply r = fetch(f.url(file.path), Ask{.headers = {"Range: " + c.range}});
      // Has to stop the test on a mismatch, because the checks below read the body by the expected
      // status.
      ASSERT_EQ(r.status, c.status) << what;
      EXPECT_EQ(r.length, static_cast<curl_off_t>(r.body.size())) << what;
      if (c.status == 416) {
        EXPECT_EQ(r.content_range, "bytes */" + std::to_string(n)) << what;
        continue;
      }
      // A single span is sent as a plain body even when several ranges were asked for:
      // "bytes=0-99,50-149" merges to 0-149 and comes back without multipart framing.
      if (c.status == 200 || c.spans.size() == 1) {
        const Span s = c.spans.front();
        EXPECT_EQ(r.body, bytes.substr(s.first, s.last - s.first + 1)) << what;
        if (c.status == 206) {
          EXPECT_EQ(r.content_range,
                    "bytes " + std::to_string(s.first) + "-" + std::to_string(s.last) + "/" + std::to_string(n))
              << what;
        }
        continue;
      }
      std::vector<Part> expected;
      uint64_t carried = 0;
      for (const Span s : c.spans) {
        expected.push_back({"bytes " + std::to_string(s.first) + "-" + std::to_string(s.last) + "/" + std::to_string(n),
                            bytes.substr(s.first, s.last - s.first + 1)});
        carried += s.last - s.first + 1;
      }
      EXPECT_EQ(parts_of(r.body, r.content_type), expected) << what << "\n" << r.content_type;
      // Bounds the overhead at 200 bytes a part. The sixteen single bytes may therefore take at
      // most 16 + 3200 = 3216 bytes, and a reply that repeated file data would exceed its bound.
      EXPECT_LE(r.body.size(), carried + 200 * c.spans.size()) << what << ": framing only beside the bytes";
    }
  }
}

TEST(ContentServer, ConditionalRequestsAndHeadOnACachedAndAStreamedFile) {
  ServerFixture f;
  for (const char* path : {"/storage/bkt/VeloraBand/ZivoRuvAved/nb1.mp3", "/data.bin"}) {
    const Reply first = fetch(f.url(path));
    ASSERT_EQ(first.status, 200) << path;
    // The validators come from the server's own first answer, so the cases below hold for whatever
    // tag format and file time it uses.
    const std::string etag = first.header("etag");
    const std::string modified = first.header("last-modified");
    struct Case {
      std::string header;
      long status;
    };
    // If-None-Match matches any tag in its list, a weak form of the tag, or a star. A date that
    // cannot be parsed is ignored, hence 200. In the last case the date alone would give 304, but
    // a tag that does not match takes precedence over it.
    for (const Case& c :
         {Case{"If-None-Match: " + etag, 304}, Case{"If-None-Match: \"other\", " + etag, 304},
          Case{"If-None-Match: W/" + etag, 304}, Case{"If-None-Match: *", 304}, Case{"If-None-Match: \"other\"", 200},
          Case{"If-Modified-Since: " + modified, 304}, Case{"If-Modified-Since: Sat, 01 Jan 2000 00:00:00 GMT", 200},
          Case{"If-Modified-Since: yesterday", 200},
          Case{"If-None-Match: \"other\"\r\nIf-Modified-Since: " + modified, 200}}) {
      // curl sends one header a string: split the last case in two.
      std::vector<std::string> headers;
      size_t start = 0;
      // Each round takes the text up to a line break and moves start past its two characters. What
      // remains goes in after the loop, so a case without a line break gives exactly one header.
      for (size_t cr; (cr = c.header.find("\r\n", start)) != std::string::npos; start = cr + 2) {
        headers.push_back(c.header.substr(start, cr - start));
      }
      headers.push_back(c.header.substr(start));
      const Reply r = fetch(f.url(path), Ask{.headers = headers});
      EXPECT_EQ(r.status, c.status) << path << ": " << c.header;
      EXPECT_EQ(r.body, c.status == 304 ? "" : first.body) << path << ": " << c.header;
      // The tag is expected on a 304 too, so a client can tell which version it was told to keep.
      EXPECT_EQ(r.header("etag"), etag) << path << ": " << c.header;
    }
    const Reply range = fetch(f.url(path), Ask{.headers = {"Range: bytes=0-9", "If-Range: " + etag}});
    EXPECT_EQ(range.status, 206) << path << ": If-Range naming this version";
    // A client resuming a download of an older version must get the whole new file; a 206 here
    // would let it join bytes of two versions.
    const Reply stale = fetch(f.url(path), Ask{.headers = {"Range: bytes=0-9", "If-Range: \"old\""}});
    EXPECT_EQ(stale.status, 200) << path << ": If-Range naming another version";
    EXPECT_EQ(stale.body, first.body) << path;

    const Reply head = fetch(f.url(path), Ask{.head = true});
    EXPECT_EQ(head.status, 200) << path;
    EXPECT_EQ(head.body, "") << path;
    EXPECT_EQ(head.length, static_cast<curl_off_t>(first.body.size())) << path << ": HEAD gives the GET's length";
    EXPECT_EQ(head.header("etag"), etag) << path;
  }
}

TEST(ContentServer, AChangedFileIsServedAnewAndItsOldTagNoLongerMatches) {
  ServerFixture f;
  const auto file = f.folder.root() / "storage/bkt/VeloraBand/ZivoRuvAved/nb1.mp3";
  const std::string path = "/storage/bkt/VeloraBand/ZivoRuvAved/nb1.mp3";
  const Reply before = fetch(f.url(path));
  // Fetching twice makes sure the old bytes are in memory before the file changes; otherwise the
  // test could pass without the cache ever being used.
  ASSERT_EQ(fetch(f.url(path)).body, before.body) << "the second answer comes from memory";
  testing::write_file(file, "a new song of another length");
  // The time is pushed five seconds ahead so that it differs from the old one even when the clock
  // or the file system is too coarse to tell the two writes apart.
  std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
  // Sends the old tag along: if the server still matched it, the answer would be a 304 and the
  // client would keep the old song.
  const Reply after = fetch(f.url(path), Ask{.headers = {"If-None-Match: " + before.header("etag")}});
  EXPECT_EQ(after.status, 200);
  EXPECT_EQ(after.body, "a new song of another length") << "never the cached bytes of the old file";
  EXPECT_NE(after.header("etag"), before.header("etag"));
}

TEST(ContentServer, RefusesEveryPathOutsideItsRoot) {
  ServerFixture f;
  // Besides climbing out with dots, plain or encoded, the rows cover encoded separators, symbolic
  // links, empty and single-dot segments, an encoded zero byte and a broken escape. Some, like
  // "/rewards%2Fr0.jpg", would name a real file once decoded and are refused all the same: a file
  // has one spelling only.
  for (const char* path :
       {"/../velora-served-x/secret.txt", "/rewards/../../secret.txt", "/%2e%2e/secret.txt", "/rewards%2Fr0.jpg",
        "/rewards%2f..%2fprobe.html", "/rewards/..%5Cprobe.html", "/link.txt", "/linkdir/secret.txt",
        "/rewards//r0.jpg", "/rewards/./r0.jpg", "/probe.html%00.jpg", "/%zz"}) {
    const Reply r = fetch(f.url(path));
    EXPECT_GE(r.status, 400) << path;
    EXPECT_EQ(r.body.find("never served"), std::string::npos) << path;
    // "online" is part of the text of probe.html, so this catches a path that stays inside the
    // root but reaches a file through a disguised spelling.
    EXPECT_EQ(r.body.find("online"), std::string::npos) << path << " must not reach another file";
  }
  EXPECT_EQ(fetch(f.url("/rewards")).status, 404) << "a folder is not a file";
  EXPECT_EQ(fetch(f.url("/")).status, 404);
}

TEST(ContentServer, StorageApiLinksToTheObjectOnTheSameServer) {
  ServerFixture f;
  // The object's name is one path segment here, so its slashes are written %2F. The reply gives
  // the name decoded, while the link spells the slashes out and keeps only the space encoded.
  const std::string object = "/storage/v1/b/bkt/o/VeloraBand%2FPuzzles%2Fpz%203.jpg";
  const Reply meta = fetch(f.url(object));
  ASSERT_EQ(meta.status, 200) << meta.body;
  EXPECT_EQ(meta.content_type, "application/json");
  const auto j = nlohmann::json::parse(meta.body);
  EXPECT_EQ(j.at("name"), "VeloraBand/Puzzles/pz 3.jpg");
  EXPECT_EQ(j.at("bucket"), "bkt");
  const std::string link = j.at("mediaLink");
  EXPECT_EQ(link, f.server->base() + "/storage/bkt/VeloraBand/Puzzles/pz%203.jpg");
  const std::string bytes = read_file(f.folder.root() / "storage/bkt/VeloraBand/Puzzles/pz 3.jpg");
  // Follows the link as a client would, which shows that the metadata and the file route agree on
  // where the object lies.
  EXPECT_EQ(fetch(link).body, bytes) << "the link serves the object";
  EXPECT_EQ(fetch(f.url(object + "?alt=media")).body, bytes) << "alt=media serves it too";

  // The encoded dots in the third row would lead from the bucket to probe.html, which exists, so
  // only the check on the decoded name stops it. The others name a missing object, an unknown
  // bucket, a bucket with a slash in it, an empty object name and no object at all.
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
  f.faults->inject("/rewards/", Fault::status_code(503));
  // The fault keeps status 200, so a client can notice it only by parsing the body.
  f.faults->inject("/storage/v1/", Fault::of(Fault::Kind::GarbageJson));
  EXPECT_EQ(fetch(f.url("/rewards/r0.jpg")).status, 503);
  EXPECT_EQ(fetch(f.url("/probe.html")).status, 200) << "other paths are untouched";
  const Reply garbage = fetch(f.url("/storage/v1/b/bkt/o/VeloraBand%2FZivoRuvAved%2Fnb1.mp3"));
  EXPECT_EQ(garbage.status, 200);
  // With exceptions turned off, a failed parse gives a discarded value, so the broken text can be
  // checked without a throw.
  EXPECT_TRUE(nlohmann::json::parse(garbage.body, nullptr, false).is_discarded()) << garbage.body;
  f.faults->inject("/data.bin", Fault::of(Fault::Kind::CutConnection));
  const Reply cut = fetch(f.url("/data.bin"));
  // Announcing all 307200 bytes and then closing early is what lets a client tell a cut download
  // from a complete one.
  EXPECT_EQ(cut.length, 300 * 1024) << "the full length is announced";
  EXPECT_LT(cut.body.size(), 300u * 1024) << "but not all of it arrives";
  f.faults->clear();
  EXPECT_EQ(fetch(f.url("/rewards/r0.jpg")).status, 200);
}

// A plain blocking POST of `body`, for the mounted APIs.
Reply post(const std::string& url, const std::string& body) { return fetch(url, Ask{.post = body.c_str()}); }

TEST(ContentServer, MountedApiGetsItsRequestsAndOversizedBodiesAre413) {
  testing::ServedFolder folder;
  // Echoes each part of the request the server hands over, so one body comparison covers method,
  // path, query, body and client address. The limit of 16 bytes is small enough to cross with a
  // short post.
  ApiRoute echo{.prefix = "/api/v1",
                .handler =
                    [](const ApiRequest& req) {
                      return ApiReply{.status = 201,
                                      .body = req.method + " " + req.path +
                                              " n=" + (req.query.count("n") ? req.query.at("n") : "") + " " + req.body +
                                              " " + req.client_address};
                    },
                .max_body = 16};
  auto started = ContentServer::start({.root = folder.root(), .apis = {echo}});
  ASSERT_TRUE(started.ok()) << started.error();
  const std::string base = (*started)->base();
  const Reply got = fetch(base + "/api/v1/boards/B3/top?n=10");
  EXPECT_EQ(got.status, 201);
  // The handler sees the path without its prefix and the query already split off. The two spaces
  // come from the empty body of a GET.
  EXPECT_EQ(got.body, "GET /boards/B3/top n=10  127.0.0.1");
  const Reply posted = post(base + "/api/v1/scores", "{\"s\":1}");
  EXPECT_EQ(posted.body, "POST /scores n= {\"s\":1} 127.0.0.1");
  // 17 bytes is one more than max_body. A handler that ran would have answered 201.
  EXPECT_EQ(post(base + "/api/v1/scores", std::string(17, 'x')).status, 413)
      << "a body over max_body never reaches the handler";
  EXPECT_EQ(fetch(base + "/probe.html").status, 200) << "files are still served beside the API";
}

TEST(ContentServer, OnlyATrustedPeersForwardedForNamesTheApiClient) {
  testing::ServedFolder folder;
  ApiRoute echo{.prefix = "/api/v1",
                .handler = [](const ApiRequest& req) { return ApiReply{.status = 200, .body = req.client_address}; }};
  // Only the main loopback address is trusted, so the table can play both the proxy and a stranger
  // by choosing which loopback address a request comes from.
  auto trusted = TrustedProxies::parse({"127.0.0.1"});
  ASSERT_TRUE(trusted) << trusted.error();
  auto started = ContentServer::start({.root = folder.root(), .apis = {echo}, .trusted_proxies = *trusted});
  ASSERT_TRUE(started.ok()) << started.error();
  struct Case {
    const char* why;
    const char* from;
    const char* forwarded_for;  // nullptr: no header
    const char* client;
  };
  // A proxy adds the address it saw at the right end, so whatever a client wrote itself stands to
  // the left of it. That is why the last hop is taken, and why the header counts for nothing when
  // the peer is not trusted.
  const Case cases[] = {
      {"the trusted proxy names its client", "127.0.0.1", "203.0.113.7", "203.0.113.7"},
      {"the right-most hop wins over a forged one", "127.0.0.1", "6.6.6.6, 203.0.113.7", "203.0.113.7"},
      {"the trusted proxy without a header", "127.0.0.1", nullptr, "127.0.0.1"},
      {"an untrusted peer's header is ignored", "127.0.0.2", "203.0.113.7", "127.0.0.2"},
  };
  for (const Case& c : cases) {
    Ask ask{.from = c.from};
    if (c.forwarded_for) ask.headers.push_back(std::string("X-Forwarded-For: ") + c.forwarded_for);
    const Reply got = fetch((*started)->base() + "/api/v1/who", ask);
    EXPECT_EQ(got.body, c.client) << c.why;
  }
}

// Sends `request` as it is and reads until the server closes.
std::string raw_exchange(int port, const std::string& request) {
  // A plain socket sends the head exactly as written, including heads with a missing Host or two
  // lengths.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return "no connection";
  (void)!::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string reply;
  char buffer[4096];
  pollfd p{fd, POLLIN, 0};
  // Ends when the server closes, on an error, or after ten seconds of silence. A connection kept
  // alive would cost that whole wait, so the HTTP/1.1 cases that expect 200 ask for "Connection:
  // close".
  while (::poll(&p, 1, 10000) > 0) {  // a bound for a broken build only
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    reply.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return reply;
}

// Heads that a proxy in front could frame differently, or that HTTP/1.1
// forbids, are refused with 400 and a reason, never half read.
TEST(ContentServer, AmbiguousRequestHeadsAre400) {
  testing::ServedFolder folder;
  ApiRoute echo{.prefix = "/api/v1", .handler = [](const ApiRequest& req) { return ApiReply{.body = req.body}; }};
  auto started = ContentServer::start({.root = folder.root(), .apis = {echo}});
  ASSERT_TRUE(started.ok()) << started.error();
  const int port = (*started)->port();
  struct Case {
    const char* what;
    std::string request;
    const char* status_line;
    const char* says;  // in the body
  };
  // In the first case the body is 7 bytes: a reader that believed the length 5 would take "!!" for
  // the start of the next request. Equal lengths leave no such doubt and are accepted. A GET of a
  // file may announce an empty body, but not carry one, whether by length or in chunks.
  const Case cases[] = {
      {"two different lengths",
       "POST /api/v1/x HTTP/1.1\r\nHost: a\r\nContent-Length: 5\r\nContent-Length: 7\r\n\r\nhello!!", "HTTP/1.1 400",
       "conflicting Content-Length"},
      {"the same length twice",
       "POST /api/v1/x HTTP/1.1\r\nHost: a\r\nContent-Length: 5\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello",
       "HTTP/1.1 200", "hello"},
      {"HTTP/1.1 without Host", "GET /probe.html HTTP/1.1\r\n\r\n", "HTTP/1.1 400", "needs a Host"},
      {"HTTP/1.0 without Host", "GET /probe.html HTTP/1.0\r\n\r\n", "HTTP/1.1 200", "online at"},
      {"a GET of a file with a body", "GET /probe.html HTTP/1.1\r\nHost: a\r\nContent-Length: 4\r\n\r\nbody",
       "HTTP/1.1 400", "carries no body"},
      {"a GET of a file with a chunked body",
       "GET /probe.html HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nbody\r\n0\r\n\r\n",
       "HTTP/1.1 400", "carries no body"},
      {"a GET of a file with an empty body",
       "GET /probe.html HTTP/1.1\r\nHost: a\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", "HTTP/1.1 200",
       "online at"},
  };
  for (const Case& c : cases) {
    const std::string reply = raw_exchange(port, c.request);
    EXPECT_TRUE(reply.starts_with(c.status_line)) << c.what << ": " << reply;
    // Checks the reason as well as the status, so a request refused for some other fault does not
    // pass.
    EXPECT_NE(reply.find(c.says), std::string::npos) << c.what << ": " << reply;
  }
}

TEST(ContentServer, TheStatsLineCarriesAStandingWarning) {
  testing::ServedFolder folder;
  // Starts capturing before the server exists. The inner block then destroys the server before the
  // text is read, so lines logged while it stops are included.
  testing_support::LogCapture log;
  {
    auto started = ContentServer::start(
        {.root = folder.root(), .stats_warning = [] { return std::string("the store persists nothing"); }});
    ASSERT_TRUE(started.ok()) << started.error();
  }
  EXPECT_NE(log.text().find("made way for a newcomer; warning: the store persists nothing"), std::string::npos)
      << log.text();
}

TEST(ContentServer, ATakenPortIsAnError) {
  testing::ServedFolder folder;
  auto first = ContentServer::start({.root = folder.root()});
  ASSERT_TRUE(first.ok()) << first.error();
  // The first server is still running and holds the port it reports, so the second one must return
  // an error instead of starting.
  auto second = ContentServer::start({.root = folder.root(), .port = (*first)->port()});
  EXPECT_FALSE(second.ok()) << "two servers cannot share a port";
  EXPECT_FALSE(ContentServer::start({.root = folder.root() / "nope"}).ok()) << "the root must exist";
}

}  // namespace
}  // namespace velora::platform
