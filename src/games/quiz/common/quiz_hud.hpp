// The band under the title strip of the timed quizzes (Zure Vuzuv, Vora
// Zazer): the score and combo on the left, the countdown bar and its seconds
// on the right, reading `limit_seconds` until the countdown first starts.
// Sets the counter's and the timer's display fields.
#pragma once

#include "platform/engine/engine.hpp"

namespace velora {

class ScoreCombo;
class TimerControl;

platform::Object& add_timed_hud(platform::Object& canvas, ScoreCombo& combo, TimerControl& timer, int limit_seconds);

}  // namespace velora
