/*
 * Parses level entries, sets up the options and the window for a level, and judges the taps.
 * CallNextLevel blocks taps, stores the level and restarts the load sequence, which prepares
 * answers, window and photo in that order. The answer and window steps both parse the entry of
 * currentLevel, so it must be set before they run. canTap guards UserAnswer; a wrong answer
 * reaches ENL_Main at once, a right one only after the reveal.
 */
#include "games/puzzle/enl_play.hpp"

#include <charconv>

#include "core/my_common.hpp"
#include "core/randomize_global.hpp"
#include "games/puzzle/enl_main.hpp"
#include "platform/tween/tween.hpp"

namespace velora {
namespace {
// from_chars stops quietly at the first character it cannot use, so the end check is what refuses
// text such as "12px". Empty text fails through ec.
bool read_number(std::string_view text, float& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc{} && ptr == end;
}
}  // namespace

std::optional<ENL_Entry> parse_level_entry(std::string_view entry) {
  std::array<std::string_view, 6> fields;
  for (size_t i = 0; i < fields.size(); ++i) {
    const size_t cut = entry.find('_');
    const bool last = i + 1 == fields.size();
    // An underscore must follow each of the first five fields and none may follow the sixth. An
    // entry with five fields fails at i = 4, one with seven at i = 5.
    if ((cut == std::string_view::npos) != last) return std::nullopt;  // too few or too many fields
    fields[i] = entry.substr(0, cut);
    if (!last) entry.remove_prefix(cut + 1);
  }
  ENL_Entry e;
  // The name is a view into the caller's text, not a copy, so that text must outlive the result.
  // LoadTheMap makes its own string for this reason.
  e.name = fields[0];
  if (e.name.size() < 3) return std::nullopt;
  const std::string_view digits = e.name.substr(2);
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), e.number);
  // from_chars accepts a minus sign for an int, so negative numbers are refused separately. For
  // "pz23" the digits after the first two characters give 23.
  if (ec != std::errc{} || ptr != digits.data() + digits.size() || e.number < 0) return std::nullopt;
  if (!read_number(fields[1], e.x) || !read_number(fields[2], e.y) || !read_number(fields[3], e.w) ||
      !read_number(fields[4], e.h) || !read_number(fields[5], e.r)) {
    return std::nullopt;
  }
  return e;
}

void ENL_Play::LoadTheMap() {
  const std::optional<ENL_Entry> e = parse_level_entry(_ListMap.at(static_cast<size_t>(currentLevel)));
  if (!e) return;
  thePZName = std::string(e->name);
  linkToLoad = thePZName + ".jpg";
  if (platform::RectTransform* window = theWindow.get()) {
    window->anchored_position = {e->x, e->y};
    window->set_size({e->w, e->h});
    window->rotation = {0, 0, e->r};
  }
}

void ENL_Play::LoadTheAnswers() {
  const std::optional<ENL_Entry> e = parse_level_entry(_ListMap.at(static_cast<size_t>(currentLevel)));
  // The answer is looked up by the photo number in the entry, not by the level's position. If the
  // first level shows "pz23", its answer is _LVCorrect[23], so entries can be reordered without
  // touching the answers.
  const size_t line = e ? static_cast<size_t>(e->number) : _LVCorrect.size();
  const std::string right = line < _LVCorrect.size() ? _LVCorrect[line] : std::string();

  const std::vector<std::string> members(MyCommon::_Members.begin(), MyCommon::_Members.end());
  const std::vector<std::string> others = RandomizeGlobal::shuffleListString(members);
  const size_t n = _MNames.size();
  // The right name goes in first so that it cannot be crowded out, and the loop skips it among the
  // others so that it does not appear twice. The second shuffle then moves it off its known place.
  std::vector<std::string> options{right};
  for (const std::string& name : others) {
    if (options.size() >= n) break;
    if (name != right) options.push_back(name);
  }
  options = RandomizeGlobal::shuffleListString(options);

  for (size_t i = 0; i < n && i < options.size(); ++i) {
    if (platform::Text* label = _MNames[i].get()) label->text = options[i];
    if (options[i] == right) theCorrectChoice = static_cast<int32_t>(i);
    if (i < _Opts.size()) {
      // Brings back options that wrong answers or the removing help hid in the previous level.
      // Labels and options share the same index.
      if (platform::Object* option = _Opts[i].get()) option->set_active(true);
    }
  }
}

void ENL_Play::HelpWider() {
  if (auto* player = object().get<platform::AudioSource>(); player && widenSound) {
    player->set_clip(widenSound);
    player->play();
  }
  // The growth compounds with each use: a width of 100 becomes 150, then 225. LoadTheMap sets the
  // entry's size again for the next level.
  if (platform::RectTransform* window = theWindow.get()) window->set_size(window->size() * kWiderFactor);
}

// Wrong answers and the removing help both hide an option by deactivating it, so this count
// reflects both without a separate tally.
int ENL_Play::wrong_options_shown() const {
  int shown = 0;
  for (size_t i = 0; i < _Opts.size(); ++i) {
    const platform::Object* option = _Opts[i].get();
    if (option && option->active_self() && static_cast<int>(i) != theCorrectChoice) ++shown;
  }
  return shown;
}

bool ENL_Play::HelpRemove() {
  if (!CanRemove()) return false;
  int pick = engine().random().range(0, wrong_options_shown());
  for (size_t i = 0; i < _Opts.size(); ++i) {
    platform::Object* option = _Opts[i].get();
    if (!option || !option->active_self() || static_cast<int>(i) == theCorrectChoice) continue;
    // pick counts down over the wrong options still shown. With pick at 1 the first is passed over
    // and the second hidden; hidden options and the right one do not use up a count.
    if (pick-- == 0) {
      option->set_active(false);
      break;
    }
  }
  return true;
}

void ENL_Play::CallNextLevel(int theLvl) {
  // Taps are blocked before anything changes, so none can be judged against options that are only
  // half replaced.
  canTap = false;
  currentLevel = std::clamp(theLvl, 0, TotalLevelOfENL() - 1);
  // A load still under way is stopped, so that two sequences do not set up levels at once.
  stop(fetch_);
  fetch_ = run(RunLoadLevel());
}

platform::Sequence ENL_Play::RunLoadLevel() {
  co_await platform::end_of_frame();
  if (!statsInit) RunInit();
  LoadTheAnswers();
  LoadTheMap();
  LoadThePhoto();
}

void ENL_Play::UserAnswer(int picked) {
  if (!canTap) return;
  if (picked == theCorrectChoice) {
    // Blocks further taps during the reveal; a second tap on the right option would otherwise
    // complete the level twice.
    canTap = false;
    run(AShowWhenCorrect());
    return;
  }
  if (picked >= 0 && static_cast<size_t>(picked) < _Opts.size()) {
    if (platform::Object* option = _Opts[static_cast<size_t>(picked)].get()) option->set_active(false);
  }
  if (ENL_Main* main = mControl.get()) main->AWrong();
}

platform::Sequence ENL_Play::AShowWhenCorrect() {
  platform::RectTransform* window = theWindow.get();
  ENL_Main* main = mControl.get();
  const platform::RectTransform* container = main ? main->_PContainer.get() : nullptr;
  if (window && container) {
    // The same look turned the short way: 354° comes back through 360°, not 354° of spin.
    if (window->rotation.z > 180) window->rotation.z -= 360;
    namespace tween = platform::tween;
    // The three tweens are not awaited and run side by side. Moving and turning end at 2.0 s and
    // growing at 2.8 s, so the full photo stands still for 0.2 s before the level completes.
    tween::move_anchored(*window, {0, 0}, kRevealTurn).ease(platform::Ease::InOutQuad);
    tween::rotate(*window, {0, 0, 0}, kRevealTurn).ease(platform::Ease::InOutQuad);
    tween::size(*window, container->size(), kRevealGrow).ease(platform::Ease::InOutQuad);
  }
  co_await platform::wait(kRevealEnd);
  // The controller is looked up again because the reference taken before the wait may no longer be
  // valid three seconds later.
  if (ENL_Main* m = mControl.get()) m->ALevelComplete();
}

}  // namespace velora
