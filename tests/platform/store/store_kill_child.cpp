// Helper program of the store kill test. Opens the store at argv[1] and, for
// ever, saves the next count with its text, then writes the count as a line
// to stdout once the save is complete. The test kills it at random moments.
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdio>

#include "platform/store/store.hpp"
#include "store_kill_protocol.hpp"

using namespace velora::platform;

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: store_kill_child STORE-FILE\n");
    return 2;
  }
  // stdout carries the reports only.
  spdlog::set_default_logger(spdlog::stderr_logger_st("store_kill_child"));
  auto store = Store::open(argv[1]);
  if (!store->persistent()) return 3;
  for (int32_t count = store->get_int(store_kill::kCountKey, 0) + 1;; ++count) {
    store->set_int(store_kill::kCountKey, count);
    store->set_string(store_kill::kTextKey, store_kill::text_for_count(count));
    if (Status saved = store->save(); !saved) {
      spdlog::error("save failed: {}", saved.error());
      return 4;
    }
    // One write() a line: a pipe never splits it.
    const std::string line = store_kill::decimal(count) + "\n";
    if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
      return 5;
    }
  }
}
