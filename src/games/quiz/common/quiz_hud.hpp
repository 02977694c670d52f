// The band under the title strip of the timed quizzes (Zure Vuzuv, Vora
// Zazer): the score and combo on the left, the countdown bar and its seconds
// on the right, reading `limit_seconds` until the countdown first starts.
// Sets the counter's and the timer's display fields.
#pragma once

#include "platform/engine/engine.hpp"

namespace velora {

class ScoreCombo;
class TimerControl;

// The counter, with its right and wrong sounds on an audio source of the
// canvas, and the countdown of a timed quiz. Added before the quiz's
// controller, so the counter starts first and the controller shows its score.
struct TimedQuizParts {
  ScoreCombo& combo;
  TimerControl& timer;
};
TimedQuizParts add_counter_and_countdown(platform::Engine& engine, platform::Object& canvas);

platform::Object& add_timed_hud(platform::Object& canvas, ScoreCombo& combo, TimerControl& timer, int limit_seconds);

}  // namespace velora
