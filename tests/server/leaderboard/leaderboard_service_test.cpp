// The leaderboard API through a real content server on port 0: every answer
// a client can get, the limits, and the rule that only a better score counts.
#include "server/leaderboard/leaderboard_service.hpp"

#include <curl/curl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/util/signature.hpp"
#include "server/content_server.hpp"
#include "server/leaderboard/sqlite_board_store.hpp"

namespace velora::platform {
namespace {
using nlohmann::json;

// Both boards in the fixture share this limit, and it is inclusive: 5000 is answered 200 and 5001
// is answered 422.
constexpr int64_t kCeiling = 5000;

// The status stays 0 when no HTTP answer arrives, because call() does not look at curl's result; a
// failed transfer then shows up as a status mismatch in the test.
struct Reply {
  long status = 0;
  std::string body;
  std::string retry_after;
  // With exceptions turned off, a body that is not JSON gives a discarded value instead of
  // throwing out of the parse.
  json parsed() const { return json::parse(body, nullptr, false); }
};

// libcurl may hand over one body in several pieces, so each is appended. Returning a number other
// than the bytes received would make curl abort the transfer.
size_t collect(char* data, size_t size, size_t n, void* out) {
  static_cast<std::string*>(out)->append(data, size * n);
  return size * n;
}
// libcurl calls this once for each header line, line ending included. The name takes 12 characters
// with its colon and the space one more, so the value starts at 13: in "Retry-After: 42\r\n" the
// '\r' is at 15 and substr(13, 2) gives "42". The comparison is case-sensitive.
size_t header_line(char* data, size_t size, size_t n, void* out) {
  std::string line(data, size * n);
  if (line.rfind("Retry-After:", 0) == 0) *static_cast<std::string*>(out) = line.substr(13, line.find('\r') - 13);
  return size * n;
}

// Each test gets its own folder, database, service and HTTP server, so no player or count carries
// over between tests. Requests travel over real HTTP, but the service's time stands still unless a
// test moves now_.
class LeaderboardApi : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs side by side apart; the removal below clears what
    // an earlier process with the same id may have left.
    folder_ = std::filesystem::temp_directory_path() /
              ("velora-lbapi-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "served");
    auto store = open_sqlite_board_store(folder_ / "boards.sqlite3");
    ASSERT_TRUE(store) << store.error();
    // The clock lambda reads now_ through this, so a test that advances now_ changes the time the
    // running service sees.
    service_ = std::make_unique<LeaderboardService>(
        LeaderboardServiceDef{.store = std::move(*store),
                              .server_key = "test-key-0123456789abcdef",
                              .ceilings = {{"Leaderboard0", kCeiling}, {"Leaderboard1", kCeiling}},
                              .now = [this] { return now_; }});
    ContentServerDef def;
    def.root = folder_ / "served";
    def.apis.push_back(service_->route());
    auto started = ContentServer::start(def);
    ASSERT_TRUE(started) << started.error();
    server_ = std::move(*started);
  }
  void TearDown() override {
    // The server goes first, so that no request can reach a service already destroyed; the
    // database folder is removed only after the service is gone.
    server_.reset();
    service_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // Sends one blocking request on a handle of its own, so no option or connection carries over
  // from an earlier call. An empty signature sends no signature header at all, which is how the
  // unsigned cases are made.
  Reply call(const std::string& method, const std::string& path, const std::string& body = "",
             const std::string& signature = "") {
    Reply r;
    CURL* e = curl_easy_init();
    const std::string url = server_->base() + kLeaderboardPrefix + path;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    const std::string signed_by = std::string(kSignatureHeader) + ": " + signature;
    if (!signature.empty()) headers = curl_slist_append(headers, signed_by.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
    if (method == "POST") {
      // curl keeps only the pointer to these bytes, so body must outlive curl_easy_perform. The
      // explicit size below sends exactly the bytes that were signed, without relying on a
      // terminator.
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, body.c_str());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &r.body);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &header_line);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &r.retry_after);
    curl_easy_perform(e);
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &r.status);
    // The handle refers to this list during the transfer, so it may be freed only after
    // curl_easy_perform has returned.
    curl_slist_free_all(headers);
    curl_easy_cleanup(e);
    return r;
  }

  // The id names the player in paths and bodies; the token is never sent back, it only serves as
  // the HMAC key in submit().
  struct Player {
    std::string id, token;
  };
  // Uses EXPECT because ASSERT needs a function that returns void. A reply object without these
  // fields gives empty strings, and later submissions then fail.
  Player join(const std::string& name = "Mina") {
    const Reply r = call("POST", "/players", json{{"name", name}}.dump());
    EXPECT_EQ(r.status, 201) << r.body;
    const json j = r.parsed();
    return {j.value("player", ""), j.value("token", "")};
  }
  // json sorts its keys, so equal arguments give equal bytes. The cases that build a body once to
  // send and once to sign rely on that.
  static std::string score_body(const Player& p, int64_t score, const std::string& board = "Leaderboard0") {
    return json{{"player", p.id}, {"board", board}, {"score", score}}.dump();
  }
  // The body is built once and then both signed and sent, since the signature covers its exact
  // bytes. The board goes into the path and the body alike; a mismatch is answered 400.
  Reply submit(const Player& p, int64_t score, const std::string& board = "Leaderboard0") {
    const std::string body = score_body(p, score, board);
    return call("POST", "/boards/" + board + "/scores", body, hmac_sha256_hex(p.token, body));
  }

  std::filesystem::path folder_;
  // Moves only when a test adds to it, so a run of any length stays within one rate-limit minute.
  MemoryAllowances::Clock::time_point now_ = MemoryAllowances::Clock::time_point() + std::chrono::hours(1);
  std::unique_ptr<LeaderboardService> service_;
  std::unique_ptr<ContentServer> server_;
};

TEST_F(LeaderboardApi, RegisteringChecksTheNameAndGivesAnIdTokenAndTag) {
  struct Case {
    json body;
    long status;
    const char* display_name;
  };
  // A body of the wrong shape (no name, or a name that is no string) is 400, while a well-formed
  // name that breaks the rules is 422. Length is not counted in bytes or code points: three
  // letters with combining accents pass at six code points, "ab" is too short, and 17 characters
  // are too many.
  const Case cases[] = {
      {{{"name", "  Mina  "}}, 201, "Mina"},      // trimmed
      {{{"name", "Ünï 名前"}}, 201, "Ünï 名前"},  // letters of any script
      {{{"name", "a_b-c.d 9"}}, 201, "a_b-c.d 9"},
      {{{"name", "e\u0301e\u0301e\u0301"}}, 201, "e\u0301e\u0301e\u0301"},  // decomposed accents
      {{{"name", "\u0301abc"}}, 422, nullptr},                              // a mark on nothing
      {{{"name", "ab"}}, 422, nullptr},
      {{{"name", "seventeen chars!!"}}, 422, nullptr},
      {{{"name", "0123456789abcdefg"}}, 422, nullptr},
      {{{"name", "bad<name>"}}, 422, nullptr},
      {{{"name", "emoji \xF0\x9F\x98\x80"}}, 422, nullptr},
      {{{"name", "tab\there"}}, 422, nullptr},
      {{{"name", 42}}, 400, nullptr},
      {{{"nom", "Mina"}}, 400, nullptr},
  };
  for (const Case& c : cases) {
    const Reply r = call("POST", "/players", c.body.dump());
    EXPECT_EQ(r.status, c.status) << c.body.dump() << " → " << r.body;
    if (c.status != 201) continue;
    const json j = r.parsed();
    EXPECT_EQ(j.value("name", ""), c.display_name);
    // The default of -1 lies outside the range, so a reply without a tag fails the check below.
    const int tag = j.value("tag", -1);
    EXPECT_TRUE(tag >= 0 && tag <= 9999) << r.body;
    // The tag is padded to four digits: tag 7 for Mina is shown as "Mina#0007".
    EXPECT_EQ(j.value("display", ""), fmt::format("{}#{:04}", c.display_name, tag));
    EXPECT_EQ(j.value("token", ""), service_->token_of(j.value("player", ""))) << "the token derives from the id";
  }
  EXPECT_EQ(call("POST", "/players", "{not json").status, 400);
  // Written as raw text because json's dump() throws on invalid UTF-8. The byte C3 opens a
  // two-byte sequence that the quote cuts off, so the body is refused as JSON before its name is
  // judged.
  EXPECT_EQ(call("POST", "/players", "{\"name\": \"bad \xC3\"}").status, 400) << "a cut UTF-8 sequence";
  EXPECT_EQ(call("GET", "/players").status, 405);
}

// Unicode classes the Hangul fillers as letters although they show as blanks, so a check for
// letters alone would accept them. Dots and underscores are fine beside a letter, as "._a" shows,
// but not alone.
TEST_F(LeaderboardApi, NamesThatShowAsBlanksOrHideCharactersAre422) {
  struct Case {
    const char* what;
    const char* name;
    long status;
  };
  const Case cases[] = {
      {"Hangul fillers only", "\u3164\u3164\u3164", 422},
      {"halfwidth Hangul fillers", "\uffa0\uffa0\uffa0\uffa0", 422},
      {"choseong fillers", "\u115f\u115f\u115f", 422},
      {"a zero-width space in a name", "Mi\u200bna", 422},
      {"a bidi override", "\u202eanim", 422},
      {"punctuation only", "...", 422},
      {"a name with a letter", "._a", 201},
  };
  for (const Case& c : cases) {
    const Reply r = call("POST", "/players", json{{"name", c.name}}.dump());
    EXPECT_EQ(r.status, c.status) << c.what << " → " << r.body;
  }
}

TEST_F(LeaderboardApi, OneRegistrationKeyGivesOnePlayerHoweverOftenItIsSent) {
  const std::string key(32, 'k');
  // Kept as the reference: a repeat must return this whole reply, with the same id, name, tag and
  // token.
  const Reply first = call("POST", "/players", json{{"name", "Mina"}, {"registration", key}}.dump());
  ASSERT_EQ(first.status, 201) << first.body;
  struct Case {
    const char* what;
    json body;
    long status;
    bool same_player;
  };
  // A new player is 201 and a known key 200, even under another name, which is then ignored. Keys
  // of 32 and 64 characters pass while 31 and 65 do not. The key with a quote has 33, so only its
  // character is at fault. The last case shows that a known key does not excuse a bad name.
  const Case cases[] = {
      {"the same request again", {{"name", "Mina"}, {"registration", key}}, 200, true},
      {"the same key with another name", {{"name", "Other"}, {"registration", key}}, 200, true},
      {"another key", {{"name", "Mina"}, {"registration", std::string(32, 'j')}}, 201, false},
      {"no key", {{"name", "Mina"}}, 201, false},
      {"a key of 64", {{"name", "Mina"}, {"registration", std::string(64, '-')}}, 201, false},
      {"a key too short to be unguessable", {{"name", "Mina"}, {"registration", std::string(31, 'k')}}, 400, false},
      {"a key too long", {{"name", "Mina"}, {"registration", std::string(65, 'k')}}, 400, false},
      {"a key with a character outside", {{"name", "Mina"}, {"registration", key + "'"}}, 400, false},
      {"a key that is no string", {{"name", "Mina"}, {"registration", 12}}, 400, false},
      {"a bad name with a known key", {{"name", "ab"}, {"registration", key}}, 422, false},
  };
  for (const Case& c : cases) {
    const Reply r = call("POST", "/players", c.body.dump());
    ASSERT_EQ(r.status, c.status) << c.what << " → " << r.body;
    if (r.status >= 300) continue;
    EXPECT_EQ(r.parsed() == first.parsed(), c.same_player) << c.what << " → " << r.body;
  }
}

TEST_F(LeaderboardApi, RequestsWithOneKeyAtOnceMakeOnePlayer) {
  const std::string body = json{{"name", "Mina"}, {"registration", std::string(40, 'r')}}.dump();
  constexpr int kRequests = 8;
  // Sized before the threads start, so each one writes to its own element and the vector never
  // reallocates under them.
  std::vector<std::string> players(kRequests);
  std::vector<std::thread> threads;
  for (int i = 0; i < kRequests; ++i) {
    threads.emplace_back([&, i] { players[i] = call("POST", "/players", body).parsed().value("player", ""); });
  }
  for (std::thread& t : threads) t.join();
  for (const std::string& p : players) EXPECT_EQ(p, players[0]) << "one key, one player";
  // Without this, eight replies that all lack a player would compare equal and pass.
  EXPECT_FALSE(players[0].empty());
}

TEST_F(LeaderboardApi, ASubmissionIsAnsweredByItsFault) {
  const Player p = join();
  const std::string good = score_body(p, 10);
  // A token for the real id, but keyed with something other than the fixture's server_key.
  const std::string forged_token = hmac_sha256_hex("not-the-server-key", p.id);
  struct Case {
    const char* what;
    std::string path, body, signature;
    long status;
  };
  // The cases also fix which fault wins: malformed JSON and a fractional score are 400 although
  // unsigned, so the body's shape is judged before the signature. The unregistered player signs
  // with the token the service itself derives for that id, leaving the missing registration as the
  // only fault. The score far above is 2^64-1, which int64_t cannot hold, so it is written as
  // text; it must be 422 and not wrap round to -1.
  const Case cases[] = {
      {"signed", "/boards/Leaderboard0/scores", good, hmac_sha256_hex(p.token, good), 200},
      {"no signature", "/boards/Leaderboard0/scores", good, "", 401},
      {"signature of another body", "/boards/Leaderboard0/scores", good, hmac_sha256_hex(p.token, score_body(p, 11)),
       401},
      {"signed with a forged token", "/boards/Leaderboard0/scores", good, hmac_sha256_hex(forged_token, good), 401},
      {"a player that never registered", "/boards/Leaderboard0/scores",
       score_body({"0123456789abcdef0123456789abcdef", ""}, 1),
       hmac_sha256_hex(service_->token_of("0123456789abcdef0123456789abcdef"),
                       score_body({"0123456789abcdef0123456789abcdef", ""}, 1)),
       401},
      {"below 0", "/boards/Leaderboard0/scores", score_body(p, -1), hmac_sha256_hex(p.token, score_body(p, -1)), 422},
      {"above the ceiling", "/boards/Leaderboard0/scores", score_body(p, kCeiling + 1),
       hmac_sha256_hex(p.token, score_body(p, kCeiling + 1)), 422},
      {"far above", "/boards/Leaderboard0/scores",
       R"({"player":")" + p.id + R"(","board":"Leaderboard0","score":18446744073709551615})",
       hmac_sha256_hex(p.token, R"({"player":")" + p.id + R"(","board":"Leaderboard0","score":18446744073709551615})"),
       422},
      {"malformed JSON", "/boards/Leaderboard0/scores", "{\"player\":", "", 400},
      {"a fractional score", "/boards/Leaderboard0/scores",
       R"({"player":")" + p.id + R"(","board":"Leaderboard0","score":1.5})", "", 400},
      {"the body names another board", "/boards/Leaderboard1/scores", good, hmac_sha256_hex(p.token, good), 400},
      {"an unknown board", "/boards/Leaderboard7/scores", good, hmac_sha256_hex(p.token, good), 404},
      {"a body over 4 KB", "/boards/Leaderboard0/scores", std::string(4097, ' '), "", 413},
  };
  for (const Case& c : cases) {
    const Reply r = call("POST", c.path, c.body, c.signature);
    EXPECT_EQ(r.status, c.status) << c.what << " → " << r.body;
  }
  const Reply at_ceiling = submit(p, kCeiling);
  EXPECT_EQ(at_ceiling.status, 200) << "the ceiling itself is a fair score";
}

TEST_F(LeaderboardApi, OnlyABetterScoreReplacesTheBest) {
  const Player p = join();
  struct Case {
    int64_t score;
    bool improved;
    int64_t best;
  };
  // An equal score is no improvement: the second 100 leaves the best as it was. The reply gives
  // the best after the submission, so 50 is answered with 100.
  for (const Case c : {Case{100, true, 100}, Case{50, false, 100}, Case{100, false, 100}, Case{150, true, 150}}) {
    const Reply r = submit(p, c.score);
    ASSERT_EQ(r.status, 200) << r.body;
    // The default is the opposite of what is expected, so a reply without the field fails too.
    EXPECT_EQ(r.parsed().value("improved", !c.improved), c.improved) << c.score;
    EXPECT_EQ(r.parsed().value("best", int64_t{-1}), c.best) << c.score;
  }
  const json bests = call("GET", "/players/" + p.id + "/bests").parsed();
  // Leaderboard1 is known to the service but absent here, since the player has no score on it.
  EXPECT_EQ(bests["bests"], (json{{"Leaderboard0", 150}}));
}

TEST_F(LeaderboardApi, SubmissionsAreLimitedPerPlayerAndPerAddress) {
  const Player p = join();
  // The scores must rise, because a submission that does not beat the best spends none of the
  // player's allowance.
  for (int i = 1; i <= 10; ++i) ASSERT_EQ(submit(p, i).status, 200) << "submission " << i;
  const Reply eleventh = submit(p, 11);
  EXPECT_EQ(eleventh.status, 429) << "the eleventh submission in a minute";
  EXPECT_FALSE(eleventh.retry_after.empty()) << "a refusal says when to come back";
  // Forged submissions for a player do not use up the player's allowance…
  const Player q = join("Other");
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(call("POST", "/boards/Leaderboard0/scores", score_body(q, 1), "00").status, 401);
  for (int i = 1; i <= 10; ++i) ASSERT_EQ(submit(q, i).status, 200) << "submission " << i << " of the other player";
  // …but count against their address: 11 + 3 + 10 so far.
  std::vector<Player> more;
  for (int i = 0; i < 8; ++i) more.push_back(join("More" + std::to_string(i)));
  int accepted = 0;
  for (const Player& m : more) {
    // 24 submissions are counted already, so 76 more reach the hundred: seven players send ten
    // each and the eighth six. The eighth still has four of its own left, so the refusal below can
    // only come from the address limit.
    for (int i = 1; i <= 10 && accepted < 100 - 24; ++i, ++accepted) ASSERT_EQ(submit(m, i).status, 200);
  }
  EXPECT_EQ(submit(more.back(), 99).status, 429) << "the hundred-and-first from one address in a minute";
  now_ += std::chrono::seconds(61);
  EXPECT_EQ(submit(p, 12).status, 200) << "a minute later the player may submit again";
}

TEST_F(LeaderboardApi, ASubmissionThatChangesNothingSpendsNoAllowance) {
  // One captured signed body sent again and again must not lock its player
  // out: only a submission that raises the best spends the allowance.
  const Player p = join();
  struct Step {
    const char* what;
    int64_t score;
    int times;
    long status;
    bool improved;
    int64_t best;
  };
  // The first 100 and then 101 to 109 make ten improvements, with 30 replays and lower scores
  // between them that must not count. 110 is the eleventh and is refused, and the final replay
  // still reports 109, so the refused score was not stored. That is 44 requests in all, well under
  // the hundred an address may send.
  const Step steps[] = {
      {"the first score", 100, 1, 200, true, 100},
      {"the same signed body, replayed", 100, 25, 200, false, 100},
      {"a lower score", 40, 5, 200, false, 100},
      {"nine better ones use up the rest of the ten", 101, 1, 200, true, 101},
      {"", 102, 1, 200, true, 102},
      {"", 103, 1, 200, true, 103},
      {"", 104, 1, 200, true, 104},
      {"", 105, 1, 200, true, 105},
      {"", 106, 1, 200, true, 106},
      {"", 107, 1, 200, true, 107},
      {"", 108, 1, 200, true, 108},
      {"the tenth better score", 109, 1, 200, true, 109},
      {"an eleventh better one", 110, 1, 429, false, 0},
      {"a replay still answers as before while the player is limited", 109, 3, 200, false, 109},
  };
  for (const Step& s : steps) {
    for (int i = 0; i < s.times; ++i) {
      const Reply r = submit(p, s.score);
      ASSERT_EQ(r.status, s.status) << s.what << " (" << s.score << ", time " << i + 1 << ") → " << r.body;
      // A refusal carries no result to compare, so the improved and best values of the 429 step
      // are not read.
      if (r.status != 200) continue;
      EXPECT_EQ(r.parsed().value("improved", !s.improved), s.improved) << s.what;
      EXPECT_EQ(r.parsed().value("best", int64_t{-1}), s.best) << s.what;
    }
  }
}

TEST_F(LeaderboardApi, TopAndRanksShowNamesAndNeighbours) {
  std::vector<Player> players;
  for (int i = 0; i < 12; ++i) {
    players.push_back(join("Player" + std::to_string(i)));
    // Player i scores 100 + i, so its rank is 12 - i: Player11 leads with 111 and the third entry
    // is Player9 with 109.
    ASSERT_EQ(submit(players.back(), 100 + i).status, 200);
  }
  const json top = call("GET", "/boards/Leaderboard0/top?n=3").parsed();
  ASSERT_EQ(top["entries"].size(), 3u);
  EXPECT_EQ(top["entries"][0]["name"], "Player11");
  EXPECT_EQ(top["entries"][0]["rank"], 1);
  EXPECT_EQ(top["entries"][2]["score"], 109);
  EXPECT_EQ(call("GET", "/boards/Leaderboard0/top").parsed()["entries"].size(), 10u) << "ten by default";
  // The count must be a whole number from 1 to 100; "5x" must not pass as 5.
  for (const char* bad : {"0", "101", "ten", "-1", "5x"}) {
    EXPECT_EQ(call("GET", std::string("/boards/Leaderboard0/top?n=") + bad).status, 400) << bad;
  }
  EXPECT_EQ(call("GET", "/boards/Leaderboard0/top?n=100").status, 200);

  const json mine = call("GET", "/boards/Leaderboard0/players/" + players[5].id).parsed();
  // Players 6 to 11 are ahead of player 5, which makes it seventh. Five either side covers ranks 2
  // to 12, so the leader is left out.
  EXPECT_EQ(mine["rank"], 7);
  EXPECT_EQ(mine["score"], 105);
  ASSERT_EQ(mine["entries"].size(), 11u) << "five above and five below";
  EXPECT_EQ(mine["entries"][0]["rank"], 2);
  EXPECT_EQ(mine["entries"][10]["rank"], 12);
  EXPECT_EQ(call("GET", "/boards/Leaderboard1/players/" + players[5].id).status, 404) << "no score on that board";
  EXPECT_EQ(call("GET", "/players/ffffffffffffffffffffffffffffffff/bests").status, 404);
  EXPECT_EQ(call("GET", "/nothing/here").status, 404);
}

// Calls the service directly, without HTTP, and keeps a share of the store so that it can change a
// score behind the service's back.
TEST(LeaderboardTopCache, APageIsAnsweredFromMemoryForAtMostItsLife) {
  const auto folder = std::filesystem::temp_directory_path() / ("velora-topcache-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  auto opened = open_sqlite_board_store(folder / "boards.sqlite3");
  ASSERT_TRUE(opened) << opened.error();
  std::shared_ptr<BoardStore> store = std::move(*opened);
  ASSERT_TRUE(store->add_player({std::string(32, 'a'), "Ann", 1}).value_or(false));
  ASSERT_TRUE(store->submit("Leaderboard0", std::string(32, 'a'), 10));
  auto now = MemoryAllowances::Clock::time_point() + std::chrono::hours(1);
  LeaderboardService service({.store = store,
                              .server_key = "test-key-0123456789abcdef",
                              .ceilings = {{"Leaderboard0", 1000}},
                              .limits = {.top_cache = std::chrono::seconds(1)},
                              .now = [&] { return now; }});
  auto best_on_top = [&](const char* n) {
    const ApiReply r = service.handle({.method = "GET", .path = "/boards/Leaderboard0/top", .query = {{"n", n}}});
    return json::parse(r.body, nullptr, false)["entries"][0].value("score", int64_t{-1});
  };
  EXPECT_EQ(best_on_top("10"), 10);
  // Written straight to the store, so the service is not told and the page it keeps still shows
  // 10.
  ASSERT_TRUE(store->submit("Leaderboard0", std::string(32, 'a'), 20));
  struct Step {
    const char* what;
    std::chrono::milliseconds later;
    const char* n;
    int64_t shown;
  };
  // The waits add up: the kept page still answers at 900 ms, and at exactly 1000 ms it has
  // expired. The page for n=5 was not asked for before, so it shows 20 while the page for n=10
  // still shows 10.
  const Step steps[] = {
      {"within the second the kept page answers", std::chrono::milliseconds(900), "10", 10},
      {"another page is read afresh", std::chrono::milliseconds(0), "5", 20},
      {"after the second the store is read again", std::chrono::milliseconds(100), "10", 20},
  };
  for (const Step& s : steps) {
    now += s.later;
    EXPECT_EQ(best_on_top(s.n), s.shown) << s.what;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace velora::platform
