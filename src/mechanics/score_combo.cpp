/*
 * Keeps the score and the run of right answers, and rewrites the texts whenever either changes.
 * Starting the component finds or adds its sound player, then resets the stats; after that each
 * answer goes through onAnswer, which ends by asking for the matching sound.
 */
#include "mechanics/score_combo.hpp"

#include <cmath>

#include "mechanics/line_builder.hpp"
#include "platform/engine/object.hpp"

namespace velora {
namespace {
// Multiples of the base are taken in floating point and rounded down.
int32_t floor_times(int32_t base, double factor) { return static_cast<int32_t>(std::floor(base * factor)); }

void show(const platform::Ref<platform::Text>& text, std::string_view line) {
  if (auto* t = text.get()) t->text.assign(line);
}
}  // namespace

void ScoreCombo::start() {
  player_ = object().get<platform::AudioSource>();
  if (!player_) player_ = &object().add<platform::AudioSource>();
  resetStats();
}

void ScoreCombo::resetStats() {
  theScore = 0;
  correctInARow = 0;
  show(txtCombo, "");
  show(txtScore, LineBuilder().add("score: ").add(theScore).view());
}

void ScoreCombo::onAnswer(bool right) {
  if (right) {
    const int32_t b = pointBase;
    pointBonus = 0;
    const int32_t k = ++correctInARow;
    // The steps add up rather than replace one another. With a base of 10, the 10th right answer
    // in a row gets 5 + 5 + 10 + 15 = 35 on top of its 10 points.
    if (k >= 3) {
      pointBonus = floor_times(b, 0.5);
      show(txtCombo, LineBuilder().add("combo ").add(k).view());
    }
    if (k >= 5) pointBonus += floor_times(b, 0.5);
    if (k >= 8) pointBonus += b;
    if (k >= 10) pointBonus += floor_times(b, 1.5);
    if (k >= 13) pointBonus += 2 * b;
    theScore += b + pointBonus;
    show(txtScore, LineBuilder().add("score: ").add(theScore).view());
  } else {
    correctInARow = 0;
    show(txtCombo, "");
  }
  play_sound(right ? 0 : 1);
}

void ScoreCombo::play_sound(size_t which) {
  auto* player = player_.get();
  // A list without an entry for this answer just stays silent.
  if (!andHaveSound || !player || which >= sounds.size()) return;
  player->set_clip(sounds[which]);
  player->play();
}

}  // namespace velora
