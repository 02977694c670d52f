#include "platform/script/script.hpp"

#include <fmt/format.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/engine/object_path.hpp"
#include "platform/input/input.hpp"
#include "platform/script/script_verbs.hpp"

namespace velora::platform {
namespace {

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
// '#' starts a comment, but '#' followed by a digit is an object pick ("ORB#4").
void drop_comment(std::string& line) {
  size_t at = line.find('#');
  while (at != std::string::npos && at + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[at + 1]))) {
    at = line.find('#', at + 1);
  }
  if (at != std::string::npos) line.erase(at);
}

}  // namespace

Result<Script> Script::parse(const std::string& text, const std::string& name) {
  Script s;
  s.name_ = name;
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    drop_comment(line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto w = words(line);
    if (!w) return Error{fmt::format("{}:{}: unclosed quote", name, n)};
    if (w->empty()) continue;
    auto command = read_command(*w, n);
    if (!command) return Error{fmt::format("{}:{}: {}", name, n, command.error())};
    s.commands_.push_back(std::move(*command));
  }
  return s;
}

// Messages carry only the file name, without its directories.
Result<Script> Script::load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return Error{"cannot read script " + file.string()};
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), file.filename().string());
}

void Script::settle_shots(bool wait) {
  for (auto it = shots_.begin(); it != shots_.end();) {
    // Without `wait`, a screenshot still being written stays in the list for a later call, so the
    // frame is not held up.
    if (!wait && it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++it;
      continue;
    }
    // Blocks until the worker is done when `wait` is set. A future gives its result only once, so
    // the entry is erased right after.
    const Status s = it->second.get();
    // The first failure stands, as when the line itself failed.
    if (!s && exit_code_ == 0) fail(commands_[it->first], s.error());
    it = shots_.erase(it);
  }
}

// Always returns false, so run can return it directly as its own failure. waiting negates it, and
// its caller then checks finished_.
bool Script::fail(const ScriptCommand& c, const std::string& why) {
  failure_ = fmt::format("{}:{}: {}", name_, c.line, why);
  exit_code_ = 3;
  finished_ = true;
  return false;
}

// The clocks are noted at the start too, so the first check measures only what passed since then.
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
        engine.system<Input>().push_key_up(*release_key_);
        release_key_.reset();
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
    if (prints(c)) {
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
  return run_command(*this, c, engine, out);
}

}  // namespace velora::platform