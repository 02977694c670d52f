// WorldDrawable: the base of everything drawn in the world under the UI
// (sprites, particle effects). Drawables draw through the main camera in
// ascending `order`; equal orders keep their creation order.
#pragma once

#include <cstdint>

#include "platform/engine/component.hpp"
#include "platform/math/vec.hpp"

namespace velora::platform {

class WorldPainter;

class WorldDrawable : public Component {
 public:
  int order = 0;
  uint64_t serial() const { return serial_; }
  virtual void draw(WorldPainter& painter) const = 0;

 protected:
  WorldDrawable();
  void on_enable() override;
  void on_disable() override;

 private:
  uint64_t serial_;
};

}  // namespace velora::platform
