#include "games/arcade/dedu_vor/jt_group.hpp"

#include "platform/world/transform.hpp"

namespace velora {
namespace {
struct Level {
  float side_x;    // _Left at −side_x, _Right at +side_x
  float bottom_y;  // _Bottom's local y
  float bottom_x;  // _Bottom's local x is drawn from −bottom_x to bottom_x
};
constexpr Level kLevels[3] = {{6.5f, -2, 1}, {6.2f, -1.8f, 0.8f}, {6, -1.5f, 0.8f}};

void place(const platform::Ref<platform::Object>& block, platform::Vec2 at) {
  if (auto* t = block ? block->get<platform::Transform>() : nullptr) t->local_position = {at.x, at.y, 0};
}
}  // namespace

void JTGroup::changeLevel(int diffi) {
  if (diffi >= 0 && diffi < 3) {
    const Level& l = kLevels[diffi];
    vtl = {-l.side_x, 0};
    vtr = {l.side_x, 0};
    vtb = {engine().random().range(-l.bottom_x, l.bottom_x), l.bottom_y};
  }
  place(_Left, vtl);
  place(_Right, vtr);
  place(_Bottom, vtb);
}

}  // namespace velora
