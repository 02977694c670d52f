// MyCommon: the registry every screen shares — the game picked on the hub,
// the names of the service objects that live across screens, key prefixes
// and the content tables.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/velora_tables.hpp"

namespace velora {

struct MyCommon {
  // Game number of the game last picked on the hub; kept across screens.
  static inline int32_t playingGame = 0;
  // Set once the hub has created the three service objects; never reset.
  static inline bool _CreatedGeneral = false;

  static constexpr std::string_view _AdObjectName = "Adnetworks";
  static constexpr std::string_view _DailyMissionName = "DailyMissions";
  static constexpr std::string_view _PromoObjectName = "MyPromotion";
  static constexpr std::string_view _OpenCountKey = "OpenCount";
  // Best-score key and leaderboard name of a game: "Leaderboard" + number.
  static constexpr std::string_view _LDBPrefix = "Leaderboard";

  static constexpr const auto& _Members = tables::kMembers;
  static constexpr const auto& SongList = tables::kSongs;
  static constexpr const auto& _ListGameNames = tables::kGameNames;
};

}  // namespace velora
