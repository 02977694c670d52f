/*
 * Derives the elapsed time from the clock and a stored start moment, so no per-frame sum can
 * drift.
 */
#include "mechanics/timer_up.hpp"

#include <algorithm>
#include <cmath>

#include "mechanics/line_builder.hpp"
#include "platform/engine/engine.hpp"

namespace velora {

void TimerUp::StartToCount(double st) {
  startTime = st;
  counting = true;
}

// Not held at 0 as the display is: a start moment still ahead gives a negative result.
float TimerUp::getTimeSpent() const { return static_cast<float>(engine().clock().time() - startTime); }

void TimerUp::update() {
  if (!counting) return;
  auto* text = display.get();
  if (!text) return;
  // A start moment in the future shows 0 : 00 rather than negative numbers.
  const double e = std::max(engine().clock().time() - startTime, 0.0);
  // 125.7 s gives 2 minutes and 5 seconds, shown as "2 : 05".
  const auto minutes = static_cast<int64_t>(std::floor(e / 60));
  const auto seconds = static_cast<int64_t>(std::floor(std::fmod(e, 60.0)));
  text->text.assign(LineBuilder().add(minutes).add(" : ").add(seconds, 2).view());
}

}  // namespace velora
