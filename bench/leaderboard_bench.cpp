// The shared leaderboards, in one run:
// - through the HTTP API at 16 and at 256 keep-alive clients: signed
//   submissions a second (half of them raising the player's best) and top-10
//   reads a second (with their p99), on SQLite and on Redis, against the same
//   server's requests a second for a 512-byte static file at the same number
//   of clients (the floor: the server's own request path with no leaderboard
//   work), taken in turns with each case. Goals on Redis: top-10 ≥ 0.6× and
//   submit ≥ 0.4× the floor. Top-10 pages are kept for a second, as
//   velora-server keeps them by default;
// - behind nginx at 256 clients: Redis submissions and top-10 reads through
//   one and through three servers, against nginx serving the static file
//   itself (vs_nginx), to show how the API scales out;
// - the store alone with 1,000,000 players on one board: p99 of a rank query
//   (the player's rank with five entries above and below) and of a top-10
//   read. Goals: p99 ≤ 5 ms on Redis, ≤ 20 ms on SQLite (absolute figures;
//   no floor exists for an index lookup);
// - through the API on SQLite at 1,000,000 players: the rank with its
//   neighbours on three shapes of board (goal p99 ≤ 10 ms), and half-raising
//   submissions (goal ≥ 15,000 a second, p99 ≤ 20 ms), each beside the
//   static file taken in turns with it (floor_per_second, floor_p99_us).
// Read the counters: per_second, p99_us, and vs_floor (per_second over the
// static file's). Redis parts are skipped, saying why, when redis-server is
// not installed.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <hiredis/hiredis.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "../tests/support/nginx.hpp"
#include "../tests/support/redis_server.hpp"
#include "platform/util/signature.hpp"
#include "server/content_server.hpp"
#include "server/leaderboard/leaderboard_service.hpp"
#include "server/leaderboard/redis_board_store.hpp"
#include "server/leaderboard/sqlite_board_store.hpp"

namespace {
using namespace velora::platform;
using Clock = std::chrono::steady_clock;

constexpr int kClients = 16;
constexpr int kManyClients = 256;
constexpr int kRequestsPerClient = 1500;
// Every load sends about as many requests, however many clients share them.
int requests_for(int clients) { return std::max(100, kClients * kRequestsPerClient / clients); }
constexpr int kPlayersPerClient = 8;
constexpr int kMillion = 1'000'000;
constexpr int kQueries = 3000;
constexpr const char* kBoard = "Leaderboard0";
constexpr int kBoardCeiling = 2'000'000'000;

// The benchmark's files, gone when it ends (a million players' boards take
// hundreds of MB).
std::filesystem::path scratch() {
  struct Folder {
    std::filesystem::path path;
    Folder() : path(std::filesystem::temp_directory_path() / ("velora-lb-bench-" + std::to_string(getpid()))) {
      std::filesystem::remove_all(path);
      std::filesystem::create_directories(path / "served");
      std::ofstream(path / "served" / "small.txt") << std::string(512, 'x');
    }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder root;
  return root.path;
}

// Built on the first call, which only the Redis variants make, so a run limited to SQLite never
// constructs it.
velora::testing_support::RedisServer& redis() {
  static velora::testing_support::RedisServer server;
  return server;
}

// Zero-padded to 32 hex digits, counting from one: player 0 ends in 1 and player 254 in ff.
// Loading and querying both go through here, so an index names the same player on either side.
std::string player_id(int n) {
  char id[40];
  snprintf(id, sizeof id, "%032x", n + 1);
  return id;
}

struct Load {
  double per_second = 0, p99_us = 0;
  bool ok = true;
};

// What a run of requests measured, before it is summed up: runs taken in
// turns add up to one.
struct Timings {
  double seconds = 0;
  std::vector<double> latencies_us;
  bool ok = true;

  void add(const Timings& other) {
    seconds += other.seconds;
    latencies_us.insert(latencies_us.end(), other.latencies_us.begin(), other.latencies_us.end());
    ok = ok && other.ok;
  }
  Load load() {
    std::sort(latencies_us.begin(), latencies_us.end());
    return {static_cast<double>(latencies_us.size()) / seconds, latencies_us[latencies_us.size() * 99 / 100], ok};
  }
};

using Prepare = std::function<void(CURL*, int client, int i, curl_slist** headers, std::string* body)>;

// `clients` threads, each on its own keep-alive connection, each running
// `requests` requests that `prepare` sets up on its handle.
Timings time_requests(const Prepare& prepare, int clients, int requests) {
  std::vector<std::vector<double>> latencies(clients);
  std::atomic<bool> ok{true};
  const auto start = Clock::now();
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      CURL* e = curl_easy_init();
      std::string sink, body;
      curl_easy_setopt(
          e, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t n, void*) { return size * n; });
      curl_easy_setopt(e, CURLOPT_WRITEDATA, &sink);
      latencies[c].reserve(requests);
      for (int i = 0; i < requests; ++i) {
        curl_slist* headers = nullptr;
        prepare(e, c, i, &headers, &body);
        const auto t0 = Clock::now();
        const CURLcode rc = curl_easy_perform(e);
        latencies[c].push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        long status = 0;
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
        if (rc != CURLE_OK || status != 200) ok = false;
        curl_slist_free_all(headers);
      }
      curl_easy_cleanup(e);
    });
  }
  for (auto& t : threads) t.join();
  Timings timings{std::chrono::duration<double>(Clock::now() - start).count(), {}, ok};
  for (auto& l : latencies) timings.latencies_us.insert(timings.latencies_us.end(), l.begin(), l.end());
  return timings;
}

Load drive(const Prepare& prepare, int clients = kClients, int requests = kRequestsPerClient) {
  return time_requests(prepare, clients, requests).load();
}

// Ours and its floor in turns, kTurns of each, the floor first on every
// other turn, so that both meet the same busy and quiet moments of a shared
// machine and their ratio holds however the load around them moves.
constexpr int kTurns = 4;
struct Paired {
  Load ours, floor;
};
Paired in_turns(const Prepare& ours, const Prepare& floor, int clients, int requests) {
  Timings o, f;
  const int each = std::max(1, requests / kTurns);
  for (int turn = 0; turn < kTurns; ++turn) {
    if (turn % 2 == 1) f.add(time_requests(floor, clients, each));
    o.add(time_requests(ours, clients, each));
    if (turn % 2 == 0) f.add(time_requests(floor, clients, each));
  }
  return {o.load(), f.load()};
}

// One server with the leaderboards on `store`, limits out of the way.
struct Served {
  // Declared before the server so that it is destroyed after it: the server's route comes from
  // this service.
  std::unique_ptr<LeaderboardService> service;
  std::unique_ptr<ContentServer> server;

  explicit Served(std::shared_ptr<BoardStore> store, std::chrono::milliseconds top_cache = {}) {
    LeaderboardServiceDef def{.store = std::move(store),
                              .server_key = "bench-key-0123456789abcdef",
                              .ceilings = {{kBoard, kBoardCeiling}},
                              .limits = {.per_player = 1 << 30, .per_address = 1 << 30, .top_cache = top_cache}};
    service = std::make_unique<LeaderboardService>(std::move(def));
    ContentServerDef sd;
    sd.root = scratch() / "served";
    sd.threads = 2 * kClients;                     // the same at every load: the comparison is of the request path
    sd.limits.max_connections_per_address = 1024;  // every bench client comes from 127.0.0.1
    sd.trusted_proxies = *TrustedProxies::parse({"127.0.0.1"});  // nginx, when it is in front
    sd.apis.push_back(service->route());
    server = std::move(*ContentServer::start(sd));
  }
};

// The floors of this run, by the number of clients that measured them.
std::map<int, double>& floors() {
  static std::map<int, double> measured;
  return measured;
}

void report(benchmark::State& state, const Load& load, int clients, bool floor = false) {
  if (!load.ok) state.SkipWithError("a request failed");
  if (floor) floors()[clients] = load.per_second;
  state.counters["clients"] = clients;
  state.counters["per_second"] = load.per_second;
  state.counters["p99_us"] = load.p99_us;
  if (floors().count(clients)) state.counters["vs_floor"] = load.per_second / floors()[clients];
}

// Against the floor taken in turns with it: vs_floor is that ratio.
void report(benchmark::State& state, const Paired& run, int clients) {
  report(state, run.ours, clients);
  if (!run.floor.ok) state.SkipWithError("a request for the static file failed");
  state.counters["floor_per_second"] = run.floor.per_second;
  state.counters["vs_floor"] = run.ours.per_second / run.floor.per_second;
}

// `name` keeps the benchmarks' data apart: "submit" becomes the file submit.sqlite3 or the key
// prefix "submit:". The result is null if the store cannot be opened.
std::shared_ptr<BoardStore> open_store(bool on_redis, const std::string& name) {
  auto opened = on_redis ? open_redis_board_store({.address = {"127.0.0.1", redis().port()},
                                                   .key_prefix = name + ":",
                                                   .connections = 2 * kClients})
                         : open_sqlite_board_store(scratch() / (name + ".sqlite3"), 2 * kClients);
  return opened ? std::shared_ptr<BoardStore>(std::move(*opened)) : nullptr;
}

bool skip_without_redis(benchmark::State& state, bool on_redis) {
  if (on_redis && !redis().available()) {
    state.SkipWithError(redis().reason().c_str());
    return true;
  }
  return false;
}

Prepare get(const std::string& url) {
  return [url](CURL* e, int, int, curl_slist**, std::string*) { curl_easy_setopt(e, CURLOPT_URL, url.c_str()); };
}

// Signed submissions to `url`, `per_client` for each client, client c's
// k-th for player_of(c, k): every other one raises the player's best (the
// scores climb over every run), the others (0) change nothing. They are made
// and signed before the clock starts, as a client holds its token and signs
// each body anyway: the load on the server is the same, and the benchmark
// does not time its own hashing. Each run of requests goes on where the last
// one stopped.
using PlayerOf = std::function<int(int client, int k)>;
Prepare submissions(const std::string& url, const LeaderboardService& service, int clients, int per_client,
                    const PlayerOf& player_of) {
  struct Signed {
    std::string body;
    curl_slist* headers = nullptr;
  };
  struct Made {
    std::vector<std::vector<Signed>> of_client;
    std::vector<int> next;
    ~Made() {
      for (auto& list : of_client) {
        for (Signed& s : list) curl_slist_free_all(s.headers);
      }
    }
  };
  static std::atomic<int64_t> next_raise{1'000'000'000};
  auto made = std::make_shared<Made>();
  made->of_client.resize(clients);
  made->next.resize(clients);
  for (int c = 0; c < clients; ++c) {
    for (int k = 0; k < per_client; ++k) {
      const std::string player = player_id(player_of(c, k));
      const int64_t score = k % 2 == 0 ? next_raise++ : 0;
      Signed s{fmt::format(R"({{"player":"{}","board":"{}","score":{}}})", player, kBoard, score)};
      s.headers = curl_slist_append(
          nullptr, ("X-Velora-Signature: " + hmac_sha256_hex(service.token_of(player), s.body)).c_str());
      made->of_client[c].push_back(std::move(s));
    }
  }
  return [url, made](CURL* e, int c, int, curl_slist**, std::string*) {
    const Signed& s = made->of_client[c][made->next[c]++ % made->of_client[c].size()];
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, s.headers);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, s.body.c_str());
  };
}

// Each client for its own kPlayersPerClient players.
Prepare submissions(const std::string& url, const LeaderboardService& service, int clients) {
  return submissions(url, service, clients, requests_for(clients),
                     [](int c, int k) { return c * kPlayersPerClient + k % kPlayersPerClient; });
}

void add_players(BoardStore& store, int clients) {
  for (int p = 0; p < clients * kPlayersPerClient; ++p) store.add_player({player_id(p), "Bench", p});
}

void fill_board(BoardStore& store) {
  for (int p = 0; p < 1000; ++p) {
    store.add_player({player_id(p), "Bench", p});
    store.submit(kBoard, player_id(p), p * 13 % 5000);
  }
}

// Arg: clients. The floor alone, for its figure in the table; every other
// Http_ case takes its own floor in turns with it.
void Http_Floor_StaticSmallFile(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  Served served(open_store(false, "floor"));
  for (auto _ : state) {
    report(state, drive(get(served.server->base() + "/small.txt"), clients, requests_for(clients)), clients, true);
  }
}
BENCHMARK(Http_Floor_StaticSmallFile)
    ->Arg(kClients)
    ->Arg(kManyClients)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Args: 0 SQLite, 1 Redis; clients.
void Http_Submit(benchmark::State& state) {
  const bool on_redis = state.range(0) == 1;
  const int clients = static_cast<int>(state.range(1));
  if (skip_without_redis(state, on_redis)) return;
  auto store = open_store(on_redis, "submit" + std::to_string(clients));
  add_players(*store, clients);
  Served served(store);
  const std::string url = served.server->base() + kLeaderboardPrefix + "/boards/" + kBoard + "/scores";
  const Prepare ours = submissions(url, *served.service, clients), floor = get(served.server->base() + "/small.txt");
  for (auto _ : state) report(state, in_turns(ours, floor, clients, requests_for(clients)), clients);
  state.SetLabel(on_redis ? "redis" : "sqlite");
}
BENCHMARK(Http_Submit)
    ->ArgsProduct({{0, 1}, {kClients, kManyClients}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Args: 0 SQLite, 1 Redis; clients. Pages kept for a second, as velora-server does.
void Http_Top10(benchmark::State& state) {
  const bool on_redis = state.range(0) == 1;
  const int clients = static_cast<int>(state.range(1));
  if (skip_without_redis(state, on_redis)) return;
  auto store = open_store(on_redis, "top" + std::to_string(clients));
  fill_board(*store);
  Served served(store, std::chrono::seconds(1));
  const std::string url = served.server->base() + kLeaderboardPrefix + "/boards/" + kBoard + "/top?n=10";
  for (auto _ : state) {
    report(state, in_turns(get(url), get(served.server->base() + "/small.txt"), clients, requests_for(clients)),
           clients);
  }
  state.SetLabel(on_redis ? "redis" : "sqlite");
}
BENCHMARK(Http_Top10)
    ->ArgsProduct({{0, 1}, {kClients, kManyClients}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// nginx in front of `backends` servers on one Redis (or, with none, serving
// the static file itself), its workers as many as one server's threads.
struct Fronted {
  std::vector<std::unique_ptr<Served>> servers;
  std::unique_ptr<velora::testing_support::Nginx> nginx;

  Fronted(const std::filesystem::path& program, int backends, const std::string& prefix) {
    for (int i = 0; i < backends; ++i) {
      servers.push_back(std::make_unique<Served>(open_store(true, prefix), std::chrono::seconds(1)));
    }
    const auto dir = scratch() / ("nginx-" + prefix + "-" + std::to_string(backends));
    nginx = std::make_unique<velora::testing_support::Nginx>(program, dir, 4, [&](int port) {
      std::string sites;
      if (!servers.empty()) {
        sites += "  upstream velora {\n";
        for (auto& s : servers) sites += "    server 127.0.0.1:" + std::to_string(s->server->port()) + ";\n";
        sites += "    keepalive 256;\n  }\n";
      }
      sites += "  server {\n    listen 127.0.0.1:" + std::to_string(port) + ";\n    root " +
               (scratch() / "served").string() + ";\n";
      if (!servers.empty()) {
        sites +=
            "    location /leaderboards/ {\n      proxy_pass http://velora;\n      proxy_http_version 1.1;\n"
            "      proxy_set_header Connection \"\";\n"
            "      proxy_set_header X-Forwarded-For $proxy_add_x_forwarded_for;\n    }\n";
      }
      return sites + "  }\n";
    });
  }
};

double& nginx_floor() {
  static double value = 0;
  return value;
}

// Arg: 0 nginx serving the static file (the floor); 1 and 3: servers behind it.
void Nginx_Front(benchmark::State& state) {
  const int backends = static_cast<int>(state.range(0));
  const bool submit = state.range(1) == 1;
  const auto program = velora::testing_support::nginx_program();
  if (!program) {
    state.SkipWithError("nginx is not installed (scripts/bootstrap --bench installs nginx-light)");
    return;
  }
  if (skip_without_redis(state, backends > 0)) return;
  const std::string prefix = std::string(submit ? "fsubmit" : "ftop") + std::to_string(backends);
  Fronted front(*program, backends, prefix);
  if (!front.nginx->ready()) {
    state.SkipWithError("nginx did not start");
    return;
  }
  if (backends > 0) {
    const std::shared_ptr<BoardStore> store = open_store(true, prefix);
    if (submit) add_players(*store, kManyClients);
    else fill_board(*store);
  }
  const std::string base = front.nginx->base();
  const Prepare prepare = backends == 0 ? get(base + "/small.txt")
                          : submit      ? submissions(base + kLeaderboardPrefix + "/boards/" + kBoard + "/scores",
                                                      *front.servers[0]->service, kManyClients)
                                        : get(base + kLeaderboardPrefix + "/boards/" + kBoard + "/top?n=10");
  for (auto _ : state) {
    const Load load = drive(prepare, kManyClients, requests_for(kManyClients));
    report(state, load, kManyClients);
    if (backends == 0) nginx_floor() = load.per_second;
    if (nginx_floor() > 0) state.counters["vs_nginx"] = load.per_second / nginx_floor();
  }
  state.SetLabel(backends == 0 ? "nginx, static file" : submit ? "redis submit" : "redis top 10");
}
BENCHMARK(Nginx_Front)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({3, 0})
    ->Args({1, 1})
    ->Args({3, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// How a million players' scores sit on a board: spread over ten million
// points, crowded into 0…375 (a board with a low ceiling), or all one score.
enum class Shape { Spread, Narrow, OneScore };
constexpr const char* kShapeNames[] = {"spread", "narrow", "one score"};

int64_t score_of(Shape shape, std::mt19937& random) {
  switch (shape) {
    case Shape::Spread:
      return static_cast<int64_t>(random() % 10'000'000);
    case Shape::Narrow:
      return static_cast<int64_t>(random() % 376);
    case Shape::OneScore:
      return 250;
  }
  return 0;
}

// A million players loaded in bulk, past the store's one-at-a-time calls
// (the layout of each backend is written out here for that alone).
void load_million_sqlite(const std::filesystem::path& file, Shape shape = Shape::Spread) {
  { auto created = open_sqlite_board_store(file, 1); }
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt *player = nullptr, *best = nullptr;
  // Names repeat every 10,000 players, as tags do not: Fan0#0001 … Fan99#9999.
  sqlite3_prepare_v2(db, "INSERT INTO players(id, name, tag) VALUES(?1, 'Fan' || (?3 / 10000), ?2)", -1, &player,
                     nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO bests(board, player, score) VALUES(?1, ?2, ?3)", -1, &best, nullptr);
  std::mt19937 random(7);
  for (int p = 0; p < kMillion; ++p) {
    const std::string id = player_id(p);
    sqlite3_bind_text(player, 1, id.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_int(player, 2, p % 10000);
    sqlite3_bind_int(player, 3, p);
    sqlite3_step(player);
    sqlite3_reset(player);
    sqlite3_bind_text(best, 1, kBoard, -1, SQLITE_STATIC);
    sqlite3_bind_text(best, 2, id.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_int64(best, 3, score_of(shape, random));
    sqlite3_step(best);
    sqlite3_reset(best);
  }
  sqlite3_finalize(player);
  sqlite3_finalize(best);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

void load_million_redis(const std::string& prefix) {
  redisContext* c = redisConnect("127.0.0.1", redis().port());
  std::mt19937 random(7);
  // `prefix` has to equal the store's name plus a colon, as "million:" does for "million", or the
  // store would look under other keys.
  const std::string board_key = prefix + "lb:{" + kBoard + "}:bests", players_key = prefix + "lb:{players}:ids";
  constexpr int kBatch = 1000;
  // The batch size has to divide kMillion evenly, since the inner loop always adds a full batch.
  for (int from = 0; from < kMillion; from += kBatch) {
    std::vector<std::string> zadd{"ZADD", board_key}, hset{"HSET", players_key};
    for (int p = from; p < from + kBatch; ++p) {
      zadd.push_back(std::to_string(random() % 10'000'000));
      zadd.push_back(player_id(p));
      hset.push_back(player_id(p));
      hset.push_back(fmt::format("Fan#{:04}", p % 10000));
    }
    for (auto* args : {&zadd, &hset}) {
      std::vector<const char*> argv;
      std::vector<size_t> lengths;
      for (const auto& a : *args) {
        argv.push_back(a.data());
        lengths.push_back(a.size());
      }
      // Only queues the command; the first redisGetReply below sends both, so a batch costs one
      // round trip.
      redisAppendCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lengths.data());
    }
    // One reply for each queued command; an unread one would be taken for the next batch's.
    for (int r = 0; r < 2; ++r) {
      void* reply = nullptr;
      redisGetReply(c, &reply);
      freeReplyObject(reply);
    }
  }
  redisFree(c);
}

// Sorts the caller's samples in place and needs at least one; 3,000 samples give element 2,970.
double p99_of(std::vector<double>& us) {
  std::sort(us.begin(), us.end());
  return us[us.size() * 99 / 100];
}

void Million_RankAndTop10(benchmark::State& state) {
  const bool on_redis = state.range(0) == 1;
  if (skip_without_redis(state, on_redis)) return;
  std::shared_ptr<BoardStore> store;
  if (on_redis) {
    load_million_redis("million:");
    store = open_store(true, "million");
  } else {
    // The path has to match the one open_store builds from "million", so that the store opens the
    // loaded file.
    load_million_sqlite(scratch() / "million.sqlite3");
    store = open_store(false, "million");
  }
  // A fixed seed, so both backends are asked about the same players in the same order.
  std::mt19937 random(11);
  for (auto _ : state) {
    std::vector<double> rank_us, top_us;
    bool ok = true;
    for (int q = 0; q < kQueries; ++q) {
      const std::string player = player_id(static_cast<int>(random() % kMillion));
      auto t0 = Clock::now();
      auto around = store->around(kBoard, player, 5);
      rank_us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
      t0 = Clock::now();
      auto top = store->top(kBoard, 10);
      top_us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
      // Checked after both timings, so it adds nothing to them; one bad answer fails the whole
      // run.
      ok = ok && around && !around->empty() && top && top->size() == 10;
    }
    if (!ok) state.SkipWithError("a query failed");
    state.counters["rank_p99_us"] = p99_of(rank_us);
    state.counters["top10_p99_us"] = p99_of(top_us);
    // Printed beside the measured figures for comparison; nothing here enforces it.
    state.counters["goal_p99_us"] = on_redis ? 5000 : 20000;
  }
  state.SetLabel(on_redis ? "redis" : "sqlite");
}
BENCHMARK(Million_RankAndTop10)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Through the API on SQLite, a million players on one board of each shape:
// a player's rank with its neighbours (GET …/players/P), at 16 and at 256
// clients. Goal: p99 ≤ 10 ms on every shape.
void Million_HttpRank(benchmark::State& state) {
  const Shape shape = static_cast<Shape>(state.range(0));
  const int clients = static_cast<int>(state.range(1));
  const auto file = scratch() / fmt::format("rank-{}.sqlite3", state.range(0));
  if (!std::filesystem::exists(file)) load_million_sqlite(file, shape);
  auto opened = open_sqlite_board_store(file, 2 * kClients);
  if (!opened) return state.SkipWithError(opened.error().c_str());
  Served served(std::shared_ptr<BoardStore>(std::move(*opened)));
  const std::string base = served.server->base() + kLeaderboardPrefix + "/boards/" + kBoard + "/players/";
  const Prepare ranks = [&](CURL* e, int c, int i, curl_slist**, std::string* url) {
    *url = base + player_id(static_cast<int>((c * 7919 + i * 104729) % kMillion));
    curl_easy_setopt(e, CURLOPT_URL, url->c_str());
  };
  for (auto _ : state) {
    const Paired run = in_turns(ranks, get(served.server->base() + "/small.txt"), clients, 24000 / clients);
    report(state, run, clients);
    state.counters["floor_p99_us"] = run.floor.p99_us;
    state.counters["goal_p99_us"] = 10000;
  }
  state.SetLabel(fmt::format("sqlite, {}, {} clients", kShapeNames[state.range(0)], clients));
}
BENCHMARK(Million_HttpRank)
    ->ArgsProduct({{0, 1, 2}, {16, 256}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Through the API on SQLite at 16 clients, a million players with spread
// scores: signed submissions of which every other one raises the player's
// best (above every loaded score). Goals: p99 ≤ 20 ms and ≥ 15,000 a second.
void Million_HttpSubmitHalfImproving(benchmark::State& state) {
  const auto file = scratch() / "rank-0.sqlite3";
  if (!std::filesystem::exists(file)) load_million_sqlite(file, Shape::Spread);
  auto opened = open_sqlite_board_store(file, 2 * kClients);
  if (!opened) return state.SkipWithError(opened.error().c_str());
  Served served(std::shared_ptr<BoardStore>(std::move(*opened)));
  const std::string url = served.server->base() + kLeaderboardPrefix + "/boards/" + kBoard + "/scores";
  const Prepare ours = submissions(url, *served.service, kClients, kRequestsPerClient,
                                   [](int c, int k) { return (c + k * kClients) % kMillion; });
  for (auto _ : state) {
    report(state, in_turns(ours, get(served.server->base() + "/small.txt"), kClients, kRequestsPerClient), kClients);
    state.counters["goal_p99_us"] = 20000;
    state.counters["goal_per_second"] = 15000;
  }
  state.SetLabel("sqlite, spread, 16 clients");
}
BENCHMARK(Million_HttpSubmitHalfImproving)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
