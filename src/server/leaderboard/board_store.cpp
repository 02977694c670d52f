/*
 * Builds a counted submission from the store's simpler calls: standing() reads, the allowances are
 * charged, submit() writes. These are separate steps, so another score may land in between; the
 * final kind and best therefore come from submit()'s answer and not from the earlier read.
 */
#include "server/leaderboard/board_store.hpp"

namespace velora::platform {

Result<CountedSubmission> BoardStore::submit_counted(std::string_view board, std::string_view player, int64_t score,
                                                     std::span<const Allowance> charges, Allowances& allowances) {
  using Kind = CountedSubmission::Kind;
  Result<Standing> now = standing(board, player);
  if (!now) return Error{now.error()};
  if (!now->known) return CountedSubmission::of(Kind::unknown_player);
  // With a best of 4200, a score of 4200 or 3000 ends here, before the charge, and reports 4200.
  if (now->best && *now->best >= score) return CountedSubmission::of(Kind::unchanged, *now->best);
  Result<Charge> charged = allowances.charge(charges);
  if (!charged) return Error{charged.error()};
  if (!charged->allowed) return CountedSubmission::refused(*charged);
  Result<SubmitOutcome> kept = submit(board, player, score);
  if (!kept) return Error{kept.error()};
  return CountedSubmission::of(kept->improved ? Kind::improved : Kind::unchanged, kept->best);
}

Result<BoardStore::Standing> BoardStore::standing(std::string_view board, std::string_view player) {
  Result<std::optional<LeaderboardPlayer>> known = this->player(player);
  if (!known) return Error{known.error()};
  if (!*known) return Standing{};
  Result<std::map<std::string, int64_t>> bests = this->bests(player, {std::string(board)});
  if (!bests) return Error{bests.error()};
  Standing s{.known = true};
  // Without an entry `best` stays empty, which submit_counted takes as no score to beat, so even a
  // first score of 0 goes on.
  if (auto best = bests->find(std::string(board)); best != bests->end()) s.best = best->second;
  return s;
}

}  // namespace velora::platform
