#include "platform/store/store_database.hpp"

#include <fmt/format.h>
#include <sqlite3.h>

#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace velora::platform {
namespace {

// Long enough to wait out another process's commit, short enough that a save
// stuck behind a lock someone keeps reports its failure promptly.
constexpr int kBusyTimeoutMs = 500;

// The value column has no declared type on purpose: any type affinity would
// turn some strings into numbers ("12" into 12) or numbers into strings.
constexpr const char* kCreateEntries =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";

using Outcome = StoreOpening::Outcome;

// A failed SQLite call, its message taken at once (the next call replaces it).
struct SqliteError {
  int code = SQLITE_OK;
  std::string message;
  explicit operator bool() const { return code != SQLITE_OK; }
};

SqliteError error_of(sqlite3* connection, int code) {
  return {code, code == SQLITE_OK ? std::string() : std::string(sqlite3_errmsg(connection))};
}

StoreOpening failure(Outcome outcome, std::string reason) {
  StoreOpening opening;
  opening.outcome = outcome;
  opening.reason = std::move(reason);
  return opening;
}

StoreOpening failure(const SqliteError& error) {
  const int primary = error.code & 0xff;
  const bool corrupt = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
  return failure(corrupt ? Outcome::corrupt : Outcome::unusable, error.message);
}

SqliteError prepare(sqlite3* connection, const char* sql, SqliteStatement& statement) {
  sqlite3_stmt* raw = nullptr;
  const int code = sqlite3_prepare_v2(connection, sql, -1, &raw, nullptr);
  statement.reset(raw);
  return error_of(connection, code);
}

SqliteError execute(sqlite3* connection, const char* sql) {
  return error_of(connection, sqlite3_exec(connection, sql, nullptr, nullptr, nullptr));
}

template <class OnRow>
SqliteError for_each_row(sqlite3* connection, const char* sql, OnRow on_row) {
  SqliteStatement statement;
  if (SqliteError error = prepare(connection, sql, statement)) return error;
  int code = SQLITE_OK;
  while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) on_row(statement.get());
  return error_of(connection, code == SQLITE_DONE ? SQLITE_OK : code);
}

std::string column_text(sqlite3_stmt* row, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, column)))
              : std::string();
}

// For pragmas: the first column of the first row, empty when there is none.
SqliteError first_text(sqlite3* connection, const char* sql, std::string& text) {
  text.clear();
  bool first = true;
  return for_each_row(connection, sql, [&](sqlite3_stmt* row) {
    if (first) text = column_text(row, 0);
    first = false;
  });
}

enum class TableShape { absent, expected, other };

struct Column {
  std::string name;
  std::string declared_type;
  bool not_null = false;
  int primary_key_position = 0;
  bool operator==(const Column&) const = default;
};

SqliteError read_table_shape(sqlite3* connection, TableShape& shape) {
  std::vector<Column> columns;
  // Rows of table_info: cid, name, type, notnull, dflt_value, pk.
  const SqliteError error =
      for_each_row(connection, "PRAGMA table_info(entries)", [&](sqlite3_stmt* row) {
        columns.push_back({column_text(row, 1), column_text(row, 2),
                           sqlite3_column_int(row, 3) != 0, sqlite3_column_int(row, 5)});
      });
  const std::vector<Column> expected = {{"key", "TEXT", true, 1}, {"value", "", true, 0}};
  shape = columns.empty()         ? TableShape::absent
          : columns == expected   ? TableShape::expected
                                  : TableShape::other;
  return error;
}

// Checks the storage class before reading: sqlite3_column_text would convert.
std::optional<StoreValue> stored_value(sqlite3_stmt* row, int column) {
  switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 number = sqlite3_column_int64(row, column);
      if (number < std::numeric_limits<int32_t>::min() ||
          number > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
      }
      return StoreValue(std::in_place_type<int32_t>, static_cast<int32_t>(number));
    }
    case SQLITE_TEXT:
      return StoreValue(column_text(row, column));
    default:
      return std::nullopt;
  }
}

SqliteError read_entries(sqlite3* connection, StoreEntries& entries, int& skipped) {
  return for_each_row(connection, "SELECT key, value FROM entries", [&](sqlite3_stmt* row) {
    std::optional<StoreValue> value = stored_value(row, 1);
    if (!value || sqlite3_column_type(row, 0) != SQLITE_TEXT) {
      ++skipped;
      return;
    }
    entries.emplace(column_text(row, 0), std::move(*value));
  });
}

void set_checkpoint_on_close(sqlite3* connection, bool enabled) {
  sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, enabled ? 0 : 1,
                    static_cast<int*>(nullptr));
}

void bind_text(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

}  // namespace

void SqliteRelease::operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
void SqliteRelease::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

StoreDatabase::StoreDatabase(SqliteConnection connection) : connection_(std::move(connection)) {}

StoreOpening StoreDatabase::open(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  const int opened =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  SqliteConnection connection(raw);
  if (opened != SQLITE_OK) return failure(error_of(raw, opened));
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  // Until the file is known to be sound, closing must neither checkpoint a
  // WAL into it nor delete the WAL: a corrupt file goes aside as it was found.
  set_checkpoint_on_close(raw, false);

  std::string check;
  if (SqliteError error = first_text(raw, "PRAGMA quick_check", check)) return failure(error);
  if (check != "ok") return failure(Outcome::corrupt, "integrity check: " + check);
  if (sqlite3_db_readonly(raw, "main") == 1) {
    return failure(Outcome::unusable, "the file is read-only");
  }

  TableShape shape = TableShape::absent;
  if (SqliteError error = read_table_shape(raw, shape)) return failure(error);
  if (shape == TableShape::other) {
    return failure(Outcome::corrupt, "its entries table has another shape");
  }
  StoreOpening opening;
  if (shape == TableShape::expected) {
    if (SqliteError error = read_entries(raw, opening.entries, opening.skipped_entries)) {
      return failure(error);
    }
  }

  std::string journal_mode;
  if (SqliteError error = first_text(raw, "PRAGMA journal_mode=WAL", journal_mode)) {
    return failure(error);
  }
  if (journal_mode != "wal") {
    return failure(Outcome::unusable, "cannot keep a write-ahead log beside it");
  }
  if (SqliteError error = execute(raw, "PRAGMA synchronous=NORMAL")) return failure(error);
  if (shape == TableShape::absent) {
    if (SqliteError error = execute(raw, kCreateEntries)) return failure(error);
  }

  std::unique_ptr<StoreDatabase> database(new StoreDatabase(std::move(connection)));
  const std::pair<SqliteStatement*, const char*> statements[] = {
      {&database->begin_, "BEGIN IMMEDIATE"},
      {&database->upsert_,
       "INSERT INTO entries(key, value) VALUES(?1, ?2) "
       "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&database->erase_, "DELETE FROM entries WHERE key = ?1"},
      {&database->commit_, "COMMIT"},
      {&database->rollback_, "ROLLBACK"},
  };
  for (const auto& [statement, sql] : statements) {
    if (SqliteError error = prepare(raw, sql, *statement)) return failure(error);
  }
  set_checkpoint_on_close(raw, true);
  opening.outcome = Outcome::opened;
  opening.database = std::move(database);
  return opening;
}

Status StoreDatabase::commit(const StoreEntries& entries, const StoreKeys& keys) {
  if (Status begun = step(begin_.get(), "begin a transaction"); !begun) return begun;
  for (const std::string& key : keys) {
    const auto found = entries.find(key);
    Status written = found == entries.end() ? erase(key) : upsert(key, found->second);
    if (!written) {
      roll_back();
      return written;
    }
  }
  if (Status committed = step(commit_.get(), "commit"); !committed) {
    roll_back();
    return committed;
  }
  return Status::success();
}

Status StoreDatabase::step(sqlite3_stmt* statement, const char* what) {
  const int code = sqlite3_step(statement);
  Status status = code == SQLITE_DONE
                      ? Status::success()
                      : Status(Error{fmt::format("cannot {}: {}", what,
                                                 sqlite3_errmsg(connection_.get()))});
  sqlite3_reset(statement);
  return status;
}

Status StoreDatabase::upsert(const std::string& key, const StoreValue& value) {
  sqlite3_stmt* statement = upsert_.get();
  bind_text(statement, 1, key);
  if (const int32_t* number = std::get_if<int32_t>(&value)) {
    sqlite3_bind_int(statement, 2, *number);
  } else {
    bind_text(statement, 2, std::get<std::string>(value));
  }
  return step(statement, "write an entry");
}

Status StoreDatabase::erase(const std::string& key) {
  bind_text(erase_.get(), 1, key);
  return step(erase_.get(), "remove an entry");
}

// Some failures (a full disk, a lost lock) end the transaction by themselves.
void StoreDatabase::roll_back() {
  if (sqlite3_get_autocommit(connection_.get())) return;
  sqlite3_step(rollback_.get());
  sqlite3_reset(rollback_.get());
}

}  // namespace velora::platform
