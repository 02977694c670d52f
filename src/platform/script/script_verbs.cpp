/*
 * Turns the words of a script line into a checked command, and later runs that command. One table
 * gives each verb its arguments and its handler: read_command() splits and checks the words
 * against it, and run_command() finds the row again and calls the handler. A handler acts on the
 * engine at once and, where frames must pass, leaves a wait in the Script for its runner to end.
 * Handlers index and convert their arguments without checking, so a command has to come from
 * read_command().
 */
#include "platform/script/script_verbs.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include "platform/backend/window_events.hpp"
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
// The whole string must be the number: "12x" stops before the x and gives nothing, as does an
// empty string. from_chars does accept "inf" and "nan", so range checks must deal with those.
std::optional<double> number(const std::string& s) {
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Takes the words from `from` up to, but not including, `to`, with one space between them whatever
// stood there on the line.
std::string join(const std::vector<std::string>& w, size_t from, size_t to) {
  std::string s;
  for (size_t i = from; i < to && i < w.size(); ++i) {
    if (!s.empty()) s += ' ';
    s += w[i];
  }
  return s;
}

// What a number of a verb may be: a script line whose number lies outside
// is malformed, like a typo, so a run never starts on a wait that never ends
// or a count that does not fit.
struct NumberRule {
  // Both bounds are allowed values; `whole` also refuses fractions. `what` ends the sentence
  // "expected ..." in the error.
  double low, high;
  bool whole;
  const char* what;
};
constexpr double kDay = 24 * 3600;
constexpr NumberRule kSeconds{0, kDay, false, "seconds from 0 to 86400 (24 h)"};
constexpr NumberRule kFrames{0, static_cast<double>(kMostFramesToRun), true,
                             "a whole number of frames up to 24 h of them"};
// Negative seconds pass too; the bound is 100 * 366 days, or 3,162,240,000 seconds, either way.
constexpr NumberRule kClockSeconds{-100 * 366 * kDay, 100 * 366 * kDay, false, "seconds within a century"};
constexpr NumberRule kCoordinate{-1e6, 1e6, false, "a canvas coordinate"};
constexpr NumberRule kPointer{0, 1000, true, "a pointer id from 0 to 1000"};

// Empty when `text` is a number the rule takes; else why not.
std::string number_problem(const std::string& text, const NumberRule& rule) {
  const std::optional<double> v = number(text);
  if (!v) return fmt::format("'{}' is not a number", text);
  // NaN compares false with both bounds, so isfinite() has to catch it. For frames, 1.5 lies
  // within the bounds but differs from its floor, 1, and is refused.
  if (!std::isfinite(*v) || *v < rule.low || *v > rule.high || (rule.whole && *v != std::floor(*v))) {
    return fmt::format("'{}' is out of range: expected {}", text, rule.what);
  }
  return {};
}

// One argument of a verb: a plain word, one of a few words, a number, or the
// rest of the line (an object or a text, which may hold spaces).
struct Arg {
  // `rule` matters for Number alone and `choices` for Choice alone. A verb may have one Rest at
  // most, as args_of() looks for the first and counts the others as single words.
  enum class Kind { Word, Choice, Number, Rest } kind;
  NumberRule rule{};
  std::vector<std::string_view> choices{};
};
const Arg kWord{Arg::Kind::Word};
const Arg kRest{Arg::Kind::Rest};
Arg number_arg(NumberRule rule) { return {Arg::Kind::Number, rule}; }
Arg choice_arg(std::vector<std::string_view> choices) { return {Arg::Kind::Choice, {}, std::move(choices)}; }

// "active, inactive or scene"
std::string one_of(const std::vector<std::string_view>& choices) {
  std::string s;
  for (size_t i = 0; i < choices.size(); ++i) {
    s += i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ";
    s += choices[i];
  }
  return s;
}

// Scripts measure y downwards from the top, the input upwards from the bottom: on a canvas 1920
// high, y 100 becomes 1820.
Vec2 from_top_left(double x, double y) { return {static_cast<float>(x), kCanvasSize.y - static_cast<float>(y)}; }

}  // namespace

// The verbs' handlers: a friend of Script, so a handler starts the wait its
// verb needs. Each returns false when its line fails (fail() says why).
class ScriptVerbs {
 public:
  // Made for one handler call and holding references only. `c` refers to the command the caller
  // passed, so a handler may keep its address for as long as that command lives, but not the
  // address of the Call.
  struct Call {
    const ScriptCommand& c;
    Engine& engine;
    std::ostream& out;

    const std::string& arg(size_t i) const { return c.args[i]; }
    // The line's numbers were checked when it was read.
    double num(size_t i) const { return *number(c.args[i]); }
    Input& input() const { return engine.system<Input>(); }
    double now() const { return engine.clock().unscaled_time(); }
    Object* object(size_t i) const { return find_by_object_path(engine, c.args[i]); }
  };

  static bool wait(Script& s, const Call& call) {
    s.wait_ = Script::Wait::GameTime;
    s.wait_game_time(call.engine.clock(), call.num(0));
    return true;
  }

  static bool frames(Script& s, const Call& call) {
    // A negative double must not be cast to an unsigned type; kFrames refuses one already, and
    // max() keeps the cast defined regardless.
    next_frames(s, call, static_cast<uint64_t>(std::max(0.0, call.num(0))));
    return true;
  }

  static bool wait_until(Script& s, const Call& call) {
    // The wait outlives this call, so it points at the command itself, which must stay where it is
    // until the wait ends.
    s.waiting_on_ = &call.c;
    s.want_active_ = call.arg(0) == "active";
    s.wait_ = call.arg(0) == "scene" ? Script::Wait::Scene : Script::Wait::ActiveState;
    // The limit runs on the steady clock, so neither a paused game nor the `clock` verb stretches
    // or shortens it.
    s.deadline_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                         std::chrono::duration<double>(call.num(2)));
    // Looks once right away, after the fields above are set: if there is nothing to wait for, the
    // script goes on without a frame passing.
    if (!s.waiting(call.engine)) s.wait_ = Script::Wait::None;
    return true;
  }

  static bool tap(Script& s, const Call& call) {
    const std::optional<Vec2> centre = centre_of(s, call);
    if (!centre) return false;
    // Press and release are queued together with the same time, and the one-frame wait lets the
    // engine take them before the next line runs.
    call.input().push_down(0, *centre, call.now());
    call.input().push_up(0, *centre, call.now());
    next_frames(s, call, 1);
    return true;
  }

  static bool hold(Script& s, const Call& call) {
    const std::optional<Vec2> centre = centre_of(s, call);
    if (!centre) return false;
    call.input().push_down(0, *centre, call.now());
    // No release is queued here: the wait remembers the pointer and the point, and the release
    // comes when the time is up.
    release_after(s, call, call.num(1), *centre);
    return true;
  }

  static bool tap_at(Script& s, const Call& call) {
    const Vec2 p = from_top_left(call.num(0), call.num(1));
    call.input().push_down(0, p, call.now());
    call.input().push_up(0, p, call.now());
    next_frames(s, call, 1);
    return true;
  }

  static bool hold_at(Script& s, const Call& call) {
    const Vec2 p = from_top_left(call.num(0), call.num(1));
    call.input().push_down(0, p, call.now());
    release_after(s, call, call.num(2), p);
    return true;
  }

  // down, move and up: one finger of several.
  static bool down(Script& s, const Call& call) { return finger(s, call, &Input::push_down); }
  static bool move(Script& s, const Call& call) { return finger(s, call, &Input::push_move); }
  static bool up(Script& s, const Call& call) { return finger(s, call, &Input::push_up); }

  // Pressed and let go: down for this one frame.
  static bool key(Script& s, const Call& call) {
    const std::optional<Key> key = key_of(s, call);
    if (!key) return false;
    if (*key == Key::Escape) return escape(s, call);
    call.input().push_key(*key, call.now());
    call.input().push_key_up(*key);
    next_frames(s, call, 1);
    return true;
  }

  static bool hold_key(Script& s, const Call& call) {
    const std::optional<Key> key = key_of(s, call);
    if (!key) return false;
    // Escape is not held: "hold-key Escape 5" passes the one frame of escape(), and the 5 goes
    // unused.
    if (*key == Key::Escape) return escape(s, call);
    call.input().push_key(*key, call.now());
    s.wait_ = Script::Wait::Release;
    s.wait_game_time(call.engine.clock(), call.num(1));
    // Names the key to let go when the wait ends, where hold and hold-at leave a pointer id and a
    // point.
    s.release_key_ = *key;
    return true;
  }

  static bool type(Script& s, const Call& call) {
    call.input().push_text(call.arg(0));
    next_frames(s, call, 1);
    return true;
  }

  // A real window event into the desktop's queue, so the window handles it as one from the desktop.
  static bool window(Script& s, const Call& call) {
    // The table takes this as a plain word, so an unknown event name fails when the line runs, not
    // when the script is read.
    const std::optional<WindowEvent> event = window_event_from_name(call.arg(0));
    if (!event) return s.fail(call.c, fmt::format("unknown window event '{}'", call.arg(0)));
    if (const Status sent = send_window_event(*event); !sent) return s.fail(call.c, sent.error());
    next_frames(s, call, 1);
    return true;
  }

  static bool pause(Script& s, const Call& call) {
    if (!call.engine.system<Focus>().pause_play()) {
      return s.fail(call.c, "nothing to pause on " + call.engine.screen_name());
    }
    next_frames(s, call, 1);
    return true;
  }

  // Starts no wait, so the next line runs in the same frame, with the wall clock already moved.
  static bool clock(Script&, const Call& call) {
    call.engine.wall().advance(call.num(0));
    return true;
  }

  static bool list(Script&, const Call& call) {
    call.engine.visit([&](Object& o) {
      call.out << "object " << o.path() << ' ' << (o.active_in_hierarchy() ? "active" : "inactive") << '\n';
    });
    return true;
  }

  static bool text(Script& s, const Call& call) {
    const Text* text = text_of(s, call);
    if (!text) return false;
    call.out << "text " << call.arg(0) << ": " << text->text << '\n';
    return true;
  }

  static bool store(Script&, const Call& call) {
    call.out << "store " << call.arg(0) << ": " << stored(call) << '\n';
    return true;
  }

  static bool clipboard(Script&, const Call& call) {
    call.out << "clipboard: " << call.engine.services().clipboard() << '\n';
    return true;
  }

  static bool scene(Script&, const Call& call) {
    call.out << "scene: " << call.engine.screen_name() << '\n';
    return true;
  }

  // The match is exact. The object is a single word here, so a path with spaces needs quotes,
  // while the expected text takes the rest of the line: expect-text "Alert/Try again" Try again.
  static bool expect_text(Script& s, const Call& call) {
    const Text* text = text_of(s, call);
    if (!text) return false;
    if (text->text == call.arg(1)) return true;
    return s.fail(call.c, fmt::format("'{}' shows \"{}\", expected \"{}\"", call.arg(0), text->text, call.arg(1)));
  }

  static bool expect_active(Script& s, const Call& call) { return expect_state(s, call, true); }
  static bool expect_inactive(Script& s, const Call& call) { return expect_state(s, call, false); }

  static bool expect_scene(Script& s, const Call& call) {
    if (call.engine.screen_name() == call.arg(0)) return true;
    return s.fail(call.c, fmt::format("screen is '{}', expected '{}'", call.engine.screen_name(), call.arg(0)));
  }

  // A missing key reads as "(absent)", so "expect-store KEY (absent)" passes when nothing is
  // stored under KEY.
  static bool expect_store(Script& s, const Call& call) {
    const std::string have = stored(call);
    if (have == call.arg(1)) return true;
    return s.fail(call.c, fmt::format("store {} is \"{}\", expected \"{}\"", call.arg(0), have, call.arg(1)));
  }

  static bool shot(Script& s, const Call& call) {
    Renderer* r = call.engine.find_system<Renderer>();
    if (!r || !r->is_open()) return s.fail(call.c, "no renderer for a screenshot");
    // The line's index comes from the command's address, so `call.c` must be an element of
    // commands_ and not a copy; the fifth command gives 4. The file is written later, and its
    // outcome is taken from the future, so the handler's true does not mean the shot succeeded.
    s.shots_.emplace_back(static_cast<size_t>(&call.c - s.commands_.data()), r->queue_screenshot(call.arg(0)));
    return true;
  }

  static bool quit(Script& s, const Call&) {
    s.finished_ = true;
    return true;
  }

 private:
  static bool finger(Script& s, const Call& call, void (Input::*push)(int, Vec2, double)) {
    // The cast loses nothing, as kPointer lets through only whole numbers from 0 to 1000.
    const int id = static_cast<int>(call.num(0));
    (call.input().*push)(id, from_top_left(call.num(1), call.num(2)), call.now());
    next_frames(s, call, 1);
    return true;
  }

  // The line's key by its name ("Escape", "A", "Left"; backend/keys.hpp).
  static std::optional<Key> key_of(Script& s, const Call& call) {
    // An unknown name is recorded as the line's failure here, so callers just return false on an
    // empty result.
    if (const std::optional<Key> key = key_from_name(call.arg(0))) return key;
    s.fail(call.c, fmt::format("unknown key '{}'", call.arg(0)));
    return std::nullopt;
  }

  // Escape goes to the screen's back control, held or not.
  static bool escape(Script& s, const Call& call) {
    // No key-up is queued for it, unlike the other keys.
    call.input().push_key(Key::Escape);
    next_frames(s, call, 1);
    return true;
  }

  static bool expect_state(Script& s, const Call& call, bool want_active) {
    Object* o = call.object(0);
    // A missing object fails both expectations: expect-inactive wants an object that exists and is
    // inactive, not one that is gone.
    if (!o) return s.fail(call.c, fmt::format("no object '{}'", call.arg(0)));
    if (o->active_in_hierarchy() == want_active) return true;
    return s.fail(call.c, fmt::format("'{}' is {}", call.arg(0), want_active ? "inactive" : "active"));
  }

  static void next_frames(Script& s, const Call& call, uint64_t n) {
    s.wait_ = Script::Wait::Frames;
    // Counted from the current frame: at frame 41, n = 1 waits for frame 42, and n = 0 is due at
    // once.
    s.until_frame_ = call.engine.clock().frame() + n;
  }

  // Pointer 0 stays down at `at` for `seconds` of game time.
  static void release_after(Script& s, const Call& call, double seconds, Vec2 at) {
    s.wait_ = Script::Wait::Release;
    s.wait_game_time(call.engine.clock(), seconds);
    // Must be the pointer that hold() and hold_at() pressed, which is 0 in both.
    s.release_id_ = 0;
    s.release_at_ = at;
  }

  // The centre of the line's object, which a finger can press.
  static std::optional<Vec2> centre_of(Script& s, const Call& call) {
    Object* o = call.object(0);
    if (!o) {
      s.fail(call.c, fmt::format("no object '{}'", call.arg(0)));
      return std::nullopt;
    }
    // An object can exist and still have no visible centre; that gets its own message, so a wrong
    // path can be told from a hidden object.
    const auto centre = visible_center(call.engine, *o);
    if (!centre) s.fail(call.c, fmt::format("'{}' is not shown", call.arg(0)));
    return centre;
  }

  static const Text* text_of(Script& s, const Call& call) {
    Object* o = call.object(0);
    // A missing object and an object without a Text end in the same failure.
    const Text* text = o ? o->get<Text>() : nullptr;
    if (!text) s.fail(call.c, fmt::format("no text '{}'", call.arg(0)));
    return text;
  }

  static std::string stored(const Call& call) {
    return call.engine.store().stored_text(call.arg(0)).value_or("(absent)");
  }
};

namespace {

// The table of verbs: what each takes, and what runs it. A verb that prints
// waits for the screenshots before it, since whoever follows the output may
// read one as soon as a later line prints.
struct Verb {
  std::string_view name;
  std::vector<Arg> args;
  // A plain function pointer, which is why the handlers are static and get the Script as an
  // argument.
  bool (*handler)(Script&, const ScriptVerbs::Call&);
  bool prints = false;
};
using V = ScriptVerbs;

// Built on the first call and unchanged after that, so pointers to its rows and views of its names
// stay valid.
const std::vector<Verb>& verbs() {
  static const std::vector<Verb> table = {
      {"wait", {number_arg(kSeconds)}, V::wait},
      {"frames", {number_arg(kFrames)}, V::frames},
      {"wait-until", {choice_arg({"active", "inactive", "scene"}), kRest, number_arg(kSeconds)}, V::wait_until},
      {"tap", {kRest}, V::tap},
      {"tap-at", {number_arg(kCoordinate), number_arg(kCoordinate)}, V::tap_at},
      {"hold", {kRest, number_arg(kSeconds)}, V::hold},
      {"hold-at", {number_arg(kCoordinate), number_arg(kCoordinate), number_arg(kSeconds)}, V::hold_at},
      {"down", {number_arg(kPointer), number_arg(kCoordinate), number_arg(kCoordinate)}, V::down},
      {"move", {number_arg(kPointer), number_arg(kCoordinate), number_arg(kCoordinate)}, V::move},
      {"up", {number_arg(kPointer), number_arg(kCoordinate), number_arg(kCoordinate)}, V::up},
      {"key", {kWord}, V::key},
      {"hold-key", {kWord, number_arg(kSeconds)}, V::hold_key},
      {"type", {kRest}, V::type},
      {"window", {kWord}, V::window},
      {"pause", {}, V::pause},
      {"clock", {number_arg(kClockSeconds)}, V::clock},
      {"list", {}, V::list, true},
      {"text", {kRest}, V::text, true},
      {"store", {kWord}, V::store, true},
      {"clipboard", {}, V::clipboard, true},
      {"scene", {}, V::scene, true},
      {"expect-text", {kWord, kRest}, V::expect_text},
      {"expect-active", {kRest}, V::expect_active},
      {"expect-inactive", {kRest}, V::expect_inactive},
      {"expect-scene", {kWord}, V::expect_scene},
      {"expect-store", {kWord, kRest}, V::expect_store},
      {"shot", {kWord}, V::shot},
      {"quit", {}, V::quit},
  };
  return table;
}

// An exact match, case included; null when no row has the name.
const Verb* verb_named(std::string_view name) {
  for (const Verb& v : verbs()) {
    if (v.name == name) return &v;
  }
  return nullptr;
}

// The arguments of `verb` from the words after it: the rest of the line
// takes what the other arguments leave, with its spaces.
std::optional<std::vector<std::string>> args_of(const Verb& verb, const std::vector<std::string>& w) {
  // Drops the verb, so `w` must hold at least one word.
  const std::vector<std::string> given(w.begin() + 1, w.end());
  const auto rest = std::find_if(verb.args.begin(), verb.args.end(),
                                 [](const Arg& a) { return a.kind == Arg::Kind::Rest; });
  if (rest == verb.args.end()) {
    // Without a Rest nothing can absorb extra words, so the count has to match exactly.
    if (given.size() != verb.args.size()) return std::nullopt;
    return given;
  }
  const size_t before = static_cast<size_t>(rest - verb.args.begin());
  // The arguments behind the Rest are taken from the end of the line. "hold Menu/Play now 2" has
  // before = 0 and after = 1: the last word, "2", is the seconds, and the two words ahead of it
  // join to "Menu/Play now".
  const size_t after = verb.args.size() - before - 1;
  // The Rest itself needs at least one word.
  if (given.size() < before + 1 + after) return std::nullopt;
  std::vector<std::string> args(given.begin(), given.begin() + static_cast<std::ptrdiff_t>(before));
  args.push_back(join(given, before, given.size() - after));
  args.insert(args.end(), given.end() - static_cast<std::ptrdiff_t>(after), given.end());
  return args;
}

// Numbers are checked first, then the words that must be one of a few, so a
// typo or a number out of range fails before the run starts.
std::string args_problem(const Verb& verb, const std::vector<std::string>& args) {
  // `args` comes from args_of(), which yields one entry per argument of the verb, so the same
  // index fits both lists.
  for (size_t i = 0; i < args.size(); ++i) {
    if (verb.args[i].kind != Arg::Kind::Number) continue;
    if (std::string problem = number_problem(args[i], verb.args[i].rule); !problem.empty()) return problem;
  }
  for (size_t i = 0; i < args.size(); ++i) {
    const auto& choices = verb.args[i].choices;
    if (verb.args[i].kind == Arg::Kind::Choice && std::find(choices.begin(), choices.end(), args[i]) == choices.end()) {
      return fmt::format("{} takes {}", verb.name, one_of(choices));
    }
  }
  return {};
}

}  // namespace

// Needs at least one word. The first problem found is returned, and `line` is stored for later use
// in the command.
Result<ScriptCommand> read_command(const std::vector<std::string>& words, int line) {
  const Verb* verb = verb_named(words[0]);
  if (!verb) return Error{fmt::format("unknown command '{}'", words[0])};
  auto args = args_of(*verb, words);
  if (!args) return Error{fmt::format("'{}' takes other arguments", words[0])};
  if (std::string problem = args_problem(*verb, *args); !problem.empty()) return Error{problem};
  return ScriptCommand{line, words[0], std::move(*args)};
}

// The lookup is not checked for null here or in run_command(): the verb was found when
// read_command() made the command.
bool prints(const ScriptCommand& command) { return verb_named(command.verb)->prints; }

bool run_command(Script& script, const ScriptCommand& command, Engine& engine, std::ostream& out) {
  return verb_named(command.verb)->handler(script, {command, engine, out});
}

std::vector<std::string_view> script_verbs() {
  std::vector<std::string_view> names;
  for (const Verb& v : verbs()) names.push_back(v.name);
  return names;
}

}  // namespace velora::platform
