// One table of behaviours, run against both leaderboard backends: the SQLite
// file and a real redis-server started for this program.
#include "server/leaderboard/board_store.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <thread>

#include "server/leaderboard/redis_board_store.hpp"
#include "server/leaderboard/sqlite_board_store.hpp"
#include "support/log_capture.hpp"
#include "support/redis_server.hpp"

namespace velora::platform {
namespace {

// The parameter of the suite: it decides which store open() builds, and SetUp uses it to skip
// Redis runs when no server could be started.
enum class Backend { Sqlite, Redis };

// The server is built on the first call and then shared by the Redis runs of the fixture. SetUp
// tests the backend first, so a run of SQLite tests alone never starts it. Since the server is
// shared, tests are kept apart by key prefix, not by a fresh server.
testing_support::RedisServer& redis() {
  static testing_support::RedisServer server;
  return server;
}

class BoardStoreTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // For a parameterised test both parts contain a slash, as in "Backends/BoardStoreTest" and
    // "SomeTest/Redis". The name becomes a single folder name and a key prefix, so the slashes
    // turn into underscores below.
    name_ = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name_) {
      if (c == '/') c = '_';
    }
    // GTEST_SKIP returns from SetUp here, leaving store_ null and folder_ empty. TearDown still
    // runs after a skip and must cope with both.
    if (GetParam() == Backend::Redis && !redis().available()) GTEST_SKIP() << redis().reason();
    // The process id keeps two runs of this program at the same time out of each other's files.
    folder_ = std::filesystem::temp_directory_path() / ("velora-boards-" + std::to_string(getpid()) + "-" + name_);
    // Process ids are reused, so a folder left by an earlier run that was cut short could still be
    // here with old scores in it.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    store_ = open();
  }
  void TearDown() override {
    // The store goes first, so that nothing still holds the database file when its folder is
    // deleted.
    store_.reset();
    std::error_code ec;
    // The overload with an error code does not throw, so a failed clean-up cannot fail a test that
    // passed.
    std::filesystem::remove_all(folder_, ec);
  }

  // A fresh store over the same data; each test has its own file or keys.
  std::unique_ptr<BoardStore> open() {
    auto opened = GetParam() == Backend::Sqlite
                      ? open_sqlite_board_store(folder_ / "boards.sqlite3")
                      : open_redis_board_store({.address = {"127.0.0.1", redis().port()}, .key_prefix = name_ + ":"});
    // This has to be EXPECT: the ASSERT macros return without a value, which a function with a
    // result does not allow. Callers that reopen a store therefore check for null themselves.
    EXPECT_TRUE(opened) << opened.error();
    return opened ? std::move(*opened) : nullptr;
  }

  // There are two layers to check: the outer result says whether the store worked, the inner bool
  // whether it accepted the player. An ASSERT here leaves only this helper; the calling test
  // carries on.
  void add(const std::string& id, const std::string& name, int tag) {
    auto added = store_->add_player({id, name, tag});
    ASSERT_TRUE(added) << added.error();
    ASSERT_TRUE(*added) << id << " was refused";
  }
  // Only a failing store counts as an error here. Whether the score improved the best is ignored,
  // so tests can also submit lower scores through this helper.
  void submit(const std::string& board, const std::string& id, int64_t score) {
    auto done = store_->submit(board, id, score);
    ASSERT_TRUE(done) << done.error();
  }
  // Players p00…p(n-1), p<i> with score base + i * step.
  void fill(const std::string& board, int n, int64_t base, int64_t step) {
    for (int i = 0; i < n; ++i) {
      // The zero padding makes the text order of ids match their number, p09 before p10, for up to
      // 100 players.
      const std::string id = "p" + std::string(i < 10 ? "0" : "") + std::to_string(i);
      add(id, "Player" + std::to_string(i), i);
      submit(board, id, base + i * step);
    }
  }

  std::string name_;
  std::filesystem::path folder_;
  std::unique_ptr<BoardStore> store_;
};

TEST_P(BoardStoreTest, OnlyABetterScoreReplacesTheBest) {
  add("a", "Ann", 1);
  struct Case {
    int64_t score;
    bool improved;
    int64_t best;
  };
  // The rows act on one entry in turn, so each expectation depends on those before it. The first
  // score counts as an improvement even at 0, an equal score does not, and 3'000'000'000'000 does
  // not fit in 32 bits, so a narrowed score would show.
  for (const Case c :
       {Case{0, true, 0}, Case{50, true, 50}, Case{50, false, 50}, Case{49, false, 50}, Case{51, true, 51},
        Case{3'000'000'000'000, true, 3'000'000'000'000}, Case{7, false, 3'000'000'000'000}}) {
    auto done = store_->submit("Leaderboard0", "a", c.score);
    ASSERT_TRUE(done) << done.error();
    EXPECT_EQ(done->improved, c.improved) << "after submitting " << c.score;
    EXPECT_EQ(done->best, c.best) << "after submitting " << c.score;
  }
  auto top = store_->top("Leaderboard0", 10);
  ASSERT_TRUE(top) << top.error();
  ASSERT_EQ(top->size(), 1u) << "one player holds one entry, whatever they submitted";
  EXPECT_EQ((*top)[0].score, 3'000'000'000'000);
}

// Tied players still get ranks of their own, and the higher id comes first: c and a both have 10,
// so c is third and a fourth. Names and tags were given to add_player, not to submit, so the store
// must join them to the scores.
TEST_P(BoardStoreTest, TopIsBestFirstWithNamesAndTiesByPlayerId) {
  add("a", "Ann", 7);
  add("b", "Bo", 42);
  add("c", "Cy", 9999);
  add("d", "Di", 0);
  submit("Leaderboard1", "a", 10);
  submit("Leaderboard1", "b", 30);
  submit("Leaderboard1", "c", 10);
  submit("Leaderboard1", "d", 20);
  submit("Leaderboard2", "a", 99);  // another board is another ranking
  auto top = store_->top("Leaderboard1", 10);
  ASSERT_TRUE(top) << top.error();
  struct Row {
    int64_t rank;
    const char* player;
    const char* name;
    int tag;
    int64_t score;
  };
  const Row expected[] = {
      {1, "b", "Bo", 42, 30}, {2, "d", "Di", 0, 20}, {3, "c", "Cy", 9999, 10}, {4, "a", "Ann", 7, 10}};
  // The count is an ASSERT because the loop indexes expected by the position in top.
  ASSERT_EQ(top->size(), std::size(expected));
  for (size_t i = 0; i < top->size(); ++i) {
    const BoardEntry& e = (*top)[i];
    const Row& x = expected[i];
    EXPECT_EQ(e.rank, x.rank) << "row " << i;
    EXPECT_EQ(e.player, x.player) << "row " << i;
    EXPECT_EQ(e.name, x.name) << "row " << i;
    EXPECT_EQ(e.tag, x.tag) << "row " << i;
    EXPECT_EQ(e.score, x.score) << "row " << i;
  }
  auto two = store_->top("Leaderboard1", 2);
  ASSERT_TRUE(two);
  EXPECT_EQ(two->size(), 2u);
  // An unknown board is a successful call with an empty list, not an error.
  auto none = store_->top("Leaderboard9", 10);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty()) << "a board nobody played is empty";
}

// The page reaches up to c.reach rows to each side of the player and is cut off at the ends of the
// board, not shifted to stay full. p17 is third, so a reach of 5 gives ranks 1 to 8, eight rows;
// p00 is last and gets only 15 to 20.
TEST_P(BoardStoreTest, AroundGivesTheRankAndItsNeighbours) {
  fill("Leaderboard3", 20, 100, 10);  // p19 is first with 290, p00 last with 100
  struct Case {
    const char* player;
    int reach;
    int64_t own_rank;
    int64_t first_rank;
    size_t rows;
  };
  for (const Case c : {Case{"p19", 5, 1, 1, 6}, Case{"p10", 5, 10, 5, 11}, Case{"p00", 5, 20, 15, 6},
                       Case{"p15", 0, 5, 5, 1}, Case{"p17", 5, 3, 1, 8}}) {
    auto rows = store_->around("Leaderboard3", c.player, c.reach);
    ASSERT_TRUE(rows) << rows.error();
    ASSERT_EQ(rows->size(), c.rows) << c.player;
    EXPECT_EQ(rows->front().rank, c.first_rank) << c.player;
    for (size_t i = 0; i < rows->size(); ++i) {
      const BoardEntry& e = (*rows)[i];
      EXPECT_EQ(e.rank, c.first_rank + static_cast<int64_t>(i)) << c.player << " row " << i;
      // The score follows from the rank alone, because fill() spaces players 10 apart: rank 5 must
      // hold 290 - 40 = 250, which is p15.
      EXPECT_EQ(e.score, 290 - (e.rank - 1) * 10) << c.player << " row " << i;
      EXPECT_FALSE(e.name.empty()) << c.player << " row " << i;
    }
    // Rows run in rank order from first_rank, so the difference is the player's index: p17 with
    // rank 3 on a page starting at 1 is at index 2. The size check above keeps this within the
    // list.
    const BoardEntry& own = (*rows)[static_cast<size_t>(c.own_rank - c.first_rank)];
    EXPECT_EQ(own.player, c.player);
    EXPECT_EQ(own.rank, c.own_rank);
  }
  auto absent = store_->around("Leaderboard3", "nobody", 5);
  ASSERT_TRUE(absent);
  EXPECT_TRUE(absent->empty()) << "a player without a score has no rank";
}

TEST_P(BoardStoreTest, RanksAgreeWithTheOrderAcrossScoreBandsAndRaises) {
  // Scores on both sides of band edges, ties, and players that raise their
  // best from one band to another, so a rank kept by bands must follow.
  const int64_t scores[] = {0, 1, 1023, 1024, 1024, 1025, 2047, 2048, 5000, 1'048'576, 1'048'575, 7};
  for (int i = 0; i < static_cast<int>(std::size(scores)); ++i) {
    add("q" + std::to_string(i), "Q", i);
    submit("Leaderboard5", "q" + std::to_string(i), scores[i]);
  }
  submit("Leaderboard5", "q1", 3000);   // band 0 → band 2
  submit("Leaderboard5", "q11", 1024);  // band 0 → band 1, tying two others
  submit("Leaderboard5", "q3", 6000);   // band 1 → band 5, above players of bands 0 and 1
  submit("Leaderboard5", "q9", 9);      // lower: no change
  auto top = store_->top("Leaderboard5", 100);
  ASSERT_TRUE(top) << top.error();
  // The raises replaced entries and added none, so there are still as many rows as players.
  ASSERT_EQ(top->size(), std::size(scores));
  for (const BoardEntry& e : *top) {
    // A reach of 0 returns just the player's own row. Its rank, looked up for one player, must
    // equal the rank the full listing gave, however the store computes either.
    auto around = store_->around("Leaderboard5", e.player, 0);
    ASSERT_TRUE(around && around->size() == 1u) << e.player;
    EXPECT_EQ((*around)[0].rank, e.rank) << e.player << " with " << e.score;
    // Rank r sits at index r - 1, so the row just above it is at r - 2. Rank 1 has none and is
    // left out.
    if (e.rank > 1) EXPECT_LE(e.score, (*top)[e.rank - 2].score) << "best first";
  }
}

// Every board shape a rank must stay right on: scores spread wide, crowded
// into a narrow range, all one score, and nine in ten on one score. Enough
// players that a store keeping ranks in bands of entries must cut and move
// them, and raises that carry players across those cuts.
TEST_P(BoardStoreTest, RanksAgreeWithTheOrderOnEveryBoardShape) {
  constexpr int kPlayers = 4500;
  struct Shape {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing. The generator
    // is passed in, so that scores and raises draw from one sequence.
    int64_t (*score)(int player, std::mt19937& random);
  };
  const Shape shapes[] = {
      {"spread", [](int, std::mt19937& r) { return static_cast<int64_t>(r() % 10'000'000); }},
      {"narrow", [](int, std::mt19937& r) { return static_cast<int64_t>(r() % 376); }},
      {"one score", [](int, std::mt19937&) { return int64_t{250}; }},
      {"mostly one score",
       [](int p, std::mt19937& r) { return p % 10 == 0 ? static_cast<int64_t>(r() % 1000) : int64_t{100}; }},
  };
  // The players are added once and shared by all the shapes; each shape then gets a board of its
  // own. Five-digit ids such as 00042 sort as text in the same order as their numbers.
  for (int p = 0; p < kPlayers; ++p) add(fmt::format("{:05}", p), "Fan", p);
  int board_number = 0;
  for (const Shape& shape : shapes) {
    const std::string board = "Leaderboard" + std::to_string(board_number++);
    // A fixed seed, restarted for each shape, makes a failure repeat with the same scores on the
    // next run.
    std::mt19937 random(17);
    std::map<std::string, int64_t> best;
    // Submits to the store and updates a plain model of what it should hold. The model is what the
    // ranks are later checked against, so every score on these boards has to go through here.
    auto keep = [&](int p, int64_t score) {
      const std::string id = fmt::format("{:05}", p);
      submit(board, id, score);
      // The count() test makes a first score stand as it is; reading best[id] straight away would
      // create an entry of 0 and compare with that.
      best[id] = std::max(best.count(id) ? best[id] : score, score);
    };
    for (int p = 0; p < kPlayers; ++p) keep(p, shape.score(p, random));
    // 1500 raises of 0 to 39 points each on the player's current best. A raise of 0 resubmits an
    // equal score, which must move nobody.
    for (int raise = 0; raise < kPlayers / 3; ++raise) {
      const int p = static_cast<int>(random() % kPlayers);
      keep(p, best[fmt::format("{:05}", p)] + static_cast<int64_t>(random() % 40));
    }
    // The order a board promises: best first, ties by player id, higher first.
    std::vector<std::pair<int64_t, std::string>> order;
    for (const auto& [id, score] : best) order.emplace_back(score, id);
    // Sorting through reverse iterators leaves the vector in descending order. Pairs compare by
    // score and then by id, so this gives the tie rule as well.
    std::sort(order.rbegin(), order.rend());
    // Checking each of the 4500 positions would cost a query apiece. Positions 0 to 40 are checked
    // one by one, then every 37th up to 4480, then each one to the end, where a page is cut off.
    for (size_t i = 0; i < order.size(); i += (i < 40 || i + 40 > order.size()) ? 1 : 37) {
      const std::string& id = order[i].second;
      auto around = store_->around(board, id, 1);
      ASSERT_TRUE(around) << around.error();
      // The player's row has no fixed index: it is the first row for the leader and the second for
      // everybody else, so it is looked up by id.
      const auto own = std::find_if(around->begin(), around->end(),
                                    [&](const BoardEntry& e) { return e.player == id; });
      ASSERT_NE(own, around->end()) << shape.name << ": " << id << " is missing from its own page";
      EXPECT_EQ(own->rank, static_cast<int64_t>(i + 1)) << shape.name << ": " << id << " with " << order[i].first;
      for (const BoardEntry& e : *around) {
        // An ASSERT, because the next line uses the rank as an index into order.
        ASSERT_LE(e.rank, static_cast<int64_t>(order.size())) << shape.name;
        EXPECT_EQ(e.player, order[e.rank - 1].second) << shape.name << ": the neighbour at rank " << e.rank;
      }
    }
  }
}

TEST_P(BoardStoreTest, PlayersAreUniqueByIdAndByNameWithTag) {
  add("a", "Fan", 1234);
  struct Case {
    const char* id;
    const char* name;
    int tag;
    bool added;
  };
  // The rows build on each other. The first b is refused for its name and tag, and the second b
  // succeeds, which shows the refusal did not use up the id. Names differ by case: "fan" with tag
  // 1234 is a different player from "Fan" with 1234.
  for (const Case c : {Case{"b", "Fan", 1234, false}, Case{"b", "Fan", 1235, true}, Case{"a", "Other", 1, false},
                       Case{"c", "fan", 1234, true}}) {
    auto added = store_->add_player({c.id, c.name, c.tag});
    ASSERT_TRUE(added) << added.error();
    EXPECT_EQ(*added, c.added) << c.id << " " << c.name << "#" << c.tag;
  }
  auto a = store_->player("a");
  // The outer test is for a call that worked, the inner one for a player that was found. A missing
  // player is a success holding nothing, as the check on nobody shows.
  ASSERT_TRUE(a && *a);
  EXPECT_EQ((*a)->name, "Fan") << "a refused add leaves the first player as it was";
  EXPECT_EQ((*a)->tag, 1234);
  auto nobody = store_->player("zz");
  ASSERT_TRUE(nobody);
  EXPECT_FALSE(*nobody);
}

TEST_P(BoardStoreTest, ARegistrationHoldsOnePlayerAndOutlivesTheStore) {
  // Holds pieces of an SQL statement and of the Redis protocol, line breaks included. The last row
  // must find its player under exactly this text.
  const std::string hostile = "r'); DROP TABLE registrations; --\r\n*1\r\n$8\r\nFLUSHALL\r\n";
  struct Case {
    const char* id;
    const char* name;
    int tag;
    std::string registration;
    bool added;
    const char* holder;  // who registered() finds under the registration afterwards; "" for nobody
  };
  const Case cases[] = {
      {"a", "Ann", 1, "reg-a", true, "a"},
      {"b", "Bo", 2, "reg-a", false, "a"},  // the registration is taken: b is not stored
      {"b", "Bo", 2, "", true, ""},         // so Bo#0002 is still free
      {"c", "Ann", 1, "reg-c", false, ""},  // name#tag taken: the registration stays free
      {"c", "Cy", 3, "reg-c", true, "c"},
      {"a", "Di", 4, "reg-d", false, ""},  // the id is taken
      {"h", "Hal", 5, hostile, true, "h"},
  };
  // Each row starts from what the earlier ones left behind. A refused add must leave nothing,
  // neither player, name with tag, nor registration, or a later row reusing that part would be
  // refused too.
  for (const Case& c : cases) {
    auto added = store_->add_player({c.id, c.name, c.tag}, c.registration);
    ASSERT_TRUE(added) << added.error();
    EXPECT_EQ(*added, c.added) << c.id << " " << c.name << "#" << c.tag << " under " << c.registration;
    if (c.registration.empty()) continue;
    auto holder = store_->registered(c.registration);
    ASSERT_TRUE(holder) << holder.error();
    EXPECT_EQ(*holder ? (*holder)->id : "", c.holder) << c.registration;
  }
  auto b = store_->player("b");
  ASSERT_TRUE(b && *b);
  EXPECT_EQ((*b)->name, "Bo");

  // The second store is opened before the assignment destroys the first, so for a moment both are
  // open on the same data. What the new one finds must come from the file or from Redis.
  store_ = open();
  ASSERT_TRUE(store_);
  auto a = store_->registered("reg-a");
  ASSERT_TRUE(a) << a.error();
  ASSERT_TRUE(*a) << "kept by the store, not by the process";
  EXPECT_EQ((*a)->id, "a");
  EXPECT_EQ((*a)->name, "Ann");
  EXPECT_EQ((*a)->tag, 1);
  auto nobody = store_->registered("reg-none");
  ASSERT_TRUE(nobody);
  EXPECT_FALSE(*nobody);
}

TEST_P(BoardStoreTest, BestsListEveryBoardThePlayerHasPlayed) {
  add("a", "Ann", 1);
  add("b", "Bo", 2);
  submit("Leaderboard0", "a", 5);
  submit("Leaderboard4", "a", 40);
  submit("Leaderboard4", "a", 30);
  submit("Leaderboard5", "b", 7);
  // The result holds only boards the player has a score on. Leaderboard5 was played by b alone and
  // Song3 by nobody, so both must be absent rather than listed as 0.
  auto bests = store_->bests("a", {"Leaderboard0", "Leaderboard4", "Leaderboard5", "Song3"});
  ASSERT_TRUE(bests) << bests.error();
  EXPECT_EQ(*bests, (std::map<std::string, int64_t>{{"Leaderboard0", 5}, {"Leaderboard4", 40}}));
}

TEST_P(BoardStoreTest, ClientTextIsDataNeverCode) {
  // Ids and names that would break a query or a protocol line built as text.
  const std::string hostile[] = {"x'); DROP TABLE bests; --", "a\r\n*1\r\n$8\r\nFLUSHALL\r\n", "{players}", "\"%s%n"};
  int tag = 0;
  for (const std::string& id : hostile) {
    add(id, id, tag++);
    // The tag was already raised on the line above, so the scores are 101 to 104 and the last
    // string leads the board.
    submit("Leaderboard6", id, 100 + tag);
  }
  auto top = store_->top("Leaderboard6", 10);
  ASSERT_TRUE(top) << top.error();
  ASSERT_EQ(top->size(), std::size(hostile));
  for (const BoardEntry& e : *top) EXPECT_EQ(e.player, e.name) << "kept verbatim";
  EXPECT_EQ((*top)[0].player, hostile[3]);
}

TEST_P(BoardStoreTest, ThreadsSubmittingAtOnceLoseNothing) {
  constexpr int kThreads = 8, kEach = 25;
  for (int t = 0; t < kThreads; ++t) add("t" + std::to_string(t), "T", t);
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is copied because the loop goes on changing t. The rest is captured by
    // reference, which holds because the threads are joined before the test ends.
    threads.emplace_back([&, t] {
      for (int i = 1; i <= kEach; ++i) {
        // Each thread raises only its own player, with scores that rise at every step, so each
        // submission should be an improvement. Listing the board in between mixes reads with the
        // writes of the other threads.
        if (!store_->submit("Leaderboard7", "t" + std::to_string(t), t * 1000 + i)) ++failures;
        if (!store_->top("Leaderboard7", 10)) ++failures;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures, 0);
  auto top = store_->top("Leaderboard7", 100);
  ASSERT_TRUE(top);
  ASSERT_EQ(top->size(), static_cast<size_t>(kThreads));
  // Player t ends on t * 1000 + 25, and the ranges do not overlap, so the order is fixed whatever
  // the timing: 7025 for t7 at the top, down to 25 for t0.
  for (int r = 0; r < kThreads; ++r) EXPECT_EQ((*top)[r].score, (kThreads - 1 - r) * 1000 + kEach) << "rank " << r + 1;
}

TEST_P(BoardStoreTest, AcceptedScoresSurviveAKilledServer) {
  // Closed before the fork, since a SQLite connection must not be carried into a child process,
  // and two processes sharing one socket would mix up their replies.
  store_.reset();
  // A server process keeps scores, tells us it has, and is killed outright.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t server = fork();
  if (server == 0) {
    auto store = open();
    // A store error and a refused player both become false here, so the parent learns of either
    // through the 'n' below.
    bool ok = store && store->add_player({"a", "Ann", 1}).value_or(false);
    for (int s = 1; ok && s <= 20; ++s) ok = static_cast<bool>(store->submit("Leaderboard8", "a", s * 10));
    const char answer = ok ? 'y' : 'n';
    (void)!write(ready[1], &answer, 1);
    // Keeps the child alive with its store still open, so the kill hits a running server and no
    // destructor gets to flush or close anything.
    pause();
    // Unlike exit(), this skips the static destructors the child inherited, among them the one of
    // the shared Redis server.
    _exit(0);
  }
  char answer = 0;
  // Waits for the child's answer, so the kill cannot come before the twenty scores were
  // acknowledged.
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  kill(server, SIGKILL);
  // Waits until the process is really gone, so that its file locks and connections are released
  // before the store is opened again.
  waitpid(server, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  ASSERT_EQ(answer, 'y') << "the killed server could not keep its scores";
  if (GetParam() == Backend::Redis) redis().crash_and_restart();  // and Redis with it, from its append-only file

  store_ = open();
  ASSERT_TRUE(store_);
  auto top = store_->top("Leaderboard8", 10);
  ASSERT_TRUE(top) << top.error();
  ASSERT_EQ(top->size(), 1u);
  EXPECT_EQ((*top)[0].score, 200);
  EXPECT_EQ((*top)[0].name, "Ann");
}

TEST_P(BoardStoreTest, ACountedSubmissionSpendsAllowancesOnlyWhenItChangesTheBoard) {
  MemoryAllowances memory;
  // The counts are kept by the store when it offers that and in this process otherwise. The steps
  // below are the same for both and must end the same.
  Allowances& allowances = store_->shared_allowances() ? *store_->shared_allowances() : memory;
  EXPECT_EQ(store_->shared_allowances() != nullptr, GetParam() == Backend::Redis)
      << "only the store that several servers share keeps the counts";
  add("p1", "Ann", 1);
  using Kind = CountedSubmission::Kind;
  // The address may act three times, the player twice.
  const Allowance charges[] = {{name_ + "-address", 3}, {name_ + "-player", 2}};
  struct Step {
    const char* what;
    const char* player;
    int64_t score;
    Kind kind;
    int64_t best;
  };
  // Spending, as address and player: the first score makes it 1 and 1, the next two change nothing
  // and cost nothing, 120 makes it 2 and 2, and 130 takes the address to 3 while the player's
  // limit of 2 refuses it.
  const Step steps[] = {
      {"a first score", "p1", 100, Kind::improved, 100},
      {"the same score again changes nothing", "p1", 100, Kind::unchanged, 100},
      {"a lower one neither", "p1", 50, Kind::unchanged, 100},
      {"a better one spends the player's second", "p1", 120, Kind::improved, 120},
      {"a third better one finds the player's allowance spent", "p1", 130, Kind::limited, 0},
      {"the refusal left the best as it was", "p1", 120, Kind::unchanged, 120},
      {"an unknown player changes nothing", "nobody", 500, Kind::unknown_player, 0},
  };
  for (const Step& s : steps) {
    auto outcome = store_->submit_counted("Leaderboard0", s.player, s.score, charges, allowances);
    ASSERT_TRUE(outcome) << s.what << ": " << outcome.error();
    EXPECT_EQ(outcome->kind, s.kind) << s.what;
    // A refused submission reports when to try again instead of a best, so the 0 in that row is
    // only a filler and is not compared.
    if (s.kind == Kind::limited) {
      EXPECT_GT(outcome->charge.retry_after.count(), 0) << s.what;
    } else if (s.kind != Kind::unknown_player) {
      EXPECT_EQ(outcome->best, s.best) << s.what;
    }
  }
  // The address was charged three times (the refused one too, as every
  // attempt from an address counts): it has no room left either.
  const Allowance address_alone[] = {charges[0]};
  // Charging the address without the player shows that it is the address's own count that refuses.
  auto charged = allowances.charge(address_alone);
  ASSERT_TRUE(charged) << charged.error();
  EXPECT_FALSE(charged->allowed) << "the address's three were spent";
}

// Runs each TEST_P once per backend. The lambda names the runs, and that name also ends up in the
// folder and key prefix made by SetUp.
INSTANTIATE_TEST_SUITE_P(Backends, BoardStoreTest, ::testing::Values(Backend::Sqlite, Backend::Redis),
                         [](const auto& info) { return info.param == Backend::Sqlite ? "Sqlite" : "Redis"; });

TEST(RedisAddress, ParsesHostAndPort) {
  struct Case {
    const char* url;
    bool ok;
    const char* host;
    int port;
    int database = 0;
  };
  // A missing port means 6379 and a missing database 0. Port 0, a port above the 16-bit range,
  // trailing characters, a user part, an empty host, another scheme and a database that is not a
  // plain number are all refused.
  for (const Case c :
       {Case{"redis://127.0.0.1:6380", true, "127.0.0.1", 6380}, Case{"redis://cache", true, "cache", 6379},
        Case{"redis://h:0", false, "", 0}, Case{"redis://h:99999", false, "", 0}, Case{"redis://", false, "", 0},
        Case{"http://h:1", false, "", 0}, Case{"redis://user@h:1", false, "", 0}, Case{"redis://h:1x", false, "", 0},
        Case{"redis://h:6390/3", true, "h", 6390, 3}, Case{"redis://h/2", true, "h", 6379, 2},
        Case{"redis://h:1/x", false, "", 0}, Case{"redis://h:1/-1", false, "", 0}}) {
    auto a = parse_redis_address(c.url);
    EXPECT_EQ(a.ok(), c.ok) << c.url;
    if (a && c.ok) {
      EXPECT_EQ(a->host, c.host) << c.url;
      EXPECT_EQ(a->port, c.port) << c.url;
      EXPECT_EQ(a->database, c.database) << c.url;
    }
  }
}

// Scores written straight into the file (a bulk load, or a file of an
// earlier layout, which counted ranks another way) come without rank bands;
// opening the file cuts them, so ranks are right from the first query.
TEST(BoardStoreSqlite, ScoresWithoutRankBandsAreBandedWhenTheFileOpens) {
  const auto folder = std::filesystem::temp_directory_path() / ("velora-bulk-boards-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto file = folder / "boards.sqlite3";
  // The store is a temporary that is destroyed at the end of this statement, so the file has its
  // tables and is closed before it is written to directly.
  ASSERT_TRUE(open_sqlite_board_store(file)) << "creates the tables";
  constexpr int kPlayers = 3000;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // One transaction around the 6000 inserts saves a commit for each. The extra table stands for
  // the earlier layout, so opening must also cope with finding it there.
  std::string sql = "BEGIN; CREATE TABLE rank_buckets(board, bucket, players);";
  for (int p = 0; p < kPlayers; ++p) {
    sql += fmt::format("INSERT INTO players VALUES('{0:05}', 'Fan', {0});", p);
    // Seven different scores over 3000 players make long ties, 428 or 429 players each, so a rank
    // depends mostly on the id order within a tie.
    sql += fmt::format("INSERT INTO bests VALUES('Leaderboard5', '{:05}', {});", p, p % 7);
  }
  sql += "COMMIT;";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);

  auto store = open_sqlite_board_store(file);
  ASSERT_TRUE(store) << store.error();
  // Best first, ties by the higher id. 428 players score 6 (2995 the highest
  // id of them, 6 the lowest); 2994 leads those on 5; 0 is last.
  struct Case {
    int player;
    int64_t rank;
  };
  for (const Case c : {Case{2995, 1}, Case{6, 428}, Case{2994, 429}, Case{0, kPlayers}}) {
    auto around = (*store)->around("Leaderboard5", fmt::format("{:05}", c.player), 0);
    ASSERT_TRUE(around && around->size() == 1u) << c.player;
    EXPECT_EQ((*around)[0].rank, c.rank) << "player " << c.player;
  }
  // Player 0 was last at rank 3000 and now leads, so the raise has to move the entry across the
  // whole board.
  auto submitted = (*store)->submit("Leaderboard5", "00000", 100);
  ASSERT_TRUE(submitted) << submitted.error();
  auto top = (*store)->around("Leaderboard5", "00000", 0);
  ASSERT_TRUE(top && top->size() == 1u);
  EXPECT_EQ((*top)[0].rank, 1) << "a banded file takes new scores as usual";
  // Resets the store held in the result, so the file is closed before its folder is removed.
  store->reset();
  std::filesystem::remove_all(folder);
}

// Killing a Redis that keeps no append-only file loses acknowledged players:
// the server says so when it starts on one, and its stats line repeats it.
TEST(BoardStoreRedis, ARedisThatPersistsLittleOrNothingIsWarnedOf) {
  struct Case {
    const char* what;
    testing_support::RedisPersistence persistence;
    const char* warning;  // empty: none
  };
  const Case cases[] = {
      {"append-only file", {true, ""}, ""},
      {"snapshots only, as Redis ships", {false, "3600 1 300 100 60 10000"}, "keeps no append-only file"},
      {"nothing at all", {false, ""}, "persists nothing"},
  };
  for (const Case& c : cases) {
    // Each case needs its own server, because persistence is set when one is started. It is
    // declared before the store and so outlives it.
    testing_support::RedisServer server(c.persistence);
    if (!server.available()) GTEST_SKIP() << server.reason();
    // The capture has to start before the store is opened, as the warning is written during
    // opening.
    testing_support::LogCapture log;
    auto opened = open_redis_board_store({.address = {"127.0.0.1", server.port()}});
    ASSERT_TRUE(opened) << c.what << ": " << opened.error();
    const std::string gap = (*opened)->durability_gap();
    if (std::string(c.warning).empty()) {
      EXPECT_EQ(gap, "") << c.what;
      EXPECT_EQ(log.text().find("warning"), std::string::npos) << c.what << ": " << log.text();
      continue;
    }
    EXPECT_NE(gap.find(c.warning), std::string::npos) << c.what << ": " << gap;
    EXPECT_NE(gap.find("appendonly yes"), std::string::npos) << c.what << ": it says what to set";
    // The log must carry the same sentence durability_gap() returns, so the two cannot drift
    // apart.
    EXPECT_NE(log.text().find("warning " + gap), std::string::npos) << c.what << ": warned at start: " << log.text();
  }
}

// A refused connection has to come back as an error result from opening, not later from the first
// query.
TEST(BoardStoreRedis, AnUnreachableRedisIsAnErrorNotAHang) {
  auto opened = open_redis_board_store({.address = {"127.0.0.1", 1}, .timeout_seconds = 0.5});
  EXPECT_FALSE(opened) << "nothing listens on port 1";
}

}  // namespace
}  // namespace velora::platform
