// SteadyLayer: the beginning of a frame that has stayed the same for a few
// frames, drawn once into a picture of the target's size and from then on
// laid down in one unblended copy.
//
// A settled screen makes the same calls frame after frame: a backdrop, cards
// and their shadows, translucent bars, texts tinted by SDL (on a software
// renderer its slowest copy); a moving part, if any, is often drawn over
// them. SteadyLayer compares each frame's calls (draw_list.hpp) with the
// last frame's. Once their common beginning has held for a few frames and
// paints more than the copy that would replace it, it plays that beginning
// into a picture of its own; a frame that begins with the same calls then
// starts with the picture instead and makes only the calls after it.
//
// The frame comes out the same to the pixel: the picture has the target's
// pixel format, it is painted by the very calls the frame would make, and
// it is copied unblended at its own size. It is dropped as soon as a frame
// begins otherwise, the target changes size, or any texture is destroyed
// (texture_lifetime.hpp): a call names its texture by address, and a new
// texture may take a freed one's.
#pragma once

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>

#include "platform/render/draw_culling.hpp"
#include "platform/render/draw_list.hpp"

namespace velora::platform {

class SteadyLayer {
 public:
  // `format`: the pixel format of the target the frames are drawn onto.
  SteadyLayer(SDL_Renderer* renderer, Uint32 format);
  ~SteadyLayer();
  SteadyLayer(const SteadyLayer&) = delete;
  SteadyLayer& operator=(const SteadyLayer&) = delete;

  // `frame`: a frame's calls from its clear on, onto the renderer's own
  // target of `target_w`×`target_h` pixels, with nothing drawn between them
  // and this call. Gives what to draw instead: `frame` itself, or, in `out`,
  // the kept picture's copy followed by the calls of `frame` it does not hold.
  const DrawList& use(const DrawList& frame, int target_w, int target_h, DrawList& out);
  // Drops the picture and what was learnt of earlier frames.
  void forget();
  // The calls the picture holds (0: none).
  size_t kept_calls() const { return kept_calls_; }

 private:
  // Paints the first `calls` calls of `frame` into the picture.
  bool keep(const DrawList& frame, size_t calls, int target_w, int target_h);

  SDL_Renderer* renderer_;
  Uint32 format_;
  SDL_Texture* picture_ = nullptr;
  int picture_w_ = 0, picture_h_ = 0;
  DrawList previous_;                    // the last frame's calls
  int previous_w_ = 0, previous_h_ = 0;  // and its target's size
  uint64_t destroyed_ = 0;               // textures_destroyed() when previous_ was taken
  size_t candidate_ = 0;                 // calls the last frames have begun with alike
  int streak_ = 0;                       // frames in a row that began with candidate_ alike calls
  size_t rejected_ = 0;                  // a candidate found not worth keeping
  size_t kept_calls_ = 0;                // the calls the picture holds
  DrawList beginning_;                   // scratch: the calls to keep
  DrawList culled_;                      // scratch: what of them shows
  DrawCulling culling_;
};

}  // namespace velora::platform
