#include "mechanics/timer_control.hpp"

#include "mechanics/line_builder.hpp"
#include "platform/engine/engine.hpp"

namespace velora {
namespace {
void set_width(platform::RectTransform& bar, float width) { bar.set_size({width, bar.size().y}); }
}  // namespace

double TimerControl::now() const { return engine().clock().time(); }

void TimerControl::start() {
  if (auto* bar = theScale.get()) fullScale = bar->size().x;
}

void TimerControl::StartCountDown(float limit) {
  totalTime = limit;
  endTime = now() + limit;
  if (auto* bar = theScale.get()) set_width(*bar, fullScale);
  if (auto* text = txtCount.get()) text->text.assign(LineBuilder().add(static_cast<int64_t>(limit)).view());
  counting = true;
}

void TimerControl::update() {
  if (!counting) return;
  if (endTime <= now()) {
    time_up();
    return;
  }
  show_time_left();
}

void TimerControl::show_time_left() {
  const double left = endTime - now();
  // A limit of 0 has no bar width to stand for; the bar is left as it is.
  if (auto* bar = theScale.get(); bar && totalTime > 0) {
    set_width(*bar, static_cast<float>(left * fullScale / totalTime));
  }
  if (auto* text = txtCount.get()) {
    // The whole seconds left, counted up (29.5 s and 29 s show 30). While no
    // time has gone (a step in the very frame of the start, or a stopped
    // clock) that would be one more than the limit; the limit shows instead.
    const int64_t shown = left >= totalTime ? static_cast<int64_t>(totalTime) : static_cast<int64_t>(left) + 1;
    text->text.assign(LineBuilder().add(shown).view());
  }
}

void TimerControl::onPause() {
  counting = false;
  pauseTime = now();
}

void TimerControl::onResume() {
  endTime += now() - pauseTime;
  show_time_left();
  counting = true;
}

void TimerControl::penaltyTime(float amout) {
  if (amout >= endTime - now()) {
    time_up();
    return;
  }
  endTime -= amout;
}

void TimerControl::time_up() {
  counting = false;
  engine().send(theControl, "onTimeUp");
}

}  // namespace velora
