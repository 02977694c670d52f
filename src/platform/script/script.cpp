#include "platform/script/script.hpp"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/engine/object_path.hpp"
#include "platform/focus/focus.hpp"
#include "platform/input/input.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/services.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/ui_walk.hpp"

namespace velora::platform {
namespace {

std::optional<double> number(const std::string& s) {
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Whitespace-separated words; "double quotes" keep spaces inside one word.
std::optional<std::vector<std::string>> words(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    std::string w;
    if (line[i] == '"') {
      const size_t close = line.find('"', i + 1);
      if (close == std::string::npos) return std::nullopt;
      w = line.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
    }
    out.push_back(std::move(w));
  }
  return out;
}

std::string join(const std::vector<std::string>& w, size_t from, size_t to) {
  std::string s;
  for (size_t i = from; i < to && i < w.size(); ++i) {
    if (!s.empty()) s += ' ';
    s += w[i];
  }
  return s;
}

// Verb → which arguments it takes; the object or text in the middle may hold
// spaces, so each rule says how many plain words stand around it.
struct Shape {
  size_t leading;       // words before the free part
  size_t trailing;      // numbers after it
  bool free_part;       // a (possibly spaced) object or text in between
  size_t numbers_from;  // index of the first numeric argument
};

bool prints(const std::string& verb) {
  return verb == "list" || verb == "text" || verb == "store" || verb == "clipboard" || verb == "scene";
}

const std::map<std::string, Shape>& shapes() {
  static const std::map<std::string, Shape> m = {
      {"wait", {1, 0, false, 0}},          {"frames", {1, 0, false, 0}},
      {"wait-until", {1, 1, true, 99}},    {"tap", {0, 0, true, 99}},
      {"tap-at", {2, 0, false, 0}},        {"hold", {0, 1, true, 99}},
      {"hold-at", {3, 0, false, 0}},       {"down", {3, 0, false, 0}},
      {"move", {3, 0, false, 0}},          {"up", {3, 0, false, 0}},
      {"key", {1, 0, false, 99}},          {"hold-key", {1, 1, false, 99}},
      {"clock", {1, 0, false, 0}},         {"type", {0, 0, true, 99}},
      {"list", {0, 0, false, 99}},         {"text", {0, 0, true, 99}},
      {"store", {1, 0, false, 99}},        {"clipboard", {0, 0, false, 99}},
      {"scene", {0, 0, false, 99}},        {"expect-text", {1, 0, true, 99}},
      {"expect-active", {0, 0, true, 99}}, {"expect-inactive", {0, 0, true, 99}},
      {"expect-scene", {1, 0, false, 99}}, {"expect-store", {1, 0, true, 99}},
      {"shot", {1, 0, false, 99}},         {"quit", {0, 0, false, 99}},
      {"window", {1, 0, false, 99}},       {"pause", {0, 0, false, 99}},
  };
  return m;
}

// What a number of a verb may be, by argument position: a script line whose
// number lies outside is malformed, like a typo, so a run never starts on a
// wait that never ends or a count that does not fit.
struct NumberRule {
  double low, high;
  bool whole;
  const char* what;
};
constexpr double kDay = 24 * 3600;
constexpr double kFramesADay = static_cast<double>(kMostFramesToRun);
constexpr NumberRule kSeconds{0, kDay, false, "seconds from 0 to 86400 (24 h)"};
constexpr NumberRule kCoordinate{-1e6, 1e6, false, "a canvas coordinate"};
constexpr NumberRule kPointer{0, 1000, true, "a pointer id from 0 to 1000"};

std::optional<NumberRule> rule_of(const std::string& verb, size_t arg) {
  if (verb == "wait" || verb == "wait-until" || verb == "hold" || verb == "hold-key") return kSeconds;
  if (verb == "frames") return NumberRule{0, kFramesADay, true, "a whole number of frames up to 24 h of them"};
  if (verb == "clock") return NumberRule{-100 * 366 * kDay, 100 * 366 * kDay, false, "seconds within a century"};
  if (verb == "tap-at") return kCoordinate;
  if (verb == "hold-at") return arg < 2 ? kCoordinate : kSeconds;
  if (verb == "down" || verb == "move" || verb == "up") return arg == 0 ? kPointer : kCoordinate;
  return std::nullopt;
}

// Empty when `text` is a number the rule takes; else why not.
std::string number_problem(const std::string& text, const NumberRule& rule) {
  const std::optional<double> v = number(text);
  if (!v) return fmt::format("'{}' is not a number", text);
  if (!std::isfinite(*v) || *v < rule.low || *v > rule.high || (rule.whole && *v != std::floor(*v))) {
    return fmt::format("'{}' is out of range: expected {}", text, rule.what);
  }
  return {};
}

Vec2 from_top_left(double x, double y) { return {static_cast<float>(x), kCanvasSize.y - static_cast<float>(y)}; }

}  // namespace

Result<Script> Script::parse(const std::string& text, const std::string& name) {
  Script s;
  s.name_ = name;
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (const size_t hash = line.find('#'); hash != std::string::npos) {
      // '#' followed by a digit is an object pick ("ORB#4"), not a comment.
      size_t at = hash;
      while (at != std::string::npos && at + 1 < line.size() &&
             std::isdigit(static_cast<unsigned char>(line[at + 1]))) {
        at = line.find('#', at + 1);
      }
      if (at != std::string::npos) line.erase(at);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto w = words(line);
    if (!w) return Error{fmt::format("{}:{}: unclosed quote", name, n)};
    if (w->empty()) continue;
    ScriptCommand c{n, (*w)[0], {}};
    auto shape = shapes().find(c.verb);
    if (shape == shapes().end()) return Error{fmt::format("{}:{}: unknown command '{}'", name, n, c.verb)};
    const Shape& sh = shape->second;
    const size_t given = w->size() - 1;
    const size_t fixed = sh.leading + sh.trailing;
    if (given < fixed + (sh.free_part ? 1 : 0) || (!sh.free_part && given != fixed)) {
      return Error{fmt::format("{}:{}: '{}' takes other arguments", name, n, c.verb)};
    }
    for (size_t i = 0; i < sh.leading; ++i) c.args.push_back((*w)[1 + i]);
    if (sh.free_part) c.args.push_back(join(*w, 1 + sh.leading, w->size() - sh.trailing));
    for (size_t i = 0; i < sh.trailing; ++i) c.args.push_back((*w)[w->size() - sh.trailing + i]);
    // Check numbers now, so a typo or a number out of range fails before the run starts.
    for (size_t i = 0; i < c.args.size(); ++i) {
      const bool numeric = i >= sh.numbers_from || (sh.trailing && i + sh.trailing >= c.args.size());
      if (!numeric) continue;
      const std::optional<NumberRule> rule = rule_of(c.verb, i);
      const std::string problem = rule ? number_problem(c.args[i], *rule)
                                       : (number(c.args[i]) ? "" : "'" + c.args[i] + "' is not a number");
      if (!problem.empty()) return Error{fmt::format("{}:{}: {}", name, n, problem)};
    }
    if (c.verb == "wait-until" && c.args[0] != "active" && c.args[0] != "inactive" && c.args[0] != "scene") {
      return Error{fmt::format("{}:{}: wait-until takes active, inactive or scene", name, n)};
    }
    s.commands_.push_back(std::move(c));
  }
  return s;
}

Result<Script> Script::load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return Error{"cannot read script " + file.string()};
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), file.filename().string());
}

void Script::settle_shots(bool wait) {
  for (auto it = shots_.begin(); it != shots_.end();) {
    if (!wait && it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++it;
      continue;
    }
    const Status s = it->second.get();
    // The first failure stands, as when the line itself failed.
    if (!s && exit_code_ == 0) fail(commands_[it->first], s.error());
    it = shots_.erase(it);
  }
}

bool Script::fail(const ScriptCommand& c, const std::string& why) {
  failure_ = fmt::format("{}:{}: {}", name_, c.line, why);
  exit_code_ = 3;
  finished_ = true;
  return false;
}

void Script::wait_game_time(const FrameClock& clock, double seconds) {
  until_time_ = clock.time() + seconds;
  seen_time_ = clock.time();
  seen_unscaled_ = clock.unscaled_time();
}

bool Script::before_game_time(const FrameClock& clock) {
  // Behind the Paused card game time stands still, and no script line can
  // lift the pause by waiting; unscaled time counts instead, so a wait ends.
  if (clock.time() == seen_time_) until_time_ -= clock.unscaled_time() - seen_unscaled_;
  seen_time_ = clock.time();
  seen_unscaled_ = clock.unscaled_time();
  return clock.time() < until_time_;
}

bool Script::waiting(Engine& engine) {
  const auto timed_out = [&] { return std::chrono::steady_clock::now() > deadline_; };
  switch (wait_) {
    case Wait::None:
      return false;
    case Wait::GameTime:
      return before_game_time(engine.clock());
    case Wait::Frames:
      return engine.clock().frame() < until_frame_;
    case Wait::Release:
      if (before_game_time(engine.clock())) return true;
      if (release_key_) {
        engine.system<Input>().push_key_up(release_key_);
        release_key_ = 0;
      } else {
        engine.system<Input>().push_up(release_id_, release_at_, engine.clock().unscaled_time());
      }
      wait_ = Wait::Frames;
      until_frame_ = engine.clock().frame() + 1;
      return true;
    case Wait::ActiveState: {
      Object* o = find_by_object_path(engine, waiting_on_->args[1]);
      const bool holds = want_active_ ? (o && o->active_in_hierarchy()) : (!o || !o->active_in_hierarchy());
      if (holds) return false;
      if (timed_out())
        return !fail(*waiting_on_, fmt::format("'{}' did not become {}", waiting_on_->args[1], waiting_on_->args[0]));
      return true;
    }
    case Wait::Scene:
      if (engine.screen_name() == waiting_on_->args[1] && !engine.switch_pending()) return false;
      if (timed_out()) return !fail(*waiting_on_, fmt::format("screen '{}' did not come", waiting_on_->args[1]));
      return true;
  }
  return false;
}

Script::Step Script::before_frame(Engine& engine, std::ostream& out) {
  Step step = advance(engine, out);
  // The run ends after this: every file the script asked for is complete first.
  if (step == Step::Finished) settle_shots(true);
  // Whoever follows the output (a test, a tool on a pipe) sees each line at once.
  out.flush();
  return step;
}

Script::Step Script::advance(Engine& engine, std::ostream& out) {
  settle_shots(false);
  if (finished_) return Step::Finished;
  if (waiting(engine)) return finished_ ? Step::Finished : Step::Continue;
  if (finished_) return Step::Finished;
  wait_ = Wait::None;
  while (next_ < commands_.size()) {
    const ScriptCommand& c = commands_[next_++];
    // Whoever follows the output may read a screenshot once a later line
    // prints, so the files are complete before such a line runs.
    if (prints(c.verb)) {
      settle_shots(true);
      if (finished_) return Step::Finished;
    }
    if (!run(c, engine, out) || finished_) {
      finished_ = true;
      return Step::Finished;
    }
    if (wait_ != Wait::None) return Step::Continue;
  }
  finished_ = true;
  return Step::Finished;
}

bool Script::run(const ScriptCommand& c, Engine& engine, std::ostream& out) {
  const auto& a = c.args;
  auto num = [&](size_t i) { return *number(a[i]); };
  auto next_frames = [&](uint64_t n) {
    wait_ = Wait::Frames;
    until_frame_ = engine.clock().frame() + n;
  };
  auto object = [&](const std::string& path) { return find_by_object_path(engine, path); };
  Input& input = engine.system<Input>();
  const double now = engine.clock().unscaled_time();

  if (c.verb == "wait") {
    wait_ = Wait::GameTime;
    wait_game_time(engine.clock(), num(0));
  } else if (c.verb == "frames") {
    next_frames(static_cast<uint64_t>(std::max(0.0, num(0))));
  } else if (c.verb == "wait-until") {
    waiting_on_ = &c;
    want_active_ = a[0] == "active";
    wait_ = a[0] == "scene" ? Wait::Scene : Wait::ActiveState;
    deadline_ = std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(num(2)));
    if (!waiting(engine)) wait_ = Wait::None;
  } else if (c.verb == "tap" || c.verb == "hold") {
    Object* o = object(a[0]);
    if (!o) return fail(c, fmt::format("no object '{}'", a[0]));
    const auto centre = visible_center(engine, *o);
    if (!centre) return fail(c, fmt::format("'{}' is not shown", a[0]));
    input.push_down(0, *centre, now);
    if (c.verb == "tap") {
      input.push_up(0, *centre, now);
      next_frames(1);
    } else {
      wait_ = Wait::Release;
      wait_game_time(engine.clock(), num(1));
      release_id_ = 0;
      release_at_ = *centre;
    }
  } else if (c.verb == "tap-at") {
    const Vec2 p = from_top_left(num(0), num(1));
    input.push_down(0, p, now);
    input.push_up(0, p, now);
    next_frames(1);
  } else if (c.verb == "hold-at") {
    const Vec2 p = from_top_left(num(0), num(1));
    input.push_down(0, p, now);
    wait_ = Wait::Release;
    wait_game_time(engine.clock(), num(2));
    release_id_ = 0;
    release_at_ = p;
  } else if (c.verb == "down" || c.verb == "move" || c.verb == "up") {
    const int id = static_cast<int>(num(0));
    const Vec2 p = from_top_left(num(1), num(2));
    if (c.verb == "down") input.push_down(id, p, now);
    if (c.verb == "move") input.push_move(id, p, now);
    if (c.verb == "up") input.push_up(id, p, now);
    next_frames(1);
  } else if (c.verb == "key" || c.verb == "hold-key") {
    const SDL_Keycode key = SDL_GetKeyFromName(a[0].c_str());
    if (key == SDLK_UNKNOWN) return fail(c, fmt::format("unknown key '{}'", a[0]));
    if (key == SDLK_ESCAPE) {
      input.push_key(Key::Escape);
      next_frames(1);
    } else if (c.verb == "key") {
      // Pressed and let go: down for this one frame.
      input.push_key_code(key, now);
      input.push_key_up(key);
      next_frames(1);
    } else {
      input.push_key_code(key, now);
      wait_ = Wait::Release;
      wait_game_time(engine.clock(), num(1));
      release_key_ = key;
    }
  } else if (c.verb == "type") {
    input.push_text(a[0]);
    next_frames(1);
  } else if (c.verb == "window") {
    // A real window event into SDL's queue, so the window handles it as one from the desktop.
    static const std::map<std::string, SDL_WindowEventID> events = {{"focus-lost", SDL_WINDOWEVENT_FOCUS_LOST},
                                                                    {"focus-gained", SDL_WINDOWEVENT_FOCUS_GAINED},
                                                                    {"minimized", SDL_WINDOWEVENT_MINIMIZED},
                                                                    {"restored", SDL_WINDOWEVENT_RESTORED}};
    const auto event = events.find(a[0]);
    if (event == events.end()) return fail(c, fmt::format("unknown window event '{}'", a[0]));
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return fail(c, "no window to send it to (headless)");
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(event->second);
    e.window.timestamp = SDL_GetTicks();
    if (SDL_PushEvent(&e) < 0) return fail(c, fmt::format("cannot send a window event: {}", SDL_GetError()));
    next_frames(1);
  } else if (c.verb == "pause") {
    if (!engine.system<Focus>().pause_play()) return fail(c, "nothing to pause on " + engine.screen_name());
    next_frames(1);
  } else if (c.verb == "clock") {
    engine.wall().advance(num(0));
  } else if (c.verb == "list") {
    engine.visit([&](Object& o) {
      out << "object " << o.path() << ' ' << (o.active_in_hierarchy() ? "active" : "inactive") << '\n';
    });
  } else if (c.verb == "text") {
    Object* o = object(a[0]);
    if (!o || !o->get<Text>()) return fail(c, fmt::format("no text '{}'", a[0]));
    out << "text " << a[0] << ": " << o->get<Text>()->text << '\n';
  } else if (c.verb == "store") {
    out << "store " << a[0] << ": " << engine.store().stored_text(a[0]).value_or("(absent)") << '\n';
  } else if (c.verb == "clipboard") {
    out << "clipboard: " << engine.services().clipboard() << '\n';
  } else if (c.verb == "scene") {
    out << "scene: " << engine.screen_name() << '\n';
  } else if (c.verb == "expect-text") {
    Object* o = object(a[0]);
    if (!o || !o->get<Text>()) return fail(c, fmt::format("no text '{}'", a[0]));
    if (o->get<Text>()->text != a[1]) {
      return fail(c, fmt::format("'{}' shows \"{}\", expected \"{}\"", a[0], o->get<Text>()->text, a[1]));
    }
  } else if (c.verb == "expect-active" || c.verb == "expect-inactive") {
    Object* o = object(a[0]);
    if (!o) return fail(c, fmt::format("no object '{}'", a[0]));
    const bool want = c.verb == "expect-active";
    if (o->active_in_hierarchy() != want) {
      return fail(c, fmt::format("'{}' is {}", a[0], want ? "inactive" : "active"));
    }
  } else if (c.verb == "expect-scene") {
    if (engine.screen_name() != a[0])
      return fail(c, fmt::format("screen is '{}', expected '{}'", engine.screen_name(), a[0]));
  } else if (c.verb == "expect-store") {
    const std::string have = engine.store().stored_text(a[0]).value_or("(absent)");
    if (have != a[1]) return fail(c, fmt::format("store {} is \"{}\", expected \"{}\"", a[0], have, a[1]));
  } else if (c.verb == "shot") {
    Renderer* r = engine.find_system<Renderer>();
    if (!r || !r->is_open()) return fail(c, "no renderer for a screenshot");
    shots_.emplace_back(static_cast<size_t>(&c - commands_.data()), r->queue_screenshot(a[0]));
  } else if (c.verb == "quit") {
    finished_ = true;
  }
  return true;
}

}  // namespace velora::platform
