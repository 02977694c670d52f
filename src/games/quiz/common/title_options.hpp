// The options of a "which song is it?" question, shared by the title quizzes.
//
// The right title goes first, followed by distractors: every title of the
// table that differs from it as a string (so a title listed twice leaves
// with its twin), in table order, shuffled. The first `amount` of that list
// are shuffled once more with the cyclic shuffle, which moves every element,
// so the right title never stands in option 0.
#pragma once

#include <string>
#include <vector>

namespace velora {

struct TitleQuestion {
  std::vector<std::string> options;
  int correct = 0;  // index of the first option equal to the right title; 0 if none is
};

// `right` indexes `titles`; fewer titles than `amount` give fewer options.
TitleQuestion make_title_question(const std::vector<std::string>& titles, int right, int amount);

}  // namespace velora
