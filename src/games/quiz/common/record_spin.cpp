/*
 * Turns a layout object clockwise by the frame's elapsed time while its audio source plays, and
 * holds the reached angle otherwise.
 */
#include "games/quiz/common/record_spin.hpp"

#include <cmath>

#include "platform/engine/object.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora {

void RecordSpin::update() {
  const platform::AudioSource* source = player.get();
  auto* rect = object().get<platform::RectTransform>();
  if (!source || !rect || !source->is_playing()) return;
  rect->rotation.z = std::fmod(rect->rotation.z - degrees_per_second * engine().clock().delta(), 360.f);
}

}  // namespace velora
