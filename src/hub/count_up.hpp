// CountUp: a score line that counts up when its card opens. The player sees
// the line's words with its number running from 0 to the score over
// kSeconds; the line itself keeps its final text all along (what the game
// wrote is what it reads back), drawn again in place of the count once the
// count is over. A line that ends in no number ("NO SCORE") is shown as it is.
//
//   line.object().add<CountUp>().count();   // when the card has opened
#pragma once

#include <string>

#include "platform/engine/engine.hpp"
#include "platform/ui/graphic.hpp"

namespace velora {

class CountUp : public platform::Component {
 public:
  static constexpr float kSeconds = 0.6f;

  void count();
  bool counting() const { return left_ > 0; }

 protected:
  void update() override;
  void on_disable() override;

 private:
  void show_count(int value);
  void finish();

  platform::Ref<platform::Text> shown_;  // the count, drawn over the hidden line
  std::string words_;
  int target_ = 0;
  float left_ = 0;
  float line_alpha_ = 1;
};

}  // namespace velora
