/*
 * Kills a program that saves without pause, and checks that the file it leaves holds one complete
 * save. Each round starts the child with its stdout on a pipe, reads the count it writes after
 * each save, and ends it with SIGKILL, which a process can neither catch nor delay. The test then
 * opens the same file and compares the stored count with the last one reported. The rounds share
 * one file, so each child goes on from the count the child before it left.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "platform/store/store.hpp"
#include "store_kill_protocol.hpp"
#include "store_test_support.hpp"

namespace velora::platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kChildProgram = VELORA_TEST_BIN_DIR "/store_kill_child";

// Collects the child's reports, one "<count>\n" line per completed save.
class ReportReader {
 public:
  explicit ReportReader(int fd) : fd_(fd) {}

  // Reads until `deadline`, until `enough()` holds, or to the end of the
  // stream; false at the end of the stream.
  template <class Enough>
  bool read_until(Clock::time_point deadline, Enough enough) {
    // The condition is asked before each wait, so one that already holds costs nothing. Reaching
    // the deadline also returns true; a caller that must know which of the two happened looks at
    // the reports.
    while (!enough()) {
      // Rounded up, because 0.4 ms cut down to 0 would end the reading before its deadline.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return true;
      pollfd poller{fd_, POLLIN, 0};
      // The cap of one second keeps the value within poll's int even when the deadline is
      // time_point::max(). A timeout or an interrupted poll goes round again and checks the
      // deadline anew.
      if (poll(&poller, 1, static_cast<int>(std::min<int64_t>(left.count(), 1000))) <= 0) continue;
      char buffer[4096];
      const ssize_t got = read(fd_, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      // read() gives 0 once the last write end is closed; an error other than an interruption is
      // treated as the end too.
      if (got <= 0) return false;
      take(std::string_view(buffer, static_cast<size_t>(got)));
    }
    return true;
  }

  int reports() const { return reports_; }
  int32_t last() const { return last_; }

 private:
  // A read can stop in the middle of a line. From "12\n1" the count 12 is taken and "1" waits in
  // partial_, until a following "3\n" completes it to 13.
  void take(std::string_view bytes) {
    partial_ += bytes;
    size_t end_of_line = 0;
    while ((end_of_line = partial_.find('\n')) != std::string::npos) {
      std::from_chars(partial_.data(), partial_.data() + end_of_line, last_);
      ++reports_;
      partial_.erase(0, end_of_line + 1);
    }
  }

  int fd_;
  std::string partial_;
  int reports_ = 0;
  int32_t last_ = 0;
};

struct KilledRun {
  std::string error;  // empty when the child could be started
  int reports = 0;
  int32_t last_reported = 0;
  int wait_status = 0;
};

// Starts the child on `file`, lets it save for `delay` after its first
// report, kills it, and collects every report it made.
KilledRun run_and_kill(const std::filesystem::path& file, std::chrono::milliseconds delay) {
  KilledRun run;
  int pipe_ends[2];
  // O_CLOEXEC keeps both original ends out of the child. The copy that dup2 makes on its stdout
  // does not carry the flag and so stays open.
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) {
    run.error = std::string("pipe2: ") + std::strerror(errno);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  // posix_spawn takes its arguments as pointers to non-const char, so both are held in strings
  // that outlive the call.
  std::string program = kChildProgram;
  std::string argument = file.string();
  char* arguments[] = {program.data(), argument.data(), nullptr};
  pid_t child = -1;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to give up its write end, or the pipe would never report its end after the
  // child dies and the last read below would wait for ever.
  close(pipe_ends[1]);
  if (spawned != 0) {
    close(pipe_ends[0]);
    // posix_spawn returns the error number instead of setting errno.
    run.error = "cannot start " + program + ": " + std::strerror(spawned);
    return run;
  }

  ReportReader reader(pipe_ends[0]);
  // The limit only keeps a broken child from hanging the suite.
  if (reader.read_until(Clock::now() + std::chrono::seconds(30), [&] { return reader.reports() > 0; })) {
    // The condition never holds, so this lasts the whole delay. Reading meanwhile also keeps the
    // pipe from filling up, which would block the child in write().
    reader.read_until(Clock::now() + delay, [] { return false; });
  }
  kill(child, SIGKILL);
  // Reports written before the kill can still be in the pipe. Only after reading to its end is
  // last() the final report, and waitpid then collects the dead child.
  reader.read_until(Clock::time_point::max(), [] { return false; });
  waitpid(child, &run.wait_status, 0);
  close(pipe_ends[0]);
  run.reports = reader.reports();
  run.last_reported = reader.last();
  return run;
}

TEST(Store, AKilledWriterLeavesExactlyOneWholeSave) {
  store_test::TempDir dir;
  const auto file = dir.path() / "store.sqlite3";
  // A fixed seed gives the same ten delays in each run, each from 0 to 29 ms, though the point a
  // save has reached by then still varies.
  std::mt19937 delays(20261223);

  for (int round = 0; round < 10; ++round) {
    const std::chrono::milliseconds delay(delays() % 30);
    SCOPED_TRACE("round " + store_kill::decimal(round) + ", killed " +
                 store_kill::decimal(static_cast<int32_t>(delay.count())) + " ms after the first save");
    const KilledRun run = run_and_kill(file, delay);
    ASSERT_TRUE(run.error.empty()) << run.error;
    ASSERT_TRUE(WIFSIGNALED(run.wait_status) && WTERMSIG(run.wait_status) == SIGKILL)
        << "the child stopped by itself, wait status " << run.wait_status;
    ASSERT_GT(run.reports, 0) << "the child never completed a save";

    auto store = Store::open(file);
    ASSERT_TRUE(store->persistent()) << "the store opens after the kill";
    // Reports start at 1 or more, so the fallback of -1 for a missing count cannot pass the check
    // below.
    const int32_t count = store->get_int(store_kill::kCountKey, -1);
    // The child reports after it has saved, so a kill between the two leaves the file one ahead:
    // with 57 reported last, 57 or 58 may be stored.
    EXPECT_TRUE(count == run.last_reported || count == run.last_reported + 1)
        << "holds the last reported save or the one in flight: stored " << count << ", last reported "
        << run.last_reported;
    EXPECT_EQ(store->get_string(store_kill::kTextKey, ""), store_kill::text_for_count(count))
        << "both keys come from the same save";
    EXPECT_TRUE(store_test::files_starting_with(dir.path(), "store.sqlite3.corrupt-").empty())
        << "a kill never leaves a corrupt file";
  }
}

}  // namespace
}  // namespace velora::platform
