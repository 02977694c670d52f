/*
 * Shows the chibi's height, rounded down and never below 0, as the running score, rewriting the
 * text only when that number changes.
 */
#include "games/arcade/dedu_vor/jt_height_score.hpp"

#include <algorithm>
#include <cmath>

#include "core/my_utils.hpp"

namespace velora {

void JTHeightScore::update() {
  const platform::Transform* at = chibi.get();
  platform::Text* text = shown.get();
  if (!at || !text) return;
  const int height = std::max(0, static_cast<int>(std::floor(at->position().y)));
  if (height == last_) return;
  last_ = height;
  text->text = composed_key("", height);
}

}  // namespace velora
