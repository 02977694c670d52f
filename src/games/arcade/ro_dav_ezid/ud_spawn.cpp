/*
 * Keeps a fixed pool of monsters and sends them across on a chain of timed ticks. PrepareEnemies
 * fills the pool when told it is the first time, resets the pace and then tells the controller
 * that loading is complete. CallStart begins the chain, in which each tick waits, sends a monster
 * if one is free and runs the next tick. Being hidden is what marks a monster as free, so whatever
 * deactivates it returns it to the pool.
 */
#include "games/arcade/ro_dav_ezid/ud_spawn.hpp"

#include "core/randomize_global.hpp"
#include "games/arcade/ro_dav_ezid/ud_control.hpp"
#include "games/arcade/ro_dav_ezid/ud_enm.hpp"
#include "platform/engine/object.hpp"
#include "platform/world/transform.hpp"

namespace velora {
using platform::Object;

namespace {
constexpr float kSmallest = 0.7f, kLargest = 1.3f;
constexpr float kStepDrop = 0.1f, kSpeedRaise = 0.1f;
}  // namespace

void UDSpawn::PrepareEnemies(bool firstTime) {
  if (firstTime && _MonsterTemplate) {
    for (int i = 0; i < kPoolSize; ++i) {
      Object& monster = _MonsterTemplate(engine());
      monster.set_name("Monster");
      if (_Container) monster.set_parent(_Container.get());
      if (auto* t = monster.get<platform::Transform>())
        t->local_position = {0, kLaneStep * static_cast<float>(i) + kLowestLane, 0};
      monster.set_active(false);
      if (auto* enm = monster.get<UDEnm>()) enm->uControl = uControl;
      mtPool.push_back(&monster);
    }
    rdArray = RandomizeGlobal::CreatAnSimpleIntArray(kPoolSize);
  }
  // A tick of the last game may still be waiting; the new game starts its own.
  stop(ticks_);
  spCount = 0;
  timeStep = stepBase;
  mtSpeed = speedBase;
  for (const auto& monster : mtPool) {
    if (monster) monster->set_active(false);
  }
  if (uControl) uControl->PreloadComplete();
}

void UDSpawn::CallStart() {
  wePlaying = true;
  ticks_ = run(SpawnTheEnemies());
}

void UDSpawn::CallStop() {
  wePlaying = false;
  for (const auto& monster : mtPool) {
    if (auto* enm = monster ? monster->get<UDEnm>() : nullptr) enm->movingE = false;
  }
}

// Shuffling before the search makes the choice, and with it the lane, random among the free
// monsters. With all of them crossing the result is null, and that tick sends nothing but still
// counts towards the next raise.
Object* UDSpawn::NextHidden() {
  RandomizeGlobal::ShuffleInt(rdArray);
  for (int i : rdArray) {
    Object* monster = mtPool[static_cast<size_t>(i)].get();
    if (monster && !monster->active_self()) return monster;
  }
  return nullptr;
}

platform::Sequence UDSpawn::SpawnTheEnemies() {
  if (!wePlaying) co_return;
  co_await platform::wait(timeStep);
  if (Object* monster = NextHidden()) {
    platform::Random& rng = engine().random();
    const float r = rng.range(kSmallest, kLargest);
    const bool from_right = rng.range(0, 2) == 0;
    if (auto* t = monster->get<platform::Transform>()) {
      t->local_position.x = from_right ? kEntryX : -kEntryX;
      // A negative x scale mirrors a monster that enters from the right: r = 1.2 gives −1.2 by
      // 1.2.
      t->local_scale = {from_right ? -r : r, r, 1};
    }
    if (auto* enm = monster->get<UDEnm>()) enm->SetUpMove(from_right, mtSpeed);
    monster->set_active(true);
  }
  ++spCount;
  if (spCount % kTicksPerRaise == 0) {
    if (timeStep > kShortestStep) timeStep -= kStepDrop;
    if (mtSpeed < kTopSpeed) mtSpeed += kSpeedRaise;
  }
  ticks_ = run(SpawnTheEnemies());
}

}  // namespace velora
