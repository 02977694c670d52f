// The hub's leaderboards against a real service on a content server at port
// 0: the overlays, the player's rank among the others, and the name prompt.
#include "hub/leaderboards.hpp"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>

#include "platform/engine/object_path.hpp"
#include "platform/input/input.hpp"
#include "platform/input/navigation.hpp"
#include "platform/tween/dialog_motion.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "support/harness.hpp"
#include "support/live_leaderboards.hpp"
#include "support/text_contrast.hpp"

namespace velora::platform {
namespace {

// A missing object and an object without a Text both give "(none)", so a wait loop can poll a path
// before the overlay has built it.
std::string text_at(Harness& h, std::string_view path) {
  Object* o = find_by_object_path(h.engine(), path);
  return o && o->get<Text>() ? o->get<Text>()->text : "(none)";
}

// A missing object gives an all-zero rectangle, which callers can recognise by its height of 0.
Rect rect_at(Harness& h, std::string_view path) {
  Object* o = find_by_object_path(h.engine(), path);
  RectTransform* rect = o ? o->get<RectTransform>() : nullptr;
  return rect ? rect->canvas_rect() : Rect{};
}

// The card is as tall as what stands on it: the title near its top edge,
// "Close" just under `last` (the lowest thing the view shows) and just above
// the card's bottom edge, and nothing sticking out. Canvas units, y up.
void expect_card_fits(Harness& h, std::string_view last) {
  // The largest gap allowed, in canvas units, at the title, above Close and below Close.
  constexpr float kMargin = 60;
  const Rect card = rect_at(h, "Leaderboard/Card"), title = rect_at(h, "Leaderboard/Title"),
             below = rect_at(h, std::string("Leaderboard/") + std::string(last)),
             close = rect_at(h, "Leaderboard/Close");
  // Stops here when `last` is missing, since a zero rectangle would make the gaps below
  // meaningless.
  ASSERT_GT(below.h, 0) << last << " is shown";
  // With y pointing up, a top edge is y + h. A card at y 100 with height 800 and a title at y 830
  // with height 40 leave 900 - 870 = 30, within the margin.
  EXPECT_LE(card.y + card.h - (title.y + title.h), kMargin) << "the title heads the card";
  EXPECT_GE(below.y - (close.y + close.h), 0) << "Close stands under " << last;
  EXPECT_LE(below.y - (close.y + close.h), kMargin) << "with no empty stretch between them";
  EXPECT_GE(close.y - card.y, 0) << "Close is on the card";
  EXPECT_LE(close.y - card.y, kMargin) << "and ends it";
  Object* root = find_by_object_path(h.engine(), "Leaderboard");
  ASSERT_TRUE(root);
  // Each direct child must lie inside the card, edges included, so the card passes against itself.
  // Blocker is the one child left out.
  for (Object* child : root->children()) {
    if (child->name() == "Blocker") continue;
    const Rect r = rect_at(h, "Leaderboard/" + child->name());
    EXPECT_TRUE(r.x >= card.x && r.y >= card.y && r.x + r.w <= card.x + card.w && r.y + r.h <= card.y + card.h)
        << child->name() << " lies on the card";
  }
}

// Walks through the prompt once: a name that is too short is refused, the corrected one is stored
// and opens the waiting board, and a later request skips the prompt.
TEST(Leaderboards, ThePlayerIsAskedForANameTheFirstTimeOnly) {
  Harness h;  // no service at all: the boards show offline
  auto& boards = h.engine().system<Leaderboards>();
  boards.open(h.services().data_dir() / "leaderboards.sqlite3");
  boards.show("Leaderboard0");
  h.step();
  ASSERT_TRUE(boards.is_asking_name());
  EXPECT_FALSE(boards.is_showing()) << "the board waits for the name";

  h.engine().system<Input>().push_text("ab");
  h.step();
  // Only the first two characters are compared, so whatever the field may draw after the typed
  // text does not matter.
  EXPECT_EQ(text_at(h, "LeaderboardName/Card/Name/Value").substr(0, 2), "ab");
  ASSERT_TRUE(h.tap("LeaderboardName/Card/OK"));
  h.step();
  EXPECT_TRUE(boards.is_asking_name()) << "two letters are too few";
  EXPECT_NE(text_at(h, "LeaderboardName/Card/Error"), "");

  // The refused "ab" stays in the field and this text is added to it, giving "abç 9". That also
  // shows that a letter outside ASCII, a space and a digit are accepted.
  h.engine().system<Input>().push_text("ç 9");
  h.step();
  h.engine().system<Input>().push_key(Key::Return);
  h.step(2);
  EXPECT_FALSE(boards.is_asking_name());
  EXPECT_EQ(h.store().get_string(LeaderboardClient::kNameKey, ""), "abç 9");
  EXPECT_TRUE(boards.is_showing()) << "then the board opens";
  EXPECT_EQ(text_at(h, "Leaderboard/Status"), "offline");

  boards.close();
  // Asks through the other entry point, the list of all boards, which must find the stored name as
  // well.
  boards.show_all();
  h.step();
  EXPECT_FALSE(boards.is_asking_name()) << "asked once";
  EXPECT_TRUE(boards.is_showing());
}

// Return presses the ringed button. Had the ring begun on Skip, the typed name would be lost to a
// generated one.
TEST(Leaderboards, TheKeyboardRingStartsOnOkSoTheTypedNameIsKept) {
  Harness h;
  auto& boards = h.engine().system<Leaderboards>();
  boards.open(h.services().data_dir() / "leaderboards.sqlite3");
  boards.show_all();
  h.step();
  h.engine().system<Input>().push_text("Mina");
  h.engine().system<Input>().push_key(Key::Tab);
  h.step();
  Button* ringed = h.engine().system<Navigation>().focused();
  ASSERT_NE(ringed, nullptr) << "Tab shows the ring";
  EXPECT_EQ(ringed->object().name(), "OK");
  h.engine().system<Input>().push_key(Key::Return);
  h.step(2);
  EXPECT_EQ(h.store().get_string(LeaderboardClient::kNameKey, ""), "Mina");
}

TEST(Leaderboards, SkipGivesAFanName) {
  Harness h;
  auto& boards = h.engine().system<Leaderboards>();
  boards.open(h.services().data_dir() / "leaderboards.sqlite3");
  boards.show_all();
  h.step();
  ASSERT_TRUE(h.tap("LeaderboardName/Card/Skip"));
  h.step();
  // regex_match covers the whole string, so the name must be "Fan" and exactly four digits. The
  // digits themselves are left open.
  EXPECT_TRUE(std::regex_match(h.store().get_string(LeaderboardClient::kNameKey, ""), std::regex("Fan[0-9]{4}")))
      << h.store().get_string(LeaderboardClient::kNameKey, "");
  EXPECT_TRUE(boards.is_showing());
}

TEST(Leaderboards, TheBoardShowsTheTopTenAndThePlayersNeighbours) {
  LiveLeaderboards service;
  // Scores fall by 10 from 1000, so Fan0 has 1000, Fan9 910 and Fan29 710. The ids are 32 hex
  // digits counting from 1, and Fan0's shows up as the tag #0001.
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
  // Waits until the score has left the outbox. A board requested earlier could come back without
  // the player in it.
  ASSERT_TRUE(pump_until(h, [&] { return client.outbox().empty(); }));

  boards.show("Leaderboard3");
  ASSERT_TRUE(pump_until(h, [&] { return text_at(h, "Leaderboard/Status") == "Top 10"; }));
  EXPECT_EQ(text_at(h, "Leaderboard/Row0/Name"), "Fan0#0001");
  EXPECT_EQ(text_at(h, "Leaderboard/Row0/Rank"), "#1");
  EXPECT_EQ(text_at(h, "Leaderboard/Row9/Score"), "910");
  EXPECT_EQ(find_by_object_path(h.engine(), "Leaderboard/Row10"), nullptr) << "ten rows";
  // Fan0 to Fan14 are the 15 players ahead, which makes rank 16. The five Near rows then run from
  // #14 to #18 with the player in the middle, at Near2.
  EXPECT_EQ(text_at(h, "Leaderboard/YourRank"), "Your rank: #16");
  EXPECT_EQ(text_at(h, "Leaderboard/Near0/Rank"), "#14");
  EXPECT_EQ(text_at(h, "Leaderboard/Near2/Name").substr(0, 5), "Mina#");
  EXPECT_EQ(text_at(h, "Leaderboard/Near2/YouTag/You"), "YOU") << "the player's row is marked";
  EXPECT_EQ(find_by_object_path(h.engine(), "Leaderboard/Near1/You"), nullptr) << "and only that row";
  EXPECT_EQ(text_at(h, "Leaderboard/Near4/Rank"), "#18");
  expect_card_fits(h, "Near4");

  h.resources().set_server_base("http://127.0.0.1:1");  // the service is out of reach
  // Showing the board again makes a new request, which now fails. The card must then shrink or
  // grow to end under the offline note instead of the neighbour rows.
  boards.show("Leaderboard3");
  ASSERT_TRUE(pump_until(h, [&] { return text_at(h, "Leaderboard/Status") == "offline"; }));
  EXPECT_EQ(text_at(h, "Leaderboard/Best"), "855") << "the local best, when the service is gone";
  expect_card_fits(h, "OfflineNote");
}

// A loopback port that takes connections and never answers: a board asked
// of it stays loading for as long as a test looks.
struct Unanswering {
  // Declared before port and opened by its initialiser, so the socket exists when the constructor
  // body binds it.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int port = 0;
  Unanswering() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The calls depend on this order. Port 0 in the address lets the system choose a free port,
    // and getsockname reads that choice back after the bind. Connections complete in the listen
    // queue although nothing accepts them, so a client connects and then waits.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ADD_FAILURE() << "cannot listen on loopback";
    }
    // The port arrives in network byte order and has to be converted before it goes into the
    // address text.
    port = ntohs(address.sin_port);
  }
  ~Unanswering() { ::close(fd); }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port); }
};

// A harness drawing at the contrast check's size, its boards open, the player named.
void open_boards(Harness& h, const std::string& server_base) {
  // The size is set before anything is drawn, so the contrast check gets a picture of the
  // dimensions it expects.
  ASSERT_TRUE(h.engine()
                  .system<Renderer>()
                  .open_offscreen(testing_support::kContrastWidth, testing_support::kContrastHeight)
                  .ok());
  h.resources().set_server_base(server_base);
  h.engine().system<Leaderboards>().open(h.services().data_dir() / "leaderboards.sqlite3");
  // Naming the player first keeps the prompt from taking the board's place.
  h.engine().system<LeaderboardClient>().choose_name("Mina");
}

// Covers the two states without score rows: a request still open, and an answer with an empty
// board. Each must end the card right under its own last line.
TEST(Leaderboards, TheCardFitsABoardWhileItLoadsAndWhenItHasNoScores) {
  {
    // Declared before the harness so that it is destroyed after it, and the port stays open for as
    // long as the harness may be waiting on it.
    Unanswering silent;
    Harness h({.content = VELORA_TEST_BIN_DIR "/content"});
    open_boards(h, silent.base());
    h.engine().system<Leaderboards>().show("Leaderboard5");
    // Measuring waits until the pop-in motion is over, as the rectangles could still be moving
    // before that.
    h.step_seconds(ui::kPopInSeconds + 0.05);  // the overlay at rest
    ASSERT_EQ(text_at(h, "Leaderboard/Status"), "Loading…");
    expect_card_fits(h, "Asking");
    EXPECT_GT(testing_support::expect_readable(h, "board_loading"), 2u);
  }
  LiveLeaderboards service;
  Harness h({.content = VELORA_TEST_BIN_DIR "/content"});
  open_boards(h, service.base());
  h.engine().system<Leaderboards>().show("Leaderboard5");
  // The status reads "Top 10" for an empty board too: it tells that the answer has come, not that
  // there are rows.
  ASSERT_TRUE(pump_until(h, [&] { return text_at(h, "Leaderboard/Status") == "Top 10"; }));
  EXPECT_EQ(text_at(h, "Leaderboard/Empty"), "No scores yet. Be the first!");
  EXPECT_EQ(text_at(h, "Leaderboard/YourRank"), "You are not on this board yet. Play to get in!");
  EXPECT_EQ(find_by_object_path(h.engine(), "Leaderboard/Row0"), nullptr);
  expect_card_fits(h, "YourRank");
  EXPECT_GT(testing_support::expect_readable(h, "board_empty"), 3u);
  // An empty board must not keep the room for ten rows, so its card has to stay below half the
  // canvas height.
  EXPECT_LT(rect_at(h, "Leaderboard/Card").h, 0.5f * kCanvasSize.y);
}

// The card asking for a board is as tall as the top 10 that comes: it does
// not jump when the scores arrive.
TEST(Leaderboards, TheCardKeepsItsHeightWhenTheScoresArrive) {
  LiveLeaderboards service;
  // Twelve scores are more than the board lists, so all ten rows are filled and the card has its
  // full top 10 height.
  for (int i = 0; i < 12; ++i) {
    service.other_fan(fmt::format("{:032x}", i + 1), "Fan" + std::to_string(i), "Leaderboard2", 500 - 10 * i);
  }
  Harness h;
  h.resources().set_server_base(service.base());
  auto& boards = h.engine().system<Leaderboards>();
  boards.open(h.services().data_dir() / "leaderboards.sqlite3");
  h.engine().system<LeaderboardClient>().choose_name("Mina");
  boards.show("Leaderboard2");
  // No step lies between show and this check, so the card is measured before any answer can be
  // displayed.
  ASSERT_EQ(text_at(h, "Leaderboard/Status"), "Loading…");
  const Rect asking = rect_at(h, "Leaderboard/Card");
  ASSERT_TRUE(pump_until(h, [&] { return text_at(h, "Leaderboard/Status") == "Top 10"; }));
  // Makes sure the tenth row is really there before the second measurement. A shorter list would
  // not test the reserved height.
  ASSERT_EQ(text_at(h, "Leaderboard/Row9/Name").substr(0, 5), "Fan9#");
  const Rect shown = rect_at(h, "Leaderboard/Card");
  // Height and top edge are compared separately, each within one canvas unit, because a card of
  // equal height could still have moved.
  EXPECT_NEAR(asking.h, shown.h, 1) << "the card's height while it asks, and once the top 10 is in";
  EXPECT_NEAR(asking.y + asking.h, shown.y + shown.h, 1) << "and its top edge";
}

}  // namespace
}  // namespace velora::platform
