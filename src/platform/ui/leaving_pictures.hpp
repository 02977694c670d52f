// The pictures of dialogs that have just closed, still going (see
// tween/dialog_motion.hpp): each dialog is already hidden or destroyed for
// every reader, and the renderer's walk (collect_ui) alone draws it, in its
// place, until its motion ends and the motion takes it off the list.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/engine.hpp"

namespace velora::platform {

class LeavingPictures : public EngineSystem {
 public:
  explicit LeavingPictures(Engine& engine) : engine_(engine) {}
  // Draws `root` for at most `seconds` more (unscaled), unless removed first.
  void add(Object& root, double seconds);
  void remove(const Object& root);
  // The renderer is about to draw a frame: the pictures that have gone are dropped.
  void drawing();
  // Frames drawn so far: a dialog hidden before one showed it has no picture to go.
  uint64_t draws() const { return draws_; }
  bool empty() const { return pictures_.empty(); }
  // `o` is a dialog whose picture is going.
  bool leaving(const Object& o) const;
  // `o` is hidden but holds such a dialog below it (a panel closed as the
  // part of the screen it lies on hides).
  bool holds_leaving(const Object& o) const;

 private:
  struct Picture {
    Ref<Object> root;
    double until;  // unscaled clock
  };
  bool going(const Picture& p) const;

  Engine& engine_;
  std::vector<Picture> pictures_;
  uint64_t draws_ = 0;
};

}  // namespace velora::platform
