// The persistent key-value store: 32-bit integers and UTF-8 strings by key.
//
// Reads come from an in-memory mirror; an absent key (or one holding the other
// kind) gives the caller's default. One repair: an integer read of a key that
// holds decimal text within 32 bits ("500", as other tools write numbers)
// gives that integer, logged, and the key is written back as an integer at
// the next save, so the player's value is kept rather than replaced by a
// default. Writes stay pending until save(), which
// commits all of them in one SQLite transaction. The file runs in WAL mode
// with synchronous=NORMAL: a commit costs no fsync and survives any kill of
// the process; a power loss can at worst roll back the last commits.
//
// File format: table entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL),
// an integer entry stored as INTEGER and a string entry as TEXT; a later write
// of either kind replaces the key.
//
// Opening never fails: a file that is not a database (or is truncated, or
// has a damaged page) is moved aside with its -wal and -shm files as
// "<name>.corrupt-<timestamp>", and a new store starts with every entry
// that can still be read from it, row by row (recovery() tells); an entries table
// of another shape that still has `key` and `value` columns is migrated, rows
// kept. A file or folder that cannot be written gives an in-memory store,
// filled with what the file holds when it can be read, that keeps trying
// the file: each save() opens it again first, and once it opens (the folder
// was made writable, space was freed) the writes so far go to it. Each case
// is logged once. Errors of save() are returned, never thrown.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/util/result.hpp"

namespace velora::platform {

// What opening did with a corrupt file: where the file went, and how many of
// its entries the new store took over.
struct StoreRecovery {
  std::filesystem::path aside;
  size_t kept_entries = 0;
};

class Store {
 public:
  // Opens (or creates) the store file, creating its folder when missing.
  static std::unique_ptr<Store> open(const std::filesystem::path& file);
  // A store that lives only as long as the process (tests, unwritable folders).
  static std::unique_ptr<Store> in_memory();
  ~Store();

  std::optional<int32_t> get_int(std::string_view key) const;
  std::optional<std::string> get_string(std::string_view key) const;
  int32_t get_int(std::string_view key, int32_t fallback) const;
  std::string get_string(std::string_view key, std::string_view fallback) const;
  bool has(std::string_view key) const;
  // What the key holds, an integer in decimal, as it is: unlike get_int, it
  // never turns decimal text into an integer entry (a check must not change
  // what it looks at).
  std::optional<std::string> stored_text(std::string_view key) const;

  // Pending until save(); visible to reads at once.
  void set_int(std::string_view key, int32_t value);
  void set_string(std::string_view key, std::string_view value);
  void remove(std::string_view key);

  // Commits every pending write in one transaction. On failure the writes
  // stay pending (a later save retries them) and the reason is returned.
  Status save();
  bool has_pending() const;
  // Waits until what the saves so far wrote to the write-ahead log is folded
  // into the file (done after each save on a thread of the store's own).
  void wait_for_log_folded();

  // "Reset progress": saves what is pending, moves the file (with its -wal and
  // -shm files) aside as "<file>.backup-<UTC time>" and starts empty at the
  // same path. Gives the backup's name (empty for an in-memory store, which
  // just empties). On failure nothing is lost: the store stays as it was.
  Result<std::filesystem::path> start_afresh();
  // Fails, saying why, while the file cannot be written (the fallback for an
  // unwritable file or folder); succeeds for a persistent or in_memory() store.
  Status writable() const;
  // False for an in-memory store, including the fallback for an unwritable folder.
  bool persistent() const;
  // The file kept, or to be kept once it can be written; empty for in_memory().
  const std::filesystem::path& file() const;
  // Set when opening found the file corrupt and started a new one from what it still gave.
  const std::optional<StoreRecovery>& recovery() const;

 private:
  struct Impl;
  explicit Store(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace velora::platform
