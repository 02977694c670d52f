// MyUtils: persistence helpers over the key-value store, the star rating,
// interstitial pacing, navigation, packaged songs, the date string and the
// photo cache folder. All static; state lives for the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/resources/resources.hpp"
#include "platform/util/result.hpp"

namespace velora {

struct MyUtils {
  // Interstitial pacing counter; starts at 0 on every run.
  static inline int32_t _ChanceToShowAd = 0;
  static constexpr int32_t _AdShowSteps = 3;
  static constexpr std::string_view _BestStarKey = "BestStarOfTheGame";
  static constexpr std::string_view _MemPuzzleNamePrefix = "pz";

  // --- persistence: the Update* writers save at once and report the outcome ---
  static int32_t GetSaveInt(std::string_view theKey, int32_t defValue);
  static platform::Status UpdateSaveInt(std::string_view theKey, int32_t theVal);
  static std::string GetSaveString(std::string_view theKey, std::string_view defValue);
  static platform::Status UpdateSaveString(std::string_view theKey, std::string_view theVal);
  // True only when the key holds exactly 1.
  static bool GetBool(std::string_view name);
  // Written without saving: the next save, or the save on exit, keeps it.
  static bool SetBool(std::string_view name, bool value);
  static int32_t GetBestStarOfAGame(int gID);
  static platform::Status SaveBestStar(int gID, int32_t theVal);
  // Tells the player, once until a save works again, that progress cannot be
  // saved and why. `saved`: the outcome of a save, or of Store::writable().
  static void ReportSaving(const platform::Status& saved);

  // --- ratings and pacing ---
  // 0 to 3: how many of the game's three thresholds the score reaches, in order.
  static int CalculateBestStar(int gID, int64_t theScore);
  // True on every third call of the run (3, 6, 9, …).
  static bool ShoudShowTheAd();

  // --- content, time, navigation ---
  // The packaged clip "Song/s" + theID; none when missing or not audio.
  static platform::AudioClip ASongFromResource(int theID);
  // The data folder followed by "/SavedCache/"; not created here.
  static std::string NameOfCacheFolder();
  // Today's local date as "yyyyMMdd".
  static std::string CheckDate();
  static void toAScene(std::string_view scn);
  static void toHome();
  static void replayScene();
  // Opens the maker's social page (a setting) in the browser.
  static void toFacebook();
  // Debug builds only.
  static void _DebugOnEditor(std::string_view notes);
};

// "BestStarOfTheGame4" style keys: the prefix directly followed by the number.
std::string composed_key(std::string_view prefix, int number);

}  // namespace velora
