// The game's side of the shared leaderboards against a real service on a
// content server at port 0: the offline queue, the overlays and the name prompt.
#include "platform/services/leaderboard_client.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <thread>

#include "../../support/text_contrast.hpp"
#include "platform/engine/object_path.hpp"
#include "platform/input/input.hpp"
#include "platform/input/navigation.hpp"
#include "platform/services/leaderboards.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "server/content_server.hpp"
#include "server/leaderboard/leaderboard_service.hpp"
#include "server/leaderboard/sqlite_board_store.hpp"
#include "server/server_config.hpp"
#include "support/harness.hpp"

namespace velora::platform {
namespace {
namespace fs = std::filesystem;

// A leaderboard service that can be taken down and brought back on its port.
struct Service {
  fs::path folder;
  std::shared_ptr<BoardStore> store;
  std::unique_ptr<LeaderboardService> service;
  std::unique_ptr<ContentServer> server;
  int port = 0;

  Service() {
    std::string pattern = ::testing::TempDir() + "velora-lbclient-XXXXXX";
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder";
    folder = pattern;
    fs::create_directories(folder / "served");
    store = std::move(*open_sqlite_board_store(folder / "boards.sqlite3"));
    service = std::make_unique<LeaderboardService>(LeaderboardServiceDef{
        .store = store,
        .server_key = "client-test-key-0123456789",
        .ceilings = *load_ceilings(VELORA_TEST_BIN_DIR "/content/served/" + std::string(kCeilingsFile))});
    up();
  }
  ~Service() {
    server.reset();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  void up() {
    ContentServerDef def;
    def.root = folder / "served";
    def.port = port;
    def.apis.push_back(service->route());
    auto started = ContentServer::start(def);
    ASSERT_TRUE(started) << started.error();
    server = std::move(*started);
    port = server->port();
  }
  void down() { server.reset(); }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port); }
  // Every player the service has registered, read from its file.
  int players() const {
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2((folder / "boards.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_exec(
          db, "SELECT count(*) FROM players",
          [](void* out, int, char** row, char**) {
            *static_cast<int*>(out) = std::atoi(row[0]);
            return 0;
          },
          &count, nullptr);
    }
    sqlite3_close(db);
    return count;
  }
  // Another fan with a best on `board`, straight through the store.
  void other_fan(const std::string& id, const std::string& name, const std::string& board, int64_t score) {
    ASSERT_TRUE(store->add_player({id, name, 1}).value_or(false));
    ASSERT_TRUE(store->submit(board, id, score));
  }
};

// Steps game time in small slices, giving the network real time between
// them, until `done` holds or ~10 s of real time have passed.
template <class Done>
bool pump_until(Harness& h, Done done) {
  for (int i = 0; i < 2000 && !done(); ++i) {
    h.step_seconds(0.5);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

std::string text_at(Harness& h, std::string_view path) {
  Object* o = find_by_object_path(h.engine(), path);
  return o && o->get<Text>() ? o->get<Text>()->text : "(none)";
}

Rect rect_at(Harness& h, std::string_view path) {
  Object* o = find_by_object_path(h.engine(), path);
  RectTransform* rect = o ? o->get<RectTransform>() : nullptr;
  return rect ? rect->canvas_rect() : Rect{};
}

// The card is as tall as what stands on it: the title near its top edge,
// "Close" just under `last` (the lowest thing the view shows) and just above
// the card's bottom edge, and nothing sticking out. Canvas units, y up.
void expect_card_fits(Harness& h, std::string_view last) {
  constexpr float kMargin = 60;
  const Rect card = rect_at(h, "Leaderboard/Card"), title = rect_at(h, "Leaderboard/Title"),
             below = rect_at(h, std::string("Leaderboard/") + std::string(last)),
             close = rect_at(h, "Leaderboard/Close");
  ASSERT_GT(below.h, 0) << last << " is shown";
  EXPECT_LE(card.y + card.h - (title.y + title.h), kMargin) << "the title heads the card";
  EXPECT_GE(below.y - (close.y + close.h), 0) << "Close stands under " << last;
  EXPECT_LE(below.y - (close.y + close.h), kMargin) << "with no empty stretch between them";
  EXPECT_GE(close.y - card.y, 0) << "Close is on the card";
  EXPECT_LE(close.y - card.y, kMargin) << "and ends it";
  Object* root = find_by_object_path(h.engine(), "Leaderboard");
  ASSERT_TRUE(root);
  for (Object* child : root->children()) {
    if (child->name() == "Blocker") continue;
    const Rect r = rect_at(h, "Leaderboard/" + child->name());
    EXPECT_TRUE(r.x >= card.x && r.y >= card.y && r.x + r.w <= card.x + card.w && r.y + r.h <= card.y + card.h)
        << child->name() << " lies on the card";
  }
}

TEST(LeaderboardClient, AScoreMadeOfflineIsSentOnceTheServiceAnswersAgain) {
  Service service;
  service.down();
  Harness h;
  h.resources().set_server_base(service.base());
  auto& client = h.engine().system<LeaderboardClient>();
  client.choose_name("Mina");
  client.report("Leaderboard0", 100);
  client.report("Leaderboard0", 150);
  client.report("Leaderboard0", 120);  // not a better one: the queue keeps 150
  client.report("Leaderboard1", 70);
  h.step_seconds(20);  // tries, fails, backs off
  EXPECT_EQ(client.outbox(), (std::map<std::string, int64_t>{{"Leaderboard0", 150}, {"Leaderboard1", 70}}))
      << "kept while the service is down";
  EXPECT_EQ(h.store().get_string(LeaderboardClient::kOutboxKey, ""), R"({"Leaderboard0":150,"Leaderboard1":70})")
      << "in the store, so a quit loses nothing";

  service.up();
  ASSERT_TRUE(pump_until(h, [&] { return client.outbox().empty(); })) << "sent once the service is back";
  auto top = service.store->top("Leaderboard0", 10);
  ASSERT_TRUE(top && top->size() == 1u);
  EXPECT_EQ((*top)[0].score, 150);
  EXPECT_EQ((*top)[0].name, "Mina");
  EXPECT_EQ((*top)[0].player, client.player_id());
  EXPECT_EQ(service.store->top("Leaderboard1", 10)->at(0).score, 70);

  const uint64_t requests = service.server->requests();
  h.step_seconds(200);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  h.step();
  EXPECT_EQ(service.server->requests(), requests) << "nothing is sent twice";
  EXPECT_TRUE(h.store().get_string(LeaderboardClient::kTokenKey, "").size() == 64) << "the token is kept";
}

TEST(LeaderboardClient, ARunThatEndsBeforeTheRegistrationReplyLeavesNoSecondPlayer) {
  Service service;
  const fs::path store_file = service.folder / "player" / "store.sqlite3";
  {
    Harness h({.store = Store::open(store_file)});
    h.resources().set_server_base(service.base());
    auto& client = h.engine().system<LeaderboardClient>();
    client.choose_name("Mina");
    client.report("Leaderboard0", 300);
    h.step();  // the registration is sent, and this run never reads its reply
    for (int i = 0; i < 2000 && service.players() < 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(service.players(), 1) << "the service registered the player";
    EXPECT_EQ(client.player_id(), "") << "the reply was not read";
  }
  Harness h({.store = Store::open(store_file)});  // the next run, on the same store
  h.resources().set_server_base(service.base());
  auto& client = h.engine().system<LeaderboardClient>();
  ASSERT_TRUE(pump_until(h, [&] { return client.outbox().empty(); }));
  EXPECT_EQ(service.players(), 1) << "registering again gave the same player, not another";
  auto top = service.store->top("Leaderboard0", 10);
  ASSERT_TRUE(top && top->size() == 1u);
  EXPECT_EQ((*top)[0].player, client.player_id());
  EXPECT_EQ((*top)[0].score, 300);
}

TEST(LeaderboardClient, ThePlayerIsAskedForANameTheFirstTimeOnly) {
  Harness h;  // no service at all: the boards show offline
  auto& boards = h.engine().system<Leaderboards>();
  boards.open(h.services().data_dir() / "leaderboards.sqlite3");
  boards.show("Leaderboard0");
  h.step();
  ASSERT_TRUE(boards.is_asking_name());
  EXPECT_FALSE(boards.is_showing()) << "the board waits for the name";

  h.engine().system<Input>().push_text("ab");
  h.step();
  EXPECT_EQ(text_at(h, "LeaderboardName/Card/Name/Value").substr(0, 2), "ab");
  ASSERT_TRUE(h.tap("LeaderboardName/Card/OK"));
  h.step();
  EXPECT_TRUE(boards.is_asking_name()) << "two letters are too few";
  EXPECT_NE(text_at(h, "LeaderboardName/Card/Error"), "");

  h.engine().system<Input>().push_text("ç 9");
  h.step();
  h.engine().system<Input>().push_key_code(SDLK_RETURN);
  h.step(2);
  EXPECT_FALSE(boards.is_asking_name());
  EXPECT_EQ(h.store().get_string(LeaderboardClient::kNameKey, ""), "abç 9");
  EXPECT_TRUE(boards.is_showing()) << "then the board opens";
  EXPECT_EQ(text_at(h, "Leaderboard/Status"), "offline");

  boards.close();
  boards.show_all();
  h.step();
  EXPECT_FALSE(boards.is_asking_name()) << "asked once";
  EXPECT_TRUE(boards.is_showing());
}

TEST(LeaderboardClient, TheKeyboardRingStartsOnOkSoTheTypedNameIsKept) {
  Harness h;
  auto& boards = h.engine().system<Leaderboards>();
  boards.open(h.services().data_dir() / "leaderboards.sqlite3");
  boards.show_all();
  h.step();
  h.engine().system<Input>().push_text("Mina");
  h.engine().system<Input>().push_key_code(SDLK_TAB);
  h.step();
  Button* ringed = h.engine().system<Navigation>().focused();
  ASSERT_NE(ringed, nullptr) << "Tab shows the ring";
  EXPECT_EQ(ringed->object().name(), "OK");
  h.engine().system<Input>().push_key_code(SDLK_RETURN);
  h.step(2);
  EXPECT_EQ(h.store().get_string(LeaderboardClient::kNameKey, ""), "Mina");
}

TEST(LeaderboardClient, SkipGivesAFanName) {
  Harness h;
  auto& boards = h.engine().system<Leaderboards>();
  boards.open(h.services().data_dir() / "leaderboards.sqlite3");
  boards.show_all();
  h.step();
  ASSERT_TRUE(h.tap("LeaderboardName/Card/Skip"));
  h.step();
  EXPECT_TRUE(std::regex_match(h.store().get_string(LeaderboardClient::kNameKey, ""), std::regex("Fan[0-9]{4}")))
      << h.store().get_string(LeaderboardClient::kNameKey, "");
  EXPECT_TRUE(boards.is_showing());
}

TEST(LeaderboardClient, TheBoardShowsTheTopTenAndThePlayersNeighbours) {
  Service service;
  for (int i = 0; i < 30; ++i) {
    service.other_fan(fmt::format("{:032x}", i + 1), "Fan" + std::to_string(i), "Leaderboard3", 1000 - 10 * i);
  }
  Harness h;
  h.resources().set_server_base(service.base());
  auto& boards = h.engine().system<Leaderboards>();
  boards.open(h.services().data_dir() / "leaderboards.sqlite3");
  auto& client = h.engine().system<LeaderboardClient>();
  client.choose_name("Mina");
  boards.report_score("Leaderboard3", 855);  // between Fan14 (860) and Fan15 (850): rank 16
  ASSERT_TRUE(pump_until(h, [&] { return client.outbox().empty(); }));

  boards.show("Leaderboard3");
  ASSERT_TRUE(pump_until(h, [&] { return text_at(h, "Leaderboard/Status") == "Top 10"; }));
  EXPECT_EQ(text_at(h, "Leaderboard/Row0/Name"), "Fan0#0001");
  EXPECT_EQ(text_at(h, "Leaderboard/Row0/Rank"), "#1");
  EXPECT_EQ(text_at(h, "Leaderboard/Row9/Score"), "910");
  EXPECT_EQ(find_by_object_path(h.engine(), "Leaderboard/Row10"), nullptr) << "ten rows";
  EXPECT_EQ(text_at(h, "Leaderboard/YourRank"), "Your rank: #16");
  EXPECT_EQ(text_at(h, "Leaderboard/Near0/Rank"), "#14");
  EXPECT_EQ(text_at(h, "Leaderboard/Near2/Name").substr(0, 5), "Mina#");
  EXPECT_EQ(text_at(h, "Leaderboard/Near2/YouTag/You"), "YOU") << "the player's row is marked";
  EXPECT_EQ(find_by_object_path(h.engine(), "Leaderboard/Near1/You"), nullptr) << "and only that row";
  EXPECT_EQ(text_at(h, "Leaderboard/Near4/Rank"), "#18");
  expect_card_fits(h, "Near4");

  h.resources().set_server_base("http://127.0.0.1:1");  // the service is out of reach
  boards.show("Leaderboard3");
  ASSERT_TRUE(pump_until(h, [&] { return text_at(h, "Leaderboard/Status") == "offline"; }));
  EXPECT_EQ(text_at(h, "Leaderboard/Best"), "855") << "the local best, when the service is gone";
  expect_card_fits(h, "OfflineNote");
}

TEST(LeaderboardClient, TheCardFitsABoardWhileItLoadsAndWhenItHasNoScores) {
  Service service;
  Harness h({.content = VELORA_TEST_BIN_DIR "/content"});
  ASSERT_TRUE(h.engine()
                  .system<Renderer>()
                  .open_offscreen(testing_support::kContrastWidth, testing_support::kContrastHeight)
                  .ok());
  h.resources().set_server_base(service.base());
  auto& boards = h.engine().system<Leaderboards>();
  boards.open(h.services().data_dir() / "leaderboards.sqlite3");
  h.engine().system<LeaderboardClient>().choose_name("Mina");

  boards.show("Leaderboard5");
  ASSERT_EQ(text_at(h, "Leaderboard/Status"), "Loading…");
  expect_card_fits(h, "Asking");
  EXPECT_GT(testing_support::expect_readable(h, "board_loading"), 2u);

  ASSERT_TRUE(pump_until(h, [&] { return text_at(h, "Leaderboard/Status") == "Top 10"; }));
  EXPECT_EQ(text_at(h, "Leaderboard/Empty"), "No scores yet. Be the first!");
  EXPECT_EQ(text_at(h, "Leaderboard/YourRank"), "You are not on this board yet. Play to get in!");
  EXPECT_EQ(find_by_object_path(h.engine(), "Leaderboard/Row0"), nullptr);
  expect_card_fits(h, "YourRank");
  EXPECT_GT(testing_support::expect_readable(h, "board_empty"), 3u);
  EXPECT_LT(rect_at(h, "Leaderboard/Card").h, 0.5f * kCanvasSize.y);
}

// The card asking for a board is as tall as the top 10 that comes: it does
// not jump when the scores arrive.
TEST(LeaderboardClient, TheCardKeepsItsHeightWhenTheScoresArrive) {
  Service service;
  for (int i = 0; i < 12; ++i) {
    service.other_fan(fmt::format("{:032x}", i + 1), "Fan" + std::to_string(i), "Leaderboard2", 500 - 10 * i);
  }
  Harness h;
  h.resources().set_server_base(service.base());
  auto& boards = h.engine().system<Leaderboards>();
  boards.open(h.services().data_dir() / "leaderboards.sqlite3");
  h.engine().system<LeaderboardClient>().choose_name("Mina");
  boards.show("Leaderboard2");
  ASSERT_EQ(text_at(h, "Leaderboard/Status"), "Loading…");
  const Rect asking = rect_at(h, "Leaderboard/Card");
  ASSERT_TRUE(pump_until(h, [&] { return text_at(h, "Leaderboard/Status") == "Top 10"; }));
  ASSERT_EQ(text_at(h, "Leaderboard/Row9/Name").substr(0, 5), "Fan9#");
  const Rect shown = rect_at(h, "Leaderboard/Card");
  EXPECT_NEAR(asking.h, shown.h, 1) << "the card's height while it asks, and once the top 10 is in";
  EXPECT_NEAR(asking.y + asking.h, shown.y + shown.h, 1) << "and its top edge";
}

}  // namespace
}  // namespace velora::platform
