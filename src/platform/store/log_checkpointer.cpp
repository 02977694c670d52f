#include "platform/store/log_checkpointer.hpp"

#include <sqlite3.h>

namespace velora::platform {

LogCheckpointer::LogCheckpointer(const std::filesystem::path& file) {
  if (sqlite3_open_v2(file.c_str(), &connection_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(connection_);
    connection_ = nullptr;
    return;
  }
  // Reading the header tells the new connection the file keeps a log at all;
  // until then a checkpoint finds nothing to do.
  sqlite3_exec(connection_, "PRAGMA journal_size_limit=65536; PRAGMA journal_mode", nullptr, nullptr, nullptr);
  thread_ = std::thread([this] { run(); });
}

LogCheckpointer::~LogCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
  sqlite3_close_v2(connection_);
}

void LogCheckpointer::request() {
  if (!connection_) return;
  {
    std::lock_guard lock(mutex_);
    ++requested_;
  }
  changed_.notify_all();
}

void LogCheckpointer::wait_idle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return done_ == requested_ || stopping_; });
}

void LogCheckpointer::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return stopping_ || done_ != requested_; });
    if (stopping_) return;
    const uint64_t asked = requested_;
    lock.unlock();
    // Passive: it never waits for the game's connection, which may be mid-commit;
    // what it cannot fold now it folds after the next commit.
    sqlite3_wal_checkpoint_v2(connection_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    lock.lock();
    done_ = asked;
    changed_.notify_all();
  }
}

}  // namespace velora::platform
