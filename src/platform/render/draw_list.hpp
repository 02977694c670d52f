// The SDL calls of a frame, as data: what the renderer submitted, in order,
// with the texture state each call was made with. The renderer keeps a
// frame's calls so before it makes them (sdl_draw.hpp); a benchmark records a
// frame of a screen and replays it with bare SDL calls, which is the floor
// that the renderer's own cost is measured against.
#pragma once

#include <SDL2/SDL.h>

#include <vector>

namespace velora::platform {

struct DrawCommand {
  enum class Kind { Clear, Clip, NoClip, FillRect, Copy, Geometry };
  Kind kind = Kind::Clear;
  SDL_Color color{};  // the draw colour, or the texture's colour and alpha modulation
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_Texture* texture = nullptr;  // Copy, Geometry (nullptr: untextured)
  SDL_Rect rect{};                 // Clip: the clip; Copy: the source
  SDL_FRect dst{};                 // FillRect, Copy
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  double angle = 0;                        // Copy: degrees clockwise about dst's top-left corner, after the flip
  int first_vertex = 0, vertex_count = 0;  // Geometry, into DrawList::vertices
  int first_index = 0, index_count = 0;    // Geometry, into DrawList::indices
};

struct DrawList {
  std::vector<DrawCommand> commands;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  void clear() {
    commands.clear();
    vertices.clear();
    indices.clear();
  }
};

// Makes the SDL calls of one command of `list` on `renderer`.
void play(SDL_Renderer* renderer, const DrawCommand& command, const DrawList& list);
// Makes every command's calls, in order.
void play(SDL_Renderer* renderer, const DrawList& list);

}  // namespace velora::platform
