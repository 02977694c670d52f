// No frame of a settled screen makes a big allocation: every screen is
// started headless and drawn each frame into a window-sized offscreen
// target, left to settle, and then watched while it keeps running. The
// program replaces malloc and its kin, so allocations made by SDL, SDL_ttf
// and the other libraries count as well as our own; only the main thread's
// are watched, since decoding and downloads rightly run on workers.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/screen_table.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/layout.hpp"
#include "support/harness.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define VELORA_ALLOCATION_HOOKS 0  // the sanitizer owns malloc
#else
#define VELORA_ALLOCATION_HOOKS 1
#endif

namespace {
constexpr size_t kBig = size_t{1} << 20;

// Plain data only: these are read inside malloc.
thread_local bool t_watching = false;
size_t g_big_count = 0;
size_t g_biggest = 0;

void note(size_t bytes) {
  if (!t_watching || bytes <= kBig) return;
  ++g_big_count;
  if (bytes > g_biggest) g_biggest = bytes;
}
}  // namespace

#if VELORA_ALLOCATION_HOOKS
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);

void* malloc(size_t bytes) {
  note(bytes);
  return __libc_malloc(bytes);
}
void* calloc(size_t count, size_t bytes) {
  note(count * bytes);
  return __libc_calloc(count, bytes);
}
void* realloc(void* p, size_t bytes) {
  note(bytes);
  return __libc_realloc(p, bytes);
}
void* memalign(size_t alignment, size_t bytes) {
  note(bytes);
  return __libc_memalign(alignment, bytes);
}
void* aligned_alloc(size_t alignment, size_t bytes) {
  note(bytes);
  return __libc_memalign(alignment, bytes);
}
int posix_memalign(void** out, size_t alignment, size_t bytes) {
  note(bytes);
  *out = __libc_memalign(alignment, bytes);
  return *out ? 0 : 12;  // ENOMEM
}
}
#endif

namespace velora {
namespace {
namespace fs = std::filesystem;

struct Watch {
  Watch() {
    g_big_count = 0;
    g_biggest = 0;
    t_watching = true;
  }
  ~Watch() { t_watching = false; }
};

struct Case {
  std::string screen;
  bool hub_unlocked = false;  // the policy accepted and every game open: all of the hub shows
  bool photo_cached = false;  // the puzzle's first photo already downloaded: its level plays
};

// A data folder whose cache holds the puzzle's first photo, so no server is needed.
struct PuzzleData {
  PuzzleData() {
    const fs::path photo = VELORA_TEST_BIN_DIR "/content/served/storage/velora-fan-content/VeloraBand/Puzzles/pz23.jpg";
    fs::create_directories(folder / "SavedCache");
    fs::copy_file(photo, folder / "SavedCache/pz23.jpg", fs::copy_options::overwrite_existing);
  }
  ~PuzzleData() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  fs::path folder = fs::path(::testing::TempDir()) / "frame-allocation-puzzle";
};

std::vector<Case> every_screen() {
  std::vector<Case> cases;
  platform::Harness probe({.screens = app::register_screens});
  for (int i = 0; i < probe.engine().screens().size(); ++i) cases.push_back({probe.engine().screens().name_of(i)});
  cases.push_back({"Home", true});
  cases.push_back({.screen = "GM10", .photo_cached = true});
  return cases;
}

TEST(FrameAllocation, NoSettledScreenAllocatesAMegabyteOnAFrame) {
#if !VELORA_ALLOCATION_HOOKS
  GTEST_SKIP() << "allocation hooks are off under the address sanitizer";
#endif
  // Pointless unless the hook sees what it should.
  {
    Watch watch;
    void* big = std::malloc(2 * kBig);
    std::free(big);
    ASSERT_EQ(g_big_count, 1u) << "the malloc hook is not in place";
  }
  for (const Case& c : every_screen()) {
    const std::string label = c.screen + (c.hub_unlocked ? " (unlocked)" : "") + (c.photo_cached ? " (photo)" : "");
    std::optional<PuzzleData> data;
    if (c.photo_cached) data.emplace();
    platform::Harness h({.screens = app::register_screens,
                         .content = VELORA_TEST_BIN_DIR "/content",
                         .data_dir = data ? data->folder : fs::path{}});
    if (c.hub_unlocked) {
      h.store().set_int("PolicyAccept", 1000);
      h.store().set_int("AllGameUnlocked", 1);
    }
    auto& renderer = h.engine().system<platform::Renderer>();
    ASSERT_TRUE(renderer.open_offscreen(540, 960).ok());
    h.start(c.screen);
    auto frame = [&] {
      h.step();
      renderer.draw_frame();
    };
    // Settled: its openings have played, and its pictures and texts are made.
    h.step_seconds(2.0);
    for (int i = 0; i < 30; ++i) frame();
    Watch watch;
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_EQ(g_big_count, 0u) << label << ": " << g_big_count << " allocations over 1 MB on its frames, the biggest "
                               << g_biggest << " bytes";
  }
}

}  // namespace
}  // namespace velora

namespace velora {
namespace {

// A text that shrinks to fit and changes every frame (a countdown, a score)
// is measured anew each time it changes, so its measuring must stay small.
TEST(FrameAllocation, ShrinkingTextThatChangesAllocatesNoMegabyte) {
#if !VELORA_ALLOCATION_HOOKS
  GTEST_SKIP() << "allocation hooks are off under the address sanitizer";
#endif
  struct Case {
    const char* label;
    bool wrap;
  };
  for (const Case c : {Case{"one line", false}, Case{"wrapped", true}}) {
    platform::Text* text = nullptr;
    platform::HarnessDef def;
    def.screens = [&](platform::ScreenTable& t) {
      t.add("Shrink", [&](platform::Engine& e) {
        platform::Object& root = platform::ui::canvas(e, "Canvas");
        text = &platform::ui::label(root, "Counter", platform::Place::center({0, 0}, {300, 80}), "0",
                                    platform::TextStyle{platform::Face::Display, 90, 20});
        text->wrap = c.wrap;
      });
    };
    platform::Harness h(std::move(def));
    auto& renderer = h.engine().system<platform::Renderer>();
    ASSERT_TRUE(renderer.open_offscreen(540, 960).ok());
    h.start("Shrink");
    h.step();
    renderer.draw_frame();
    Watch watch;
    for (int i = 0; i < 30; ++i) {
      text->text = "Time left: " + std::to_string(1000 + i) + " seconds";
      h.step();
      renderer.draw_frame();
    }
    EXPECT_EQ(g_big_count, 0u) << c.label << ": the biggest allocation was " << g_biggest << " bytes";
  }
}

}  // namespace
}  // namespace velora
