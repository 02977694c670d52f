#include "hub/leaderboards.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <system_error>

#include "platform/input/text_input.hpp"
#include "platform/resources/resources.hpp"
#include "platform/services/services.hpp"
#include "platform/services/services_kit.hpp"
#include "platform/tween/dialog_motion.hpp"
#include "platform/ui/layout.hpp"
#include "platform/util/player_name.hpp"

namespace velora {
using platform::BackControl;
using platform::Button;
using platform::ButtonStyle;
using platform::checked_player_name;
using platform::Color;
using platform::Engine;
using platform::Error;
using platform::FocusFirst;
using platform::Image;
using platform::ImageAsset;
using platform::kNameMaxLength;
using platform::LeaderboardClient;
using platform::LeaderboardScore;
using platform::LeaderboardsDb;
using platform::LocalDateTime;
using platform::Object;
using platform::Phase;
using platform::Place;
using platform::RectTransform;
using platform::RemoteBoard;
using platform::RemoteEntry;
using platform::Resources;
using platform::Result;
using platform::ServicesKit;
using platform::Status;
using platform::Text;
using platform::TextInput;
using platform::TextStyle;
using platform::Vec2;
using platform::WallClock;
using platform::WallTime;
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;

namespace {

constexpr float kCardWidth = 1000;
constexpr float kRowWidth = 900;
constexpr float kRankRowHeight = 84;
constexpr float kListTop = 230;  // below the title and the status line
// Where a full top 10 and the line under it end: a board asking for its
// scores is already this tall, so the card keeps its height when they arrive.
constexpr float kLineUnderRows = 110;
constexpr float kGap = 30;
constexpr float kSteadyBottom = kListTop + LeaderboardClient::kTopShown * kRankRowHeight + kGap + kLineUnderRows;
constexpr Color kOwnRow = Color::hex(0xFFE7A3);  // the player's own row, beside the zebra bands

// Everything stands directly under the node "Leaderboard", so that a script names
// "Leaderboard/Close" or "Leaderboard/Row2/Score"; the card is only the
// backdrop. Each view lays its card out top to bottom, `from_top` below the
// card's top edge, before it knows how tall the card is: fit_card() then
// sizes the card to what stands on it and centres the lot.
Place on_card(float from_top, Vec2 size) { return {{.5f, .5f}, {.5f, .5f}, {.5f, 1}, {0, -from_top}, size}; }

void fit_card(Object& root, float height) {
  for (Object* child : root.children()) {
    RectTransform* rect = child->get<RectTransform>();
    if (!rect) continue;
    if (child->name() == "Card") rect->size_delta.y = height;
    else rect->anchored_position.y += height / 2;
  }
}

// The buttons' band at the foot of every card.
constexpr float kButtonHeight = 130, kFooter = kGap + kButtonHeight + 40;

// The offline card's recent scores.
constexpr float kRecentRowHeight = 112;
std::string decimal(int64_t n) {
  char digits[24];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
  return std::string(digits, end);
}

std::string moment_text(WallTime at) {
  const LocalDateTime d = WallClock::to_local(at);
  return fmt::format("{:04}-{:02}-{:02}  {:02}:{:02}", d.year, d.month, d.day, d.hour, d.minute);
}

// A zebra-striped band of a list, named `name`, `index` rows below `top`.
Object& list_row(Object& root, std::string name, int index, float top, float height, Color color) {
  Object& row = ui::node(root, std::move(name), on_card(top + index * height, {kRowWidth, height - 8}));
  Image& band = row.add<Image>();
  band.color = color;
  band.corner_radius = 20;
  band.raycast_target = false;
  return row;
}

Color zebra(int index) { return index % 2 == 0 ? theme::kCardShade : theme::kCard; }

Text& row_text(Object& row, std::string name, const Place& place, std::string text, const TextStyle& style, Color color,
               Text::Align align) {
  Text& t = ui::label(row, std::move(name), place, std::move(text), style, color);
  t.align = align;
  t.wrap = false;
  return t;
}

// A span of a row from `left` to `right` (0…1 of its width).
Place span(float left, float right, float inset = 28) {
  return {{left, 0}, {right, 1}, {.5f, .5f}, {0, 0}, {-2 * inset, 0}};
}

// One ranked entry: "#3", the name, the score; the player's own row marked.
void ranked_row(Object& root, std::string name, int index, float top, const RemoteEntry& e, bool own) {
  Object& row = list_row(root, std::move(name), index, top, kRankRowHeight, own ? kOwnRow : zebra(index));
  row_text(row, "Rank", span(0, .16f, 20), "#" + decimal(e.rank), type::kCaption, theme::kInkSoft, Text::Align::Left);
  row_text(row, "Name", span(.16f, own ? .58f : .74f, 12), e.display, type::kBody, theme::kInk, Text::Align::Left);
  if (own) {
    // A small pill inside the row, clear of its rounded ends.
    Image& tag = ui::image(row, "YouTag", Place{{.6f, .5f}, {.6f, .5f}, {0, .5f}, {0, 0}, {130, 58}}, theme::kPrimary);
    tag.corner_radius = 29;
    tag.raycast_target = false;
    ui::label(tag.object(), "You", Place::fill(6), "YOU", type::kCaption, theme::kLight);
  }
  row_text(row, "Score", span(.74f, 1), decimal(e.score), type::kNumber, theme::kInk, Text::Align::Right);
}

// The line under the title: what the card shows, or why it shows nothing yet.
Text& status_line(Object& root, std::string text) {
  return ui::label(root, "Status", on_card(150, {kRowWidth, 56}), std::move(text), type::kCaption, theme::kInkSoft);
}

// What a board with no rows to show stands on: a gold trophy between two
// stars, from the generated interface art. Returns the height it takes.
float trophy(Object& root, float top) {
  constexpr float kDisc = 240, kStar = 96;
  Image& disc = ui::image(root, "Trophy", on_card(top, {kDisc, kDisc}), theme::kAccent);
  disc.corner_radius = kDisc / 2;
  disc.drop_shadow = true;
  disc.raycast_target = false;
  Resources& content = root.engine().resources();
  if (ImageAsset glyph = content.image("UI/glyph_trophy")) {
    Image& g = ui::image(disc.object(), "Glyph", Place::fill(kDisc * 0.2f), Color::white(), glyph);
    g.preserve_aspect = true;
    g.raycast_target = false;
  }
  if (ImageAsset star = content.image("UI/star_filled")) {
    for (const float side : {-1.f, 1.f}) {
      Place place = on_card(top + kDisc - kStar, {kStar, kStar});
      place.position.x = side * (kDisc / 2 + kStar * 0.7f);
      Image& s = ui::image(root, side < 0 ? "StarLeft" : "StarRight", place, Color::white(), star);
      s.preserve_aspect = true;
      s.raycast_target = false;
    }
  }
  return kDisc;
}

}  // namespace

Leaderboards::Leaderboards(Engine& engine) : engine_(engine), client_(engine.system<LeaderboardClient>()) {
  // After the client's own hook, so an answer is drawn the frame it arrives.
  engine_.add_phase_hook(Phase::Input, [this] { refresh_on_news(); });
  engine_.system<ServicesKit>().when_initialised(
      [this] { open(engine_.services().data_dir() / "leaderboards.sqlite3"); });
}
Leaderboards::~Leaderboards() = default;

void Leaderboards::open(const std::filesystem::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  auto opened = ec ? Result<std::unique_ptr<LeaderboardsDb>>(Error{ec.message()}) : LeaderboardsDb::open(file);
  if (!opened) {
    spdlog::warn("leaderboards: cannot keep {} ({}); scores last for this run only", file.string(), opened.error());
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
  const std::string id = id_of(board);
  client_.report(id, score);
  Status added = db_->add(id, score, engine_.wall().now());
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
  for (auto& [name, shown] : titles_) {
    if (name == board) {
      shown = std::move(title);
      return;
    }
  }
  titles_.emplace_back(std::move(board), std::move(title));
}

void Leaderboards::close() {
  if (Object* shown = overlay_.get()) ui::pop_out(*shown, ui::Then::Destroy);
  overlay_.reset();
  shown_board_.clear();
}

Object& Leaderboards::open_overlay(std::string_view heading) {
  // A board shown over another (or refreshed) takes its place at once; the
  // overlay itself pops in only when it opens.
  const bool opening = !overlay_;
  engine_.destroy(overlay_);
  Object& layer = ui::canvas(engine_, "LeaderboardLayer", kOverlaySortOrder);
  // Opaque enough that nothing of the screen below (its logo) shows round the card.
  ui::blocker(layer, "Blocker", theme::kInk);
  // The card and all that stands on it, in one node over the whole canvas,
  // so they grow and shrink as one about the card's centre.
  Object& root = ui::node(layer, "Leaderboard", Place::fill());
  ui::panel(root, "Card", Place::center({0, 0}, {kCardWidth, 0}));
  ui::label(root, "Title", on_card(40, {kRowWidth, 100}), std::string(heading), type::kHeading);
  if (opening) ui::pop_in(layer, root);
  overlay_ = &layer;
  return root;
}

void Leaderboards::close_card(Object& root, float content_bottom) {
  ui::button(root, "Close", on_card(content_bottom + kGap, {480, kButtonHeight}), "Close", [this] { close(); })
      .object()
      .add<BackControl>();
  fit_card(root, content_bottom + kFooter);
}

void Leaderboards::show(std::string_view board) {
  std::string name(board);
  if (!client_.has_name()) return ask_name([this, name] { show(name); });
  client_.fetch(id_of(name));
  show_board(name);
}

void Leaderboards::show_board(const std::string& board) {
  const RemoteBoard& view = client_.view(id_of(board));
  Object& root = open_overlay(title_of(board));
  shown_board_ = board;
  shown_news_ = client_.views_changed();
  switch (view.state) {
    case RemoteBoard::State::Ready:
      return show_remote(root, view);
    case RemoteBoard::State::Loading: {
      // Empty rows where the top 10 will be, so the card does not jump when it comes.
      status_line(root, "Loading…");
      for (int i = 0; i < LeaderboardClient::kTopShown; ++i) {
        list_row(root, "Pending" + decimal(i), i, kListTop, kRankRowHeight, zebra(i));
      }
      ui::label(root, "Asking", on_card(kSteadyBottom - kLineUnderRows, {kRowWidth, kLineUnderRows}),
                "Asking the shared board for its top 10", type::kCaption, theme::kInkSoft);
      return close_card(root, kSteadyBottom);
    }
    case RemoteBoard::State::Offline:
      return show_local(root, board);
  }
}

void Leaderboards::refresh_on_news() {
  if (!overlay_ || shown_board_.empty() || client_.views_changed() == shown_news_) return;
  show_board(std::string(shown_board_));
}

void Leaderboards::show_remote(Object& root, const RemoteBoard& view) {
  status_line(root, "Top 10");
  const std::string me = client_.player_id();
  float y = kListTop;
  if (view.top.empty()) {
    y += trophy(root, y) + kGap;
    ui::label(root, "Empty", on_card(y, {kRowWidth, 70}), "No scores yet. Be the first!", type::kBody, theme::kInk);
    y += 70;
  }
  const int rows = std::min<int>(static_cast<int>(view.top.size()), LeaderboardClient::kTopShown);
  for (int i = 0; i < rows; ++i) {
    ranked_row(root, "Row" + decimal(i), i, y, view.top[i], !me.empty() && view.top[i].player == me);
  }
  y += rows * kRankRowHeight + kGap;

  const auto own = std::find_if(view.around.begin(), view.around.end(),
                                [&](const RemoteEntry& e) { return e.player == me; });
  if (own == view.around.end()) {
    const bool sending = client_.outbox().count(id_of(shown_board_)) > 0;
    ui::label(root, "YourRank", on_card(y, {kRowWidth, kLineUnderRows}),
              sending ? "Your best is on its way to the board" : "You are not on this board yet. Play to get in!",
              type::kCaption, theme::kInkSoft);
    return close_card(root, y + kLineUnderRows);
  }
  ui::label(root, "YourRank", on_card(y, {kRowWidth, 60}), "Your rank: #" + decimal(own->rank), type::kBody,
            theme::kPrimary);
  y += 70;
  const auto first = own - std::min<ptrdiff_t>(kNeighboursShown, own - view.around.begin());
  const auto last = own + std::min<ptrdiff_t>(kNeighboursShown + 1, view.around.end() - own);
  int index = 0;
  for (auto it = first; it != last; ++it, ++index) {
    ranked_row(root, "Near" + decimal(index), index, y, *it, it == own);
  }
  close_card(root, y + index * kRankRowHeight);
}

void Leaderboards::show_local(Object& root, std::string_view board) {
  const std::vector<LeaderboardScore> scores = recent(board, kRecentShown);
  Text& status = status_line(root, "offline");
  status.color = theme::kPrimary;
  const std::optional<LeaderboardScore> top = best(board);
  ui::label(root, "BestCaption", on_card(240, {kRowWidth, 60}), "Your best", type::kCaption, theme::kInkSoft);
  ui::label(root, "Best", on_card(300, {kRowWidth, 150}), top ? decimal(top->score) : "-", type::kHero,
            theme::kPrimary);
  ui::label(root, "RecentCaption", on_card(480, {kRowWidth, 60}), "Recent scores", type::kCaption, theme::kInkSoft);
  constexpr float kRecentTop = 560;
  if (scores.empty()) {
    ui::label(root, "Empty", on_card(kRecentTop, {kRowWidth, kRecentRowHeight}), "No scores yet. Play a game!",
              type::kBody, theme::kInkSoft);
  }
  for (int i = 0; i < static_cast<int>(scores.size()); ++i) {
    Object& row = list_row(root, "Row" + decimal(i), i, kRecentTop, kRecentRowHeight, zebra(i));
    row_text(row, "When", Place{{0, 0}, {0.6f, 1}, {0, .5f}, {36, 0}, {-36, 0}}, moment_text(scores[i].at),
             type::kCaption, theme::kInkSoft, Text::Align::Left);
    row_text(row, "Score", Place{{0.6f, 0}, {1, 1}, {1, .5f}, {-36, 0}, {-36, 0}}, decimal(scores[i].score),
             type::kBody, theme::kInk, Text::Align::Right);
  }
  const float note = kRecentTop + static_cast<float>(std::max<size_t>(scores.size(), 1)) * kRecentRowHeight + kGap;
  ui::label(root, "OfflineNote", on_card(note, {kRowWidth, 110}),
            "The shared board cannot be reached. Your best is kept and sent when it answers.", type::kCaption,
            theme::kInkSoft);
  close_card(root, note + 110);
  // "Try again" beside "Close", which close_card centred alone.
  Object* close = root.find_child("Close");
  RectTransform* right = close ? close->get<RectTransform>() : nullptr;
  if (!right) return;
  Place left{right->anchor_min, right->anchor_max, right->pivot, right->anchored_position, {400, kButtonHeight}};
  left.position.x = -220;
  right->anchored_position.x = 220;
  right->size_delta.x = 400;
  const std::string shown(board);
  ui::button(
      root, "Try again", left, "Try again", [this, shown] { show(shown); }, ButtonStyle::Secondary);
}

void Leaderboards::show_all() {
  if (!client_.has_name()) return ask_name([this] { show_all(); });
  Object& root = open_overlay("Leaderboards");
  status_line(root, "Tap a game to see its board");
  constexpr float kRowHeight = 132;
  for (int i = 0; i < static_cast<int>(titles_.size()); ++i) {
    const std::string board = titles_[i].first;
    const std::string& title = titles_[i].second;
    Object& row = list_row(root, "Row" + decimal(i), i, kListTop, kRowHeight, zebra(i));
    row.get<Image>()->raycast_target = true;
    row.add<Button>([this, board] { show(board); });
    row_text(row, "Title", Place{{0, .45f}, {0.7f, 1}, {0, .5f}, {36, 0}, {-36, -6}}, title, type::kBody, theme::kInk,
             Text::Align::Left);
    std::string history;
    for (const LeaderboardScore& s : recent(board, 3)) {
      history += history.empty() ? "recent: " : ", ";
      history += decimal(s.score);
    }
    row_text(row, "Recent", Place{{0, 0}, {0.7f, .45f}, {0, .5f}, {36, 4}, {-36, -4}},
             history.empty() ? "not played yet" : history, type::kCaption, theme::kInkSoft, Text::Align::Left);
    const std::optional<LeaderboardScore> top = best(board);
    row_text(row, "Best", Place{{0.7f, 0}, {1, 1}, {1, .5f}, {-112, 0}, {-148, 0}}, top ? decimal(top->score) : "-",
             type::kNumber, theme::kPrimary, Text::Align::Right);
    // A row opens its board: a chevron on a disc says so, as on a button.
    Image& open = ui::image(row, "Opens", Place{{1, .5f}, {1, .5f}, {1, .5f}, {-24, 0}, {64, 64}}, theme::kPrimary);
    open.corner_radius = 32;
    open.raycast_target = false;
    ui::label(open.object(), "Chevron", Place::fill(12), "\u276F", type::kGlyph, theme::kLight);
  }
  close_card(root, kListTop + static_cast<float>(titles_.size()) * kRowHeight);
}

void Leaderboards::ask_name(std::function<void()> then) {
  engine_.destroy(name_prompt_);
  after_name_ = std::move(then);
  Object& root = ui::canvas(engine_, "LeaderboardName", kOverlaySortOrder + 1);
  ui::blocker(root);
  Object& card = ui::panel(root, "Card", Place::center({0, 80}, {960, 860}));
  ui::label(card, "Title", Place::at({.5f, 1}, {0, -70}, {860, 100}), "Choose your name", type::kHeading);
  ui::label(card, "Hint", Place::at({.5f, 1}, {0, -180}, {860, 110}),
            "Other fans see it on the boards, with four digits: Mina#0042", type::kCaption, theme::kInkSoft);
  TextInput& field = ui::text_input(card, "Name", Place::at({.5f, 1}, {0, -330}, {820, 130}), "Your name");
  // The field has the focus (it takes the keys at once): ringed as the focus ring rings a button.
  Image& focus = ui::image(field.object(), "Focus", Place::fill(-8), theme::kPrimary);
  focus.corner_radius = 32;
  focus.outline = 6;
  focus.raycast_target = false;
  field.max_characters = kNameMaxLength;
  field.on_submit = [this](const std::string& typed) { take_name(typed); };
  ui::label(card, "Error", Place::at({.5f, 1}, {0, -480}, {860, 70}), "", type::kCaption, theme::kPrimary);
  ui::button(
      card, "Skip", Place::at({.5f, 0}, {-220, 70}, {380, 130}), "Skip",
      [this] {
        client_.skip_name();
        take_name(client_.name());
      },
      ButtonStyle::Neutral)
      .object()
      .add<BackControl>();
  // The ring's first stop is OK, so Enter after a Tab keeps the typed name.
  ui::button(card, "OK", Place::at({.5f, 0}, {220, 70}, {380, 130}), "OK",
             [this] {
               if (Object* prompt = name_prompt_.get()) {
                 if (Object* name = prompt->find_child("Name")) take_name(name->get<TextInput>()->value);
               }
             })
      .object()
      .add<FocusFirst>();
  ui::pop_in(root, card);
  name_prompt_ = &root;
}

void Leaderboards::take_name(const std::string& typed) {
  const std::optional<std::string> name = checked_player_name(typed);
  Object* prompt = name_prompt_.get();
  if (!name) {
    if (Object* error = prompt ? prompt->find_child("Error") : nullptr) {
      error->get<Text>()->text = "3 to 16 letters or digits, with spaces or _ - . between";
    }
    return;
  }
  if (client_.name() != *name) client_.choose_name(*name);
  if (Object* shown = name_prompt_.get()) ui::pop_out(*shown, ui::Then::Destroy);
  name_prompt_.reset();
  if (auto then = std::move(after_name_)) then();
}

}  // namespace velora
