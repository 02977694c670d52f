/*
 * Runs a round of the memory game from loading to results. The start step hides the panels and
 * asks MMPreload for a board; completePreload takes the cards and faces and shows the pre-game
 * panel; clickStart opens play. From then on update looks for a card under the pointer, and onPick
 * runs as a coroutine that turns, compares and scores. The playing flag is the lock between them:
 * onPick lowers it on entry and raises it when the next pick may come.
 */
#include "games/arcade/duduvi_ruri/mm_control.hpp"

#include "core/my_utils.hpp"
#include "games/arcade/duduvi_ruri/mm_preload.hpp"
#include "hub/end_game.hpp"
#include "mechanics/score_combo.hpp"
#include "mechanics/timer_up.hpp"
#include "platform/engine/object.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/tween/tween.hpp"
#include "platform/world/camera.hpp"
#include "platform/world/sprite_renderer.hpp"
#include "platform/world/transform.hpp"

namespace velora {
using platform::Object;

namespace {
constexpr platform::Vec3 kEdgeOn{0, -90, 0};
constexpr platform::Vec3 kFlat{0, 0, 0};
}  // namespace

int MMControl::TimeBonus(float seconds) {
  if (seconds >= kBonusLimit) return 0;
  // 42.5 seconds give 60000 - 42500 = 17500 points.
  return 60000 - static_cast<int>(seconds * 1000);
}

void MMControl::start() {
  sPLayer = object().get<platform::AudioSource>();
  if (_Combo) _Combo->pointBase = kPointBase;
  hideAll();
  // hideAll has just switched this panel off too, so this must come after it.
  if (_Loading) _Loading->set_active(true);
  if (_Preload) _Preload->loadTheSource();
}

void MMControl::hideAll() {
  for (auto* panel : {&_Loading, &_Pregame, &_PlayLayout, &_Over, &_PlayUI}) {
    if (Object* o = panel->get()) o->set_active(false);
  }
}

void MMControl::completePreload(std::vector<platform::Ref<Object>> items, std::vector<platform::ImageAsset> source) {
  sourceImage = std::move(source);
  flipItems = std::move(items);
  if (_Loading) _Loading->set_active(false);
  if (_Pregame) _Pregame->set_active(true);
}

void MMControl::clickStart() {
  if (_Pregame) _Pregame->set_active(false);
  if (_Timer) _Timer->StartToCount(engine().clock().time());
  playing = true;
  if (_PlayLayout) _PlayLayout->set_active(true);
  if (_PlayUI) _PlayUI->set_active(true);
}

void MMControl::ClickReplay() { MyUtils::replayScene(); }

void MMControl::update() {
  if (!playing) return;
  if (const int card = CardUnderPointer(); card >= 0) run(onPick(card));
}

int MMControl::CardUnderPointer() {
  platform::Engine& e = engine();
  const platform::PointerState* held = nullptr;
  for (const auto& p : e.system<platform::Input>().pointers()) {
    // A pointer counts while it is held, not only on its first frame; a tap that starts and ends
    // within one frame counts as well. The first such pointer decides, and the others aren't
    // looked at.
    if (p.pressed_this_frame || !p.released_this_frame) {
      held = &p;
      break;
    }
  }
  // A press that began on a UI control (the quit button) is the control's.
  if (!held || held->over_ui) return -1;
  const platform::Camera* cam = platform::Camera::main(e);
  if (!cam) return -1;
  const platform::Collider2D* hit = e.system<platform::PhysicsWorld>().overlap_point(
      cam->canvas_to_world(held->position));
  if (!hit) return -1;
  for (size_t k = 0; k < flipItems.size(); ++k) {
    const Object* card = flipItems[k].get();
    if (card && card->get<platform::Collider2D>() == hit) return static_cast<int>(k);
  }
  return -1;
}

void MMControl::TurnEdgeOn(int card) {
  Object* o = flipItems[static_cast<size_t>(card)].get();
  if (auto* t = o ? o->get<platform::Transform>() : nullptr) platform::tween::rotate(*t, kEdgeOn, kTurnHalf);
}

void MMControl::TurnFlat(int card, platform::ImageAsset sprite) {
  Object* o = flipItems[static_cast<size_t>(card)].get();
  if (!o) return;
  // The picture changes while the card is edge on and drawn with no width, so the swap isn't seen.
  if (auto* s = o->get<platform::SpriteRenderer>()) s->sprite = sprite;
  if (auto* t = o->get<platform::Transform>()) platform::tween::rotate(*t, kFlat, kTurnHalf);
}

platform::Sequence MMControl::onPick(int picked) {
  playing = false;
  if (tapCount == 0) {
    pick1 = picked;
    TurnEdgeOn(picked);
    if (sPLayer) sPLayer->play();
    co_await platform::wait(kTurnHalf);
    TurnFlat(picked, sourceImage[static_cast<size_t>(picked)]);
    tapCount = 1;
    playing = true;
    co_return;
  }
  pick2 = picked;
  // A finger still resting on the first card picks it again once play is unlocked, so this just
  // unlocks play and keeps the attempt open.
  if (picked == pick1) {
    playing = true;
    co_return;
  }
  TurnEdgeOn(picked);
  co_await platform::wait(kTurnHalf);
  TurnFlat(picked, sourceImage[static_cast<size_t>(picked)]);
  // The wait starts together with the turn back to flat, so the second face lies flat for about
  // 0.3 of the 0.5 seconds.
  co_await platform::wait(kShowPair);

  // Faces are compared by photo, not by card index.
  if (sourceImage[static_cast<size_t>(pick1)] == sourceImage[static_cast<size_t>(pick2)]) {
    if (_Combo) _Combo->onAnswer(true);
    ++correctCount;
    for (int card : {pick1, pick2}) {
      if (Object* o = flipItems[static_cast<size_t>(card)].get()) o->set_active(false);
    }
    // With sixteen cards the eighth pair ends the round, and playing stays false from then on.
    if (correctCount < static_cast<int>(flipItems.size()) / 2) {
      playing = true;
      tapCount = 0;
    } else {
      run(makeGameOver());
    }
    co_return;
  }
  if (_Combo) _Combo->onAnswer(false);
  TurnEdgeOn(pick2);
  TurnEdgeOn(pick1);
  co_await platform::wait(kTurnHalf);
  TurnFlat(pick2, defFlip);
  TurnFlat(pick1, defFlip);
  co_await platform::wait(kTurnHalf);
  tapCount = 0;
  playing = true;
}

platform::Sequence MMControl::makeGameOver() {
  hideAll();
  // Read before the wait, so the results delay doesn't eat into the bonus.
  const int bonus = _Timer ? TimeBonus(_Timer->getTimeSpent()) : 0;
  const int score = bonus + (_Combo ? _Combo->theScore : 0);
  co_await platform::wait(kResultsDelay);
  if (EndGame* results = _Over ? _Over->get<EndGame>() : nullptr) results->showTheOver(score);
  if (_Over) _Over->set_active(true);
}

}  // namespace velora
