/*
 * Builds a title question: the table without the right title is shuffled, and the right title is
 * shuffled in with the first few.
 */
#include "games/quiz/common/title_options.hpp"

#include <algorithm>

#include "core/randomize_global.hpp"

namespace velora {

TitleQuestion make_title_question(const std::vector<std::string>& titles, int right, int amount) {
  const std::string& title = titles.at(static_cast<size_t>(right));
  std::vector<std::string> distractors;
  distractors.reserve(titles.size());
  for (const std::string& t : titles) {
    if (t != title) distractors.push_back(t);
  }
  distractors = RandomizeGlobal::shuffleListString(distractors);

  std::vector<std::string> options{title};
  // The right title already fills one place, hence i + 1: an amount of 4 takes at most three
  // distractors, and 0 gives the right title alone.
  for (size_t i = 0; i + 1 < static_cast<size_t>(std::max(amount, 1)) && i < distractors.size(); ++i) {
    options.push_back(distractors[i]);
  }
  TitleQuestion q;
  q.options = RandomizeGlobal::shuffleListString(options);
  const auto at = std::find(q.options.begin(), q.options.end(), title);
  q.correct = at == q.options.end() ? 0 : static_cast<int>(at - q.options.begin());
  return q;
}

}  // namespace velora
