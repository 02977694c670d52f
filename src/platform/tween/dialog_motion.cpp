#include "platform/tween/dialog_motion.hpp"

#include "platform/tween/tween.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora::platform {

void ui::pop_in(Object& root, Object& card, const PopIn& how) {
  CanvasGroup* group = root.get<CanvasGroup>();
  if (!group) group = &root.add<CanvasGroup>();
  RectTransform* rect = card.get<RectTransform>();
  if (!rect) return;
  tween::cancel(root);
  tween::cancel(card);
  group->alpha = how.from_alpha;
  rect->scale = {0.92f, 0.92f, 1};
  tween::fade(*group, 1, how.seconds).unscaled();
  tween::scale(*rect, {1, 1, 1}, how.seconds).ease(Ease::OutBack).unscaled();
}

void PopInOnShow::on_enable() {
  if (Object* shown = card.get()) ui::pop_in(object(), *shown);
}

}  // namespace velora::platform
