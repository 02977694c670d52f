// The floor of memory_bench and startup_bench: a bare SDL program that opens
// a 540×960 window with a renderer (or, with --headless, a software renderer
// on a surface of that size), presents for two seconds (or --frames N frames)
// and exits.
//
//   bare_window [--headless] [--frames N]
#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  bool headless = false;
  int frames = 240;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) headless = true;
    else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[++i]);
  }
  if (SDL_Init(headless ? 0 : SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  if (headless) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  } else {
    window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  }
  if (!renderer) return 1;
  for (int frame = 0; frame < frames; ++frame) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, 27, 20, 51, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_Delay(8);
  }
  SDL_DestroyRenderer(renderer);
  if (surface) SDL_FreeSurface(surface);
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
