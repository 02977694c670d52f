// Folds a store's write-ahead log back into its file on a thread of its own.
//
// A commit in WAL mode appends to the log and costs no fsync; folding the log
// into the file (a checkpoint) costs two, which the frame must not wait for.
// After each commit the store asks for one here: a second connection to the
// same file runs it, so the log stays about one save long (and is cut back
// to journal_size_limit when SQLite next restarts it) instead of growing to
// megabytes before SQLite's own checkpoint, which on a nearly full disk
// stops saving long before the data fills it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace velora::platform {

class LogCheckpointer {
 public:
  // Opens its own connection to `file`; without one it does nothing.
  explicit LogCheckpointer(const std::filesystem::path& file);
  ~LogCheckpointer();
  LogCheckpointer(const LogCheckpointer&) = delete;
  LogCheckpointer& operator=(const LogCheckpointer&) = delete;

  // Asks for a checkpoint of everything committed so far.
  void request();
  // Waits until every checkpoint asked for so far has run.
  void wait_idle();

 private:
  void run();

  sqlite3* connection_ = nullptr;
  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t requested_ = 0, done_ = 0;
  bool stopping_ = false;
  std::thread thread_;  // last: it starts once everything above is set
};

}  // namespace velora::platform
