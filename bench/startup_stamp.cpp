// The timing shim of startup_bench, preloaded into the program it measures.
//
// At the program's first SDL_RenderPresent it writes the CLOCK_MONOTONIC
// time, in nanoseconds (8 bytes), to the file descriptor that
// VELORA_STARTUP_STAMP_FD names, and ends the process there: the parent
// reads exec → first present from the pipe and the processor time spent up
// to that present from wait4. Without the variable it only passes the call on.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) void SDL_RenderPresent(void* renderer) {
  if (const char* fd = std::getenv("VELORA_STARTUP_STAMP_FD")) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t ns = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    const bool written = write(std::atoi(fd), &ns, sizeof ns) == static_cast<ssize_t>(sizeof ns);
    _exit(written ? 0 : 3);
  }
  using Present = void (*)(void*);
  static const auto next = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  if (next) next(renderer);
}
