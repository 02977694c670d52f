// An idle frame allocates nothing: once a screen has settled, running and
// drawing another frame makes no heap allocation.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/render/renderer.hpp"
#include "platform/ui/layout.hpp"
#include "support/harness.hpp"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
// Out of line, so a debugger can break on a counted allocation.
[[gnu::noinline]] void count_allocation() { g_allocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

// Counts every allocation of this test program while g_counting is set.
// (GCC cannot see that these pair up.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Every form is replaced, so that each delete meets the allocator of its
// new (under the address sanitizer a form left out comes from its runtime,
// and a library's nothrow new freed here would be a mismatch).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (g_counting.load(std::memory_order_relaxed)) count_allocation();
  return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size) {
  if (void* p = operator new(size, std::nothrow)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace velora::platform {
namespace {

class Spinner : public Component {
 public:
  Sequence pulse() {
    while (true) {
      co_await wait(0.25);
      ++beats;
    }
  }
  int beats = 0;

 protected:
  void start() override { run(pulse()); }
  void update() override {
    if (auto* rt = object().get<RectTransform>()) rt->rotation.z += 90 * engine().clock().delta();
  }
};

TEST(IdleFrame, AllocatesNothingOnceSettled) {
  Harness h;
  Renderer& r = h.engine().system<Renderer>();
  ASSERT_TRUE(r.open_offscreen(270, 480).ok());
  Object& root = ui::canvas(h.engine(), "Canvas");
  ui::image(root, "Background", Place::fill(), theme::kSkyTop);
  Object& card = ui::panel(root, "Card", Place::center({0, 0}, {800, 900}));
  ui::label(card, "Title", Place::at({0.5f, 1}, {0, -40}, {700, 100}), "Velora", type::kTitle);
  ui::button(card, "ClickPlay", Place::at({0.5f, 0}, {0, 60}, {500, 140}), "Play", [] {});
  ui::image(root, "Spinner", Place::center({0, 700}, {120, 120}), theme::kAccent).object().add<Spinner>();
  // A component waiting on a hidden panel to start.
  Object& hidden = ui::node(root, "_Over", Place::fill());
  hidden.set_active(false);
  hidden.add<Spinner>();
  for (int i = 0; i < 10; ++i) {
    h.step();
    r.draw_frame();
  }
  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 120; ++i) {
    h.engine().step_frame();
    r.draw_frame();
  }
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0) << "allocations in 120 idle frames with drawing";
}

}  // namespace
}  // namespace velora::platform
