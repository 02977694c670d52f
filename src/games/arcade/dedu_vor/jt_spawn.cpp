/*
 * Stacks obstacle groups one above another and recycles them as the camera rises. Setup fills the
 * pool on its first run, resets the height and the count, then places each slot in turn. While the
 * game runs, update sends a group that has dropped too low through the same placing step. That
 * step reads lastBlockY and blockCount and advances both, so the order of placing decides how high
 * and how hard a group is.
 */
#include "games/arcade/dedu_vor/jt_spawn.hpp"

#include "games/arcade/dedu_vor/jt_control.hpp"
#include "games/arcade/dedu_vor/jt_group.hpp"
#include "platform/world/camera.hpp"
#include "platform/world/transform.hpp"

namespace velora {
namespace {
// How a group is placed, by the number of groups placed before it.
struct Placement {
  int difficulty;
  float x_range;  // the x offset is drawn from −x_range to x_range
  float step;     // height above the group placed last
};
// Counts 0 to 2 get difficulty 0, 3 to 5 get 1, 6 to 9 drop back to 0 with a wider offset and a
// step of 5, and 10 onwards stay at 2.
Placement placement_for(int blockCount) {
  if (blockCount <= 2) return {0, 0.5f, 6};
  if (blockCount <= 5) return {1, 0.5f, 6};
  if (blockCount <= 9) return {0, 0.8f, 5};
  return {2, 1, 6};
}
}  // namespace

void JTSpawn::letSetUp(bool first) { run(excuteTheSetUp(first)); }

platform::Sequence JTSpawn::excuteTheSetUp(bool firstTime) {
  if (firstTime) _Pool.assign(static_cast<size_t>(poolAmount), {});
  // With a step of 6, the first group lands at y = 7 and the second at 13.
  lastBlockY = 1;
  blockCount = 0;
  for (auto& slot : _Pool) {
    if (firstTime && blTemplate) {
      platform::Object& group = blTemplate(engine());
      if (_container) group.set_parent(_container.get());
      group.set_name("BlockGroup");
      if (auto* g = group.get<JTGroup>()) g->_Spawnner = this;
      slot = &group;
    }
    if (slot) setTheBlock(*slot);
  }
  co_await platform::end_of_frame();
  if (jControl) jControl->readyToPlay(firstTime);
}

void JTSpawn::setTheBlock(platform::Object& theBLock) {
  const Placement p = placement_for(blockCount);
  if (auto* group = theBLock.get<JTGroup>()) group->changeLevel(p.difficulty);
  const float x = engine().random().range(-p.x_range, p.x_range);
  if (auto* t = theBLock.get<platform::Transform>()) t->local_position = {x, lastBlockY + p.step, 0};
  theBLock.set_active(true);
  lastBlockY += p.step;
  ++blockCount;
}

void JTSpawn::reuseThisBlock(platform::Object& thatBlock) {
  thatBlock.set_active(false);
  setTheBlock(thatBlock);
}

void JTSpawn::update() {
  const platform::Camera* cam = platform::Camera::main(engine());
  const auto* cam_t = cam ? cam->object().get<platform::Transform>() : nullptr;
  if (!cam_t) return;
  const float limit = cam_t->position().y - kReuseBelowCamera;
  for (const auto& slot : _Pool) {
    platform::Object* group = slot.get();
    const auto* t = group ? group->get<platform::Transform>() : nullptr;
    if (t && t->position().y < limit) reuseThisBlock(*group);
  }
}

}  // namespace velora
