// served/leaderboards/ceilings.json: every shared board and the best score
// its game can give, which the server loads (docs/leaderboards.md). The
// games' come from their table; each rhythm song's from the beats of the
// beat file written for it, so a song made longer raises its own ceiling.
#include <fstream>
#include <string>

#include "core/leaderboard_ceilings.hpp"
#include "texts.hpp"

namespace contentgen {
namespace {

// Beats in one beat file: one a line.
long long beats_in(const std::filesystem::path& file) {
  std::ifstream in(file);
  long long beats = 0;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) ++beats;
  }
  return beats;
}

}  // namespace

Status write_leaderboard_ceilings(const OutputTree& out) {
  std::string json = "{";
  auto entry = [&](const std::string& board, long long ceiling) {
    json += (json.size() > 1 ? ",\n \"" : "\n \"") + board + "\": " + decimal(ceiling);
  };
  for (size_t game = 0; game < velora::tables::kGameCeilings.size(); ++game) {
    entry("Leaderboard" + decimal(static_cast<long long>(game)), velora::tables::kGameCeilings[game]);
  }
  for (int song = 0;; ++song) {
    const auto file = out.packaged / "Beats" / ("nb" + decimal(song) + "time.txt");
    if (!std::filesystem::exists(file)) break;
    entry("RideDovaRividur" + decimal(song), velora::tables::song_ceiling(beats_in(file)));
  }
  json += "\n}\n";
  std::error_code ec;
  std::filesystem::create_directories(out.served / "leaderboards", ec);
  return write_file(out.served / "leaderboards" / "ceilings.json", json);
}

}  // namespace contentgen
