/*
 * Turns recorded draw commands back into SDL calls: a switch makes the state changes and the one
 * draw a command stands for, and the list version does so for each command in order. Fills and
 * copies set their own colour and blend every time, so they do not depend on what an earlier
 * command left on the renderer or the texture. A clip is different: it stays in force until the
 * next Clip or NoClip.
 */
#include "platform/render/draw_list.hpp"

namespace velora::platform {

void play(SDL_Renderer* renderer, const DrawCommand& c, const DrawList& list) {
  using Kind = DrawCommand::Kind;
  switch (c.kind) {
    case Kind::Clear:
      SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
      SDL_RenderClear(renderer);
      break;
    case Kind::Clip:
      SDL_RenderSetClipRect(renderer, &c.rect);
      break;
    case Kind::NoClip:
      SDL_RenderSetClipRect(renderer, nullptr);
      break;
    case Kind::FillRect:
      SDL_SetRenderDrawBlendMode(renderer, c.blend);
      SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
      SDL_RenderFillRectF(renderer, &c.dst);
      break;
    case Kind::Copy:
      SDL_SetTextureBlendMode(c.texture, c.blend);
      SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
      SDL_SetTextureAlphaMod(c.texture, c.color.a);
      if (c.flip == SDL_FLIP_NONE && c.angle == 0) {
        SDL_RenderCopyF(renderer, c.texture, &c.rect, &c.dst);
      } else {
        // About a corner on a whole pixel: SDL's software renderer truncates a centre
        // between pixels and would shift a quarter-turned copy of odd size by one.
        const SDL_FPoint corner{0, 0};
        SDL_RenderCopyExF(renderer, c.texture, &c.rect, &c.dst, c.angle, &corner, c.flip);
      }
      break;
    case Kind::Geometry:
      if (c.texture) {
        // Geometry takes its colour from the vertices.
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(c.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(c.texture, 255);
      } else {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      }
      // Indices count from the command's own first vertex, because the vertex pointer is already
      // moved there: with first_vertex 100, index 0 reads vertices[100].
      SDL_RenderGeometry(renderer, c.texture, list.vertices.data() + c.first_vertex, c.vertex_count,
                         list.indices.data() + c.first_index, c.index_count);
      break;
  }
}

void play(SDL_Renderer* renderer, const DrawList& list) {
  for (const DrawCommand& c : list.commands) play(renderer, c, list);
}

}  // namespace velora::platform
