/*
 * Gives screens static calls over the current engine for saved values, star ratings, advert pacing
 * and moves between screens. The Update writers put a value in the store and then save through one
 * private helper, which reports the outcome to the player before handing it back to the caller.
 * SetBool stays outside that path and leaves the saving to a later call. The pacing counter needs
 * no engine; the calls that reach the store, resources or screens do.
 */
#include "core/my_utils.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <array>
#include <charconv>

#include "platform/engine/engine.hpp"
#include "platform/services/alerts.hpp"
#include "platform/services/link_opener.hpp"
#include "platform/services/services.hpp"
#include "platform/store/store.hpp"

namespace velora {
namespace {
using platform::Engine;

// Whether the engine's player has been told that progress cannot be saved:
// from a failed save until one works again, so they hear it once, not at
// every save that fails the same way. Kept by the engine, so one engine's
// failure never silences another's.
struct SavingFails : platform::EngineSystem {
  explicit SavingFails(platform::Engine&) {}
  bool told = false;
};

platform::Status save_now() {
  platform::Status s = Engine::current().store().save();
  MyUtils::ReportSaving(s);
  return s;
}

// Each row must rise from left to right, because CalculateBestStar stops at the first threshold
// the score misses.
std::array<int64_t, 3> thresholds_of(int gID) {
  switch (gID) {
    case 4:
      return {35000, 40000, 56000};
    case 5:
    case 6:
      return {10, 25, 60};
    case 7:
    case 8:
    case 9:
      return {3, 7, 14};
    default:
      return {5, 15, 45};
  }
}
}  // namespace

// Sixteen characters hold any 32-bit int, whose longest form, -2147483648, takes 11. to_chars
// writes no terminating zero, so the digits are appended up to `end`.
std::string composed_key(std::string_view prefix, int number) {
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, number);
  std::string key(prefix);
  key.append(digits, end);
  return key;
}

void MyUtils::ReportSaving(const platform::Status& saved) {
  Engine& engine = Engine::current();
  bool& told = engine.system<SavingFails>().told;
  if (saved) {
    told = false;
    return;
  }
  // Logged ahead of the `told` check, so repeated failures all leave a line though only the first
  // raises an alert.
  spdlog::error("saving failed: {}", saved.error());
  if (told) return;
  told = true;
  // The store keeps every write and tries its file again at the next save.
  engine.system<platform::Alerts>().show(
      "Progress cannot be saved",
      "Play on: it is kept until the game closes, and saved when it can be. Why: " + saved.error(), {"OK"});
}

int32_t MyUtils::GetSaveInt(std::string_view theKey, int32_t defValue) {
  return Engine::current().store().get_int(theKey, defValue);
}

platform::Status MyUtils::UpdateSaveInt(std::string_view theKey, int32_t theVal) {
  Engine::current().store().set_int(theKey, theVal);
  return save_now();
}

std::string MyUtils::GetSaveString(std::string_view theKey, std::string_view defValue) {
  return Engine::current().store().get_string(theKey, defValue);
}

platform::Status MyUtils::UpdateSaveString(std::string_view theKey, std::string_view theVal) {
  Engine::current().store().set_string(theKey, theVal);
  return save_now();
}

bool MyUtils::GetBool(std::string_view name) { return GetSaveInt(name, 0) == 1; }

bool MyUtils::SetBool(std::string_view name, bool value) {
  // The mirror takes the write; only save() can fail, and it is not called here.
  Engine::current().store().set_int(name, value ? 1 : 0);
  return true;
}

int32_t MyUtils::GetBestStarOfAGame(int gID) { return GetSaveInt(composed_key(_BestStarKey, gID), 0); }

platform::Status MyUtils::SaveBestStar(int gID, int32_t theVal) {
  return UpdateSaveInt(composed_key(_BestStarKey, gID), theVal);
}

// Reaching a threshold exactly counts. For game 4 a score of 40000 passes 35000 and 40000, then
// stops at 56000 and gives 2 stars.
int MyUtils::CalculateBestStar(int gID, int64_t theScore) {
  int stars = 0;
  for (int64_t threshold : thresholds_of(gID)) {
    if (theScore < threshold) break;
    ++stars;
  }
  return stars;
}

// Asking is what moves the counter, so call it once for each chance to show an advert.
bool MyUtils::ShoudShowTheAd() {
  ++_ChanceToShowAd;
  return _ChanceToShowAd % _AdShowSteps == 0;
}

platform::AudioClip MyUtils::ASongFromResource(int theID) {
  return Engine::current().resources().audio(composed_key("Song/s", theID));
}

std::string MyUtils::NameOfCacheFolder() { return Engine::current().services().data_dir().string() + "/SavedCache/"; }

// Zero padding keeps month and day two digits wide, so 7 March ends in 0307 and later days compare
// greater as strings.
std::string MyUtils::CheckDate() {
  const platform::LocalDateTime d = Engine::current().wall().local_now();
  return fmt::format("{:04}{:02}{:02}", d.year, d.month, d.day);
}

void MyUtils::toAScene(std::string_view scn) { Engine::current().load_screen(scn); }

void MyUtils::toHome() { Engine::current().load_screen(0); }

void MyUtils::replayScene() {
  Engine& e = Engine::current();
  e.load_screen(e.screen_index());
}

void MyUtils::toFacebook() {
  Engine& e = Engine::current();
  e.system<platform::LinkOpener>().open(e.services().settings().social_url);
}

void MyUtils::_DebugOnEditor([[maybe_unused]] std::string_view notes) {
#ifndef NDEBUG
  // The text goes in as an argument, so braces in it are printed and not read as format fields.
  spdlog::debug("{}", notes);
#endif
}

}  // namespace velora
