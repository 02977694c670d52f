// MMPreload: builds DuduviRuri's board. It draws one of the board layouts,
// deals eight different member photos onto its sixteen cards, two cards
// each, and shuffles the cards so the two of a pair land apart; then it
// hands cards and faces to the controller.
#pragma once

#include <vector>

#include "core/object_template.hpp"
#include "platform/engine/engine.hpp"
#include "platform/resources/resources.hpp"

namespace velora {

class MMControl;

class MMPreload : public platform::Component {
 public:
  platform::Ref<MMControl> mControl;
  // Each builds a board whose first 16 children are the cards.
  std::vector<ObjectTemplate> _BoardLayouts;
  // The photos to draw from; at least 8.
  std::vector<platform::ImageAsset> mImages;
  int itemAmout = 16;

  platform::Sequence processTheLoad();
  void loadTheSource();
  // Sattolo's shuffle in place: every card leaves its starting slot.
  std::vector<platform::Ref<platform::Object>>& shuffleGameOBJ(std::vector<platform::Ref<platform::Object>>& origin);
};

}  // namespace velora
