/*
 * Deals a round's cards in one coroutine: it builds a randomly drawn board, pairs cards with faces
 * by index, shuffles the cards alone, and passes both lists to MMControl after the end of the
 * frame. Index i stands for the same card in both lists, and the controller relies on that.
 */
#include "games/arcade/duduvi_ruri/mm_preload.hpp"

#include <utility>

#include "core/randomize_global.hpp"
#include "games/arcade/duduvi_ruri/mm_control.hpp"
#include "platform/engine/object.hpp"

namespace velora {
using platform::Object;
using platform::Ref;

void MMPreload::loadTheSource() { run(processTheLoad()); }

platform::Sequence MMPreload::processTheLoad() {
  MMControl* control = mControl.get();
  if (_BoardLayouts.empty() || !control) co_return;
  platform::Engine& e = engine();
  const int layout = e.random().range(0, static_cast<int>(_BoardLayouts.size()));
  Object& board = _BoardLayouts[static_cast<size_t>(layout)](e);
  if (control->_PlayLayout) board.set_parent(control->_PlayLayout.get());
  board.set_active(true);
  board.set_name("TheBoard");

  const size_t n = static_cast<size_t>(itemAmout);
  std::vector<Ref<Object>> cards(n);
  std::vector<platform::ImageAsset> faces(n);
  std::vector<int> order = RandomizeGlobal::CreatAnSimpleIntArray(static_cast<int>(mImages.size()));
  RandomizeGlobal::ShuffleInt(order);
  const auto& children = board.children();
  const size_t half = n / 2;
  // With sixteen cards, card i shares its photo with card i + 8: given enough photos, cards 2 and
  // 10 both get the one at order[2]. A board with too few children leaves the later entries empty.
  for (size_t i = 0; i < half && i + half < children.size(); ++i) {
    cards[i] = children[i];
    cards[i + half] = children[i + half];
    // Fewer photos than pairs only happens with missing content; repeat rather than fail.
    if (!order.empty()) faces[i] = faces[i + half] = mImages[static_cast<size_t>(order[i % order.size()])];
  }
  // Only the cards move; the faces keep their places, which breaks up the fixed slots of a pair.
  shuffleGameOBJ(cards);
  co_await platform::end_of_frame();
  if (MMControl* c = mControl.get()) c->completePreload(std::move(cards), std::move(faces));
}

std::vector<Ref<Object>>& MMPreload::shuffleGameOBJ(std::vector<Ref<Object>>& origin) {
  for (int n = static_cast<int>(origin.size()) - 1; n >= 1; --n) {
    const int a = engine().random().range(0, n);
    std::swap(origin[static_cast<size_t>(n)], origin[static_cast<size_t>(a)]);
  }
  return origin;
}

}  // namespace velora
