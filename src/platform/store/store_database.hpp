// The SQLite side of the store: one connection to a store file.
//
// Opening checks that the file is a sound store (an integrity check, then the
// shape of the entries table) and reads every entry; it tells a corrupt file,
// to be moved aside, from one that merely cannot be written. An entries table
// with `key` and `value` columns but another shape is not corrupt: it is
// migrated to the exact shape. A commit writes the changed keys in one
// transaction.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

#include "platform/store/log_checkpointer.hpp"
#include "platform/util/result.hpp"
#include "platform/util/sqlite_handle.hpp"

namespace velora::platform {

using StoreValue = std::variant<int32_t, std::string>;
// Transparent comparison, so a lookup by std::string_view allocates nothing.
using StoreEntries = std::map<std::string, StoreValue, std::less<>>;
using StoreKeys = std::set<std::string, std::less<>>;

class StoreDatabase;

struct StoreOpening {
  enum class Outcome { opened, corrupt, unusable };
  Outcome outcome = Outcome::unusable;
  // When opened: the connection, the entries read, and how many stored rows
  // were left out because they hold another type or an integer beyond 32 bits.
  std::unique_ptr<StoreDatabase> database;
  StoreEntries entries;
  int skipped_entries = 0;
  // True when the entries table had another shape and was migrated; the old
  // table stays, named here, only when some of its rows did not fit.
  bool migrated = false;
  std::string unfit_rows_table;
  // Otherwise: what went wrong.
  std::string reason;
};

class StoreDatabase {
 public:
  // Opens the file, creating it (not its folder) when missing, in WAL mode
  // with synchronous=NORMAL and a short busy timeout.
  static StoreOpening open(const std::filesystem::path& file);
  // Reads every entry of a file that cannot be opened for writing, changing
  // nothing on disk. Gives the entries (outcome `opened`) but no database.
  static StoreOpening read(const std::filesystem::path& file);
  // Whatever entries a corrupt file still gives, read row by row past the
  // pages that do not read; changes nothing on disk.
  static StoreEntries salvage(const std::filesystem::path& file);

  // Writes the value `entries` holds for each of `keys`, deleting the keys it
  // does not hold, in one transaction: all of them or, on failure, none.
  Status commit(const StoreEntries& entries, const StoreKeys& keys);
  // Waits until the log holds nothing a commit so far left in it that can be folded.
  void wait_checkpointed();

 private:
  explicit StoreDatabase(SqliteConnection connection);
  Status step(sqlite3_stmt* statement, const char* what);
  Status upsert(const std::string& key, const StoreValue& value);
  Status erase(const std::string& key);
  void roll_back();

  // Declared first, so that the statements are finalized before it closes.
  SqliteConnection connection_;
  SqliteStatement begin_;
  SqliteStatement upsert_;
  SqliteStatement erase_;
  SqliteStatement commit_;
  SqliteStatement rollback_;
  // Last: it stops before the statements and the connection go.
  std::unique_ptr<LogCheckpointer> checkpointer_;
};

}  // namespace velora::platform
