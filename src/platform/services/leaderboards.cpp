/*
 * Keeps scores by board and draws them as an overlay that is built anew each time it is shown.
 * Until open() has stored a database in db_, reports are refused and reads come back empty.
 * Callers pass board names; the database gets the identifiers that id_of() finds for them, while
 * titles stay under the names. show() and show_all() both begin with open_overlay(), which takes
 * down the previous overlay, then lay out rows by their distance from the card's top edge.
 */
#include "platform/services/leaderboards.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <charconv>
#include <system_error>

#include "platform/services/services.hpp"
#include "platform/ui/layout.hpp"

namespace velora::platform {
namespace {

constexpr float kCardHeight = 1640;
constexpr float kRowWidth = 840;

// Everything stands directly under the overlay's root, so that a script names
// "Leaderboard/Close" or "Leaderboard/Row2/Score"; the card is only the
// backdrop. A place `from_top` below the card's top edge:
Place on_card(float from_top, Vec2 size) {
  // The vertical position is measured upwards from the centre: 50 below the top edge gives 1640 /
  // 2 - 50 = 770.
  return {{.5f, .5f}, {.5f, .5f}, {.5f, 1}, {0, kCardHeight / 2 - from_top}, size};
}

std::string decimal(int64_t n) {
  // The lowest int64_t takes 20 characters with its sign, so the conversion cannot run out of room
  // and ec needs no check.
  char digits[24];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
  return std::string(digits, end);
}

std::string moment_text(WallTime at) {
  const LocalDateTime d = WallClock::to_local(at);
  return fmt::format("{:04}-{:02}-{:02}  {:02}:{:02}", d.year, d.month, d.day, d.hour, d.minute);
}

// A zebra-striped band of the score list, `index` rows below `top`.
Object& list_row(Object& root, int index, float top, float height) {
  // The band is 8 shorter than the distance between rows, which leaves a gap before the next one.
  Object& row = ui::node(root, "Row" + decimal(index), on_card(top + index * height, {kRowWidth, height - 8}));
  Image& band = row.add<Image>();
  band.color = index % 2 == 0 ? theme::kCardShade : theme::kCard;
  band.corner_radius = 20;
  band.raycast_target = false;
  return row;
}

Text& row_text(Object& row, std::string name, const Place& place, std::string text, float size, Color color,
               Text::Align align) {
  Text& t = ui::label(row, std::move(name), place, std::move(text), size, color);
  t.align = align;
  t.wrap = false;
  t.min_font_size = 26;
  return t;
}

}  // namespace

Leaderboards::Leaderboards(Engine& engine) : engine_(engine) {}
Leaderboards::~Leaderboards() = default;

void Leaderboards::open(const std::filesystem::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // A folder that cannot be created becomes the same kind of failure as a file that cannot be
  // opened, so one fallback serves both.
  auto opened = ec ? Result<std::unique_ptr<LeaderboardsDb>>(Error{ec.message()}) : LeaderboardsDb::open(file);
  if (!opened) {
    spdlog::warn("leaderboards: cannot keep {} ({}); scores last for this run only", file.string(),
                 opened.error());
    opened = LeaderboardsDb::in_memory();
  }
  if (!opened) {
    spdlog::error("leaderboards: {}", opened.error());
    return;
  }
  db_ = std::move(*opened);
}

std::string Leaderboards::id_of(std::string_view board) const {
  const auto& ids = engine_.services().settings().leaderboard_ids;
  const auto found = ids.find(std::string(board));
  return found == ids.end() ? std::string(board) : found->second;
}

// The reference points into titles_ or at the static fallback, so use it before set_title()
// changes the list.
const std::string& Leaderboards::title_of(std::string_view board) const {
  for (const auto& [name, title] : titles_) {
    if (name == board) return title;
  }
  static const std::string untitled = "Leaderboard";
  return untitled;
}

Status Leaderboards::report_score(std::string_view board, int64_t score) {
  if (!db_) {
    spdlog::warn("leaderboards: not initialised; the score {} for {} is dropped", score, board);
    return Error{"the leaderboards are not initialised"};
  }
  Status added = db_->add(id_of(board), score, engine_.wall().now());
  // Logged here as well as returned, so a failure leaves a trace even if the caller ignores the
  // status.
  if (!added) spdlog::error("leaderboards: {}", added.error());
  return added;
}

std::optional<LeaderboardScore> Leaderboards::best(std::string_view board) const {
  return db_ ? db_->best(id_of(board)) : std::nullopt;
}

std::vector<LeaderboardScore> Leaderboards::recent(std::string_view board, int limit) const {
  return db_ ? db_->recent(id_of(board), limit) : std::vector<LeaderboardScore>{};
}

void Leaderboards::set_title(std::string board, std::string title) {
  // A new title for a known board replaces the old one in place, so the board keeps its row in
  // show_all().
  for (auto& [name, shown] : titles_) {
    if (name == board) {
      shown = std::move(title);
      return;
    }
  }
  titles_.emplace_back(std::move(board), std::move(title));
}

void Leaderboards::close() {
  engine_.destroy(overlay_);
  overlay_.reset();
}

Object& Leaderboards::open_overlay(std::string_view heading) {
  // The old overlay goes first: both bear the name "Leaderboard", by which scripts find the
  // overlay and its parts.
  close();
  Object& root = ui::canvas(engine_, "Leaderboard", kOverlaySortOrder);
  ui::blocker(root);
  ui::panel(root, "Card", Place::center({0, 0}, {960, kCardHeight}));
  Text& title = ui::label(root, "Title", on_card(50, {860, 100}), std::string(heading), theme::kHeadingSize);
  title.bold = true;
  title.min_font_size = 36;
  // The button starts 1640 - 186 = 1454 below the card's top and is 130 high, which leaves 56
  // beneath it.
  ui::button(root, "Close", on_card(kCardHeight - 186, {480, 130}), "Close", [this] { close(); })
      .object()
      .add<BackControl>();
  overlay_ = &root;
  return root;
}

void Leaderboards::show(std::string_view board) {
  Object& root = open_overlay(title_of(board));
  const std::optional<LeaderboardScore> top = best(board);
  ui::label(root, "BestCaption", on_card(170, {860, 60}), "Your best", theme::kSmallSize, theme::kInkSoft);
  // A dash marks a board without a best, because 0 is a score that can be reported.
  Text& best_text = ui::label(root, "Best", on_card(230, {860, 150}), top ? decimal(top->score) : "-", 120,
                              theme::kPrimary);
  best_text.bold = true;
  ui::label(root, "RecentCaption", on_card(410, {860, 60}), "Recent scores", theme::kSmallSize, theme::kInkSoft);

  const std::vector<LeaderboardScore> scores = recent(board, kRecentShown);
  if (scores.empty()) {
    ui::label(root, "Empty", on_card(500, {860, 120}), "No scores yet. Play a game!", theme::kBodySize,
              theme::kInkSoft);
    return;
  }
  // The rows must end above the Close button at 1454. With kRecentShown at 8, the last row starts
  // at 490 + 7 * 112 = 1274 and ends 104 lower, at 1378; check this sum when changing either
  // constant or the number of rows.
  constexpr float kTop = 490, kRowHeight = 112;
  for (int i = 0; i < static_cast<int>(scores.size()); ++i) {
    Object& row = list_row(root, i, kTop, kRowHeight);
    row_text(row, "When", Place{{0, 0}, {0.6f, 1}, {0, .5f}, {36, 0}, {-36, 0}}, moment_text(scores[i].at),
             theme::kSmallSize, theme::kInkSoft, Text::Align::Left);
    row_text(row, "Score", Place{{0.6f, 0}, {1, 1}, {1, .5f}, {-36, 0}, {-36, 0}}, decimal(scores[i].score),
             theme::kBodySize, theme::kInk, Text::Align::Right)
        .bold = true;
  }
}

void Leaderboards::show_all() {
  Object& root = open_overlay("Leaderboards");
  constexpr float kTop = 180, kRowHeight = 124;
  // Rows come from titles_, so a board that has scores but was never given a title does not appear
  // here.
  for (int i = 0; i < static_cast<int>(titles_.size()); ++i) {
    const auto& [board, title] = titles_[i];
    Object& row = list_row(root, i, kTop, kRowHeight);
    row_text(row, "Title", Place{{0, .45f}, {0.7f, 1}, {0, .5f}, {36, 0}, {-36, -6}}, title, 40, theme::kInk,
             Text::Align::Left)
        .bold = true;
    std::string history;
    for (const LeaderboardScore& s : recent(board, 3)) {
      // The first score brings the prefix and later ones a comma: 300, 250 and 90 become "recent:
      // 300, 250, 90", newest first. Without scores the text stays empty, which selects "not
      // played yet" below.
      history += history.empty() ? "recent: " : ", ";
      history += decimal(s.score);
    }
    row_text(row, "Recent", Place{{0, 0}, {0.7f, .45f}, {0, .5f}, {36, 4}, {-36, -4}},
             history.empty() ? "not played yet" : history, 30, theme::kInkSoft, Text::Align::Left);
    const std::optional<LeaderboardScore> top = best(board);
    row_text(row, "Best", Place{{0.7f, 0}, {1, 1}, {1, .5f}, {-36, 0}, {-36, 0}}, top ? decimal(top->score) : "-",
             theme::kBodySize, theme::kPrimary, Text::Align::Right)
        .bold = true;
  }
}

}  // namespace velora::platform
