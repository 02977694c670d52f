#include "platform/tween/dialog_motion.hpp"

#include "platform/tween/tween.hpp"
#include "platform/tween/tween_system.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/leaving_pictures.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora::platform {
namespace {
constexpr float kSmall = 0.92f;  // the card's scale as it starts to come and when it has gone

class Popping;
void go(Object& root, Popping& popping, ui::Then then);

// What pop_in leaves on a dialog: its card, the motion of its going, and
// when it came (a dialog hidden before any frame showed it goes at once).
class Popping : public Component {
 public:
  Ref<RectTransform> card;
  TweenHandle fade, shrink;
  bool was_flat = false;
  uint64_t shown_at_draw = 0;

  bool going() const { return fade.running(); }
  // Whole and at its size again, so a later plain set_active(true) shows it
  // as it was.
  void rest() {
    fade.cancel();
    shrink.cancel();
    if (CanvasGroup* group = object().get<CanvasGroup>()) {
      group->alpha = 1;
      group->flatten = was_flat;
    }
    if (RectTransform* rect = card.get()) rect->scale = {1, 1, 1};
    engine().system<LeavingPictures>().remove(object());
  }
  bool seen() { return engine().system<LeavingPictures>().draws() > shown_at_draw; }

 protected:
  // Shown again while going: it stands whole (pop_in, when it comes, cancels the motion first).
  void on_enable() override {
    if (going()) rest();
  }
  // Hidden, by itself or with what it lies on: its picture goes. Not when it
  // is destroyed (a screen switch) or no frame showed it.
  void on_disable() override {
    if (!object().destroying() && seen()) go(object(), *this, ui::Then::Hide);
  }
};

void go(Object& root, Popping& popping, ui::Then then) {
  CanvasGroup* group = root.get<CanvasGroup>();
  if (!group) group = &root.add<CanvasGroup>();
  if (!popping.going()) popping.was_flat = group->flatten;
  tween::cancel(root);
  if (RectTransform* rect = popping.card.get()) tween::cancel(rect->object());
  // One picture fading, so nothing of the card shows through its words.
  group->flatten = true;
  popping.fade = tween::fade(*group, 0, ui::kPopOutSeconds).ease(Ease::InQuad).unscaled();
  if (then == ui::Then::Hide) {
    popping.fade.on_complete([rested = Ref<Popping>(&popping)] {
      if (Popping* p = rested.get()) p->rest();
    });
  }
  if (RectTransform* rect = popping.card.get()) {
    popping.shrink = tween::scale(*rect, {kSmall, kSmall, 1}, ui::kPopOutSeconds).ease(Ease::InQuad).unscaled();
  }
  root.engine().system<LeavingPictures>().add(root, ui::kPopOutSeconds);
}

Popping& popping_of(Object& root) {
  if (Popping* p = root.get<Popping>()) return *p;
  Popping& p = root.add<Popping>();
  if (const PopInOnShow* shows = root.get<PopInOnShow>())
    p.card = shows->card ? shows->card->get<RectTransform>() : nullptr;
  if (!p.card) {
    if (Object* card = root.find_child("Card")) p.card = card->get<RectTransform>();
  }
  return p;
}
}  // namespace

void ui::pop_in(Object& root, Object& card, const PopIn& how) {
  CanvasGroup* group = root.get<CanvasGroup>();
  if (!group) group = &root.add<CanvasGroup>();
  RectTransform* rect = card.get<RectTransform>();
  if (!rect) return;
  Popping& popping = popping_of(root);
  tween::cancel(root);
  tween::cancel(card);
  popping.rest();
  popping.card = rect;
  popping.shown_at_draw = root.engine().system<LeavingPictures>().draws();
  group->alpha = how.from_alpha;
  rect->scale = {kSmall, kSmall, 1};
  tween::fade(*group, 1, how.seconds).unscaled();
  tween::scale(*rect, {1, 1, 1}, how.seconds).ease(Ease::OutBack).unscaled();
}

void ui::pop_out(Object& root, Then then) {
  if (root.destroying()) return;
  if (then == Then::Hide) return root.set_active(false);  // its Popping, if it popped in, takes it from there
  Popping& popping = popping_of(root);
  if (!root.active_in_hierarchy() || !popping.seen()) return root.engine().destroy(&root);
  go(root, popping, then);
  root.engine().destroy_after(&root, kPopOutSeconds);
}

void PopInOnShow::on_enable() {
  if (Object* shown = card.get()) ui::pop_in(object(), *shown);
}

}  // namespace velora::platform
