// The content generator's pool keeps the megabytes its running tasks hold
// within its budget, yet never leaves a worker idle while something fits and
// never holds back a task that is bigger than the whole budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "thread_pool.hpp"

namespace {

struct Case {
  const char* name;
  unsigned workers;
  std::size_t budget_mb;
  std::size_t big_mb;
  int big_tasks;
  int light_tasks;
  std::size_t most_held_mb;  // the most the big tasks may hold at once
};

const Case kCases[] = {
    {"two big ones fit at a time", 8, 480, 200, 6, 0, 400},
    {"one at a time when two do not fit", 8, 300, 200, 4, 0, 200},
    {"one bigger than the budget still runs, alone", 4, 100, 200, 3, 0, 200},
    {"light ones run beside the big ones", 6, 480, 200, 4, 40, 400},
};

TEST(ThreadPoolBudget, BigTasksStayWithinTheBudgetAndLightOnesRunBesideThem) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::mutex lock;
    std::size_t held = 0, most_held = 0;
    std::atomic<int> big_done = 0, light_done = 0, light_beside_big = 0;
    {
      contentgen::ThreadPool pool(c.workers, c.budget_mb);
      for (int i = 0; i < c.big_tasks; ++i)
        pool.submit(
            [&] {
              {
                std::lock_guard hold(lock);
                held += c.big_mb;
                most_held = std::max(most_held, held);
              }
              std::this_thread::sleep_for(std::chrono::milliseconds(20));
              {
                std::lock_guard hold(lock);
                held -= c.big_mb;
              }
              ++big_done;
            },
            c.big_mb);
      for (int i = 0; i < c.light_tasks; ++i)
        pool.submit([&] {
          {
            std::lock_guard hold(lock);
            if (held > 0) ++light_beside_big;
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          ++light_done;
        });
      pool.wait();
    }
    EXPECT_EQ(big_done, c.big_tasks);
    EXPECT_EQ(light_done, c.light_tasks);
    EXPECT_LE(most_held, c.most_held_mb);
    // Workers not taken by the big ones take the light ones meanwhile.
    if (c.light_tasks > 0) {
      EXPECT_GT(light_beside_big, 0);
    }
  }
}

}  // namespace
