// The served ceilings of the shared boards against what the games really
// give: for every board, the best score an honest player can reach, worked
// out from the games' own rules and constants, must be accepted by a service
// that runs on the ceilings file the content generator wrote, and one point above the ceiling must be
// refused. A game that starts to give more (a longer countdown, shorter waits,
// a bigger bonus, a longer song) fails here before a fan's real score would be
// refused by the server. docs/leaderboards.md gives each derivation in words.
#include <box2d/box2d.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "games/arcade/duduvi_ruri/mm_control.hpp"
#include "games/arcade/duduvi_ruri/mm_preload.hpp"
#include "games/arcade/ro_dav_ezid/ud_control.hpp"
#include "games/arcade/rure_vazo_zid_edora/down_control.hpp"
#include "games/arcade/vodado/heart_control.hpp"
#include "games/beat/beat_file.hpp"
#include "games/beat/ftb_scoring.hpp"
#include "games/quiz/durozez_orud/rv_control.hpp"
#include "games/quiz/vadez_ez_evav/wh_control.hpp"
#include "games/quiz/vadez_ez_evav/wh_lib.hpp"
#include "games/quiz/vora_zazer/song_game.hpp"
#include "games/quiz/zure_vuzuv/name_control.hpp"
#include "games/quiz/zuvev_araririz/cocktail.hpp"
#include "mechanics/score_combo.hpp"
#include "platform/settings/settings.hpp"
#include "platform/time/frame_clock.hpp"
#include "platform/util/signature.hpp"
#include "server/leaderboard/leaderboard_service.hpp"
#include "server/leaderboard/sqlite_board_store.hpp"
#include "server/server_config.hpp"
#include "support/harness.hpp"

namespace velora {
namespace {
using nlohmann::json;
using platform::Harness;

// A game that runs until the player fails is bounded by its fastest scoring
// kept up for a whole day without a fault.
constexpr double kLongestSitting = 24 * 60 * 60;
// Contact between Ro dav Ezid's character and its coin: the layout's circles
// reach 0.55 units; the bound allows a unit at each end.
constexpr double kCoinReach = 1.0;

// Answers that fit into a countdown of `limit` seconds when each takes `gap`:
// one at the start, and none at the limit itself, where the time is already up.
int64_t answers_in(double limit, double gap) { return static_cast<int64_t>(std::ceil(limit / gap - 1e-9)); }

int64_t whole(double x) { return static_cast<int64_t>(std::floor(x + 1e-9)); }

// The combo counter's score for `right` answers in a row; `carried` right
// answers of an earlier game on the same screen come first, as a replay keeps
// the run and only zeroes the score.
int64_t combo_score(int32_t base, int64_t right, int64_t carried = 0) {
  Harness h;
  ScoreCombo& combo = h.engine().create("Counter").add<ScoreCombo>();
  h.step();
  combo.pointBase = base;
  for (int64_t i = 0; i < carried; ++i) combo.onAnswer(true);
  combo.theScore = 0;
  for (int64_t i = 0; i < right; ++i) combo.onAnswer(true);
  return combo.theScore;
}

// Fastest travel of a physics body: Box2D moves nothing more than
// b2_maxTranslation in one step, at the default step.
double fastest_body_speed() {
  return b2_maxTranslation / static_cast<double>(platform::Settings::defaults().fixed_step);
}

int64_t perfect_song(int beats) {
  const int best = JudgeTheTap(0).points;
  int64_t score = 0;
  for (int row = 1; row <= beats; ++row) score += best * MultiplierOfRow(row);
  return score;
}

std::string read_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The ceilings the content generator wrote for the server.
std::map<std::string, int64_t> served_ceilings() {
  auto loaded = platform::load_ceilings(VELORA_TEST_BIN_DIR "/content/served/" + std::string(platform::kCeilingsFile));
  EXPECT_TRUE(loaded) << loaded.error();
  return loaded ? *loaded : std::map<std::string, int64_t>{};
}

struct Case {
  std::string board;
  int64_t perfect;
};

std::vector<Case> game_cases() {
  Harness h;
  platform::Engine& e = h.engine();
  const float block_gap = e.create("Down").add<DownControl>()._DistanceOfBL;
  const int pairs = e.create("Preload").add<MMPreload>().itemAmout / 2;
  const double pair_time = 2 * MMControl::kTurnHalf + MMControl::kShowPair;
  const double round_of_cocktail = Cocktail::kRoundSetUp + Cocktail::kBeforeReveal +
                                   Cocktail::kPlaying * Cocktail::kRightSongAlone +
                                   (Cocktail::kOptions - Cocktail::kPlaying) * Cocktail::kOtherOption;
  // The wheel may stop on a slice of no seconds at all: no listening.
  const double round_of_wheel = WHControl::kAfterSpin + WHLib::kPlayAfterZero + WHLib::kOptionsAfterStop +
                                WHControl::kAfterAnswer;
  const double round_of_reverse = RVControl::kBannerTime + RVControl::kBeforeSlide + RVControl::kBeforeForward +
                                  RVControl::kBeforeVerdict;
  const double coin_trip = (2 * UDControl::kCoinHeight - 2 * kCoinReach) / UDControl::moveSpeed;
  // A correct tap scores again while the finished round waits for the next, so
  // the taps themselves are the limit: one a frame at the frame-rate target.
  const int taps_a_second = platform::FrameClock().target_fps();
  constexpr int kTopRun = 13;  // from here every right answer earns the most
  return {
      {"Leaderboard0", whole(kLongestSitting * fastest_body_speed() / block_gap)},
      {"Leaderboard1", 1 + whole(HeartControl::_GameDuration * taps_a_second)},
      {"Leaderboard2", whole(kLongestSitting * fastest_body_speed())},
      {"Leaderboard3", 1 + whole(kLongestSitting / coin_trip)},
      {"Leaderboard4", combo_score(MMControl::kPointBase, pairs) + MMControl::TimeBonus(pairs * pair_time)},
      {"Leaderboard5", combo_score(1, answers_in(SongGame::tForThisQuiz, SongGame::kNextDelay), kTopRun)},
      {"Leaderboard6", combo_score(1, 1 + answers_in(NameControl::tForThisQuiz, NameControl::kTurnSeconds), kTopRun)},
      {"Leaderboard7", Cocktail::kPlaying * (1 + whole(kLongestSitting / round_of_cocktail))},
      {"Leaderboard8", whole(kLongestSitting / round_of_wheel)},
      {"Leaderboard9", whole(kLongestSitting / round_of_reverse)},
  };
}

std::vector<Case> song_cases() {
  std::vector<Case> cases;
  for (int song = 0;; ++song) {
    const auto file = std::filesystem::path(VELORA_TEST_BIN_DIR "/content") / (BeatFileResource(song) + ".txt");
    if (!std::filesystem::exists(file)) break;
    const int beats = static_cast<int>(ParseBeatFile(read_text(file)).size());
    cases.push_back({"RideDovaRividur" + std::to_string(song), perfect_song(beats)});
  }
  return cases;
}

class Boards {
 public:
  Boards() {
    folder_ = std::filesystem::path(::testing::TempDir()) / ("velora-ceilings-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    auto store = platform::open_sqlite_board_store(folder_ / "boards.sqlite3");
    EXPECT_TRUE(store) << store.error();
    // Only the ceilings are under test: the rates are lifted out of the way.
    service_ = std::make_unique<platform::LeaderboardService>(
        platform::LeaderboardServiceDef{.store = std::move(*store),
                                        .server_key = "ceilings-test-key-0123456789",
                                        .ceilings = served_ceilings(),
                                        .limits = {.per_player = 1'000'000, .per_address = 1'000'000}});
    const platform::ApiReply joined = call("/players", json{{"name", "Mina"}}.dump());
    EXPECT_EQ(joined.status, 201) << joined.body;
    const json j = json::parse(joined.body, nullptr, false);
    player_ = j.value("player", "");
    token_ = j.value("token", "");
  }
  ~Boards() {
    service_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  int submit(const std::string& board, int64_t score) {
    const std::string body = json{{"player", player_}, {"board", board}, {"score", score}}.dump();
    return call("/boards/" + board + "/scores", body, platform::hmac_sha256_hex(token_, body)).status;
  }

 private:
  platform::ApiReply call(const std::string& path, const std::string& body, const std::string& signature = "") {
    platform::ApiRequest r;
    r.method = "POST";
    r.path = path;
    r.body = body;
    r.client_address = "127.0.0.1";
    r.headers["content-type"] = "application/json";
    if (!signature.empty()) r.headers[std::string(platform::kSignatureHeader)] = signature;
    return service_->handle(r);
  }

  std::filesystem::path folder_;
  std::unique_ptr<platform::LeaderboardService> service_;
  std::string player_, token_;
};

TEST(LeaderboardCeilings, EveryBoardTakesThePerfectScoreOfItsGameAndRefusesOneAboveItsCeiling) {
  std::vector<Case> cases = game_cases();
  const std::vector<Case> songs = song_cases();
  ASSERT_FALSE(songs.empty()) << "no generated beat files under " VELORA_TEST_BIN_DIR "/content";
  cases.insert(cases.end(), songs.begin(), songs.end());

  const auto ceilings = served_ceilings();
  EXPECT_EQ(ceilings.size(), cases.size()) << "the ceilings file names a board no game has";
  Boards boards;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board);
    ASSERT_EQ(ceilings.count(c.board), 1u) << c.board << " has no ceiling in the served ceilings file";
    const int64_t ceiling = ceilings.at(c.board);
    EXPECT_GT(c.perfect, 0) << "the derivation of " << c.board << " gave nothing";
    EXPECT_LE(c.perfect, ceiling) << c.board << ": a perfect game gives " << c.perfect << ", the ceiling is only "
                                  << ceiling;
    EXPECT_EQ(boards.submit(c.board, c.perfect), 200) << c.board << " refuses the perfect score " << c.perfect;
    EXPECT_EQ(boards.submit(c.board, ceiling + 1), 422)
        << c.board << " takes " << ceiling + 1 << ", one above its ceiling";
  }
  for (const auto& [board, ceiling] : ceilings) {
    const bool derived = std::any_of(cases.begin(), cases.end(), [&](const Case& c) { return c.board == board; });
    EXPECT_TRUE(derived) << board << " has a default ceiling that no game's derivation checks";
  }
}

}  // namespace
}  // namespace velora
