#include "platform/store/store_database.hpp"

#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace velora::platform {
namespace {

// Long enough to wait out another process's commit, short enough that a save
// stuck behind a lock someone keeps reports its failure promptly.
constexpr int kBusyTimeoutMs = 500;

// The value column has no declared type on purpose: any type affinity would
// turn some strings into numbers ("12" into 12) or numbers into strings.
constexpr const char* kCreateEntries = "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";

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
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, column))) : std::string();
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

// `readable`: a table with `key` and `value` columns that is not of the exact
// shape (a missing NOT NULL, a typed column, more columns). Its rows are the
// player's progress, so it is read and migrated rather than moved aside.
enum class TableShape { absent, expected, readable, other };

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
  const SqliteError error = for_each_row(connection, "PRAGMA table_info(entries)", [&](sqlite3_stmt* row) {
    columns.push_back(
        {column_text(row, 1), column_text(row, 2), sqlite3_column_int(row, 3) != 0, sqlite3_column_int(row, 5)});
  });
  const std::vector<Column> expected = {{"key", "TEXT", true, 1}, {"value", "", true, 0}};
  const auto has_column = [&](std::string_view name) {
    return std::any_of(columns.begin(), columns.end(), [&](const Column& column) {
      return sqlite3_stricmp(column.name.c_str(), std::string(name).c_str()) == 0;
    });
  };
  shape = columns.empty()                            ? TableShape::absent
          : columns == expected                      ? TableShape::expected
          : has_column("key") && has_column("value") ? TableShape::readable
                                                     : TableShape::other;
  return error;
}

// A name for the old table that no table or index of the file has yet.
SqliteError unused_table_name(sqlite3* connection, std::string& name) {
  for (int attempt = 1;; ++attempt) {
    name = attempt == 1 ? "entries_old_shape" : fmt::format("entries_old_shape_{}", attempt);
    std::string taken;
    const std::string sql = fmt::format("SELECT 1 FROM sqlite_schema WHERE name = '{}'", name);
    if (SqliteError error = first_text(connection, sql.c_str(), taken)) return error;
    if (taken.empty()) return {};
  }
}

// In one transaction: the old table is renamed, a table of the exact shape
// takes its rows (the last of a repeated key, as a later write), and the old table is dropped
// when every row made it across; otherwise it stays, with the rows that did not
// fit (no key, no value, a repeated key), so that nothing the file held is lost.
SqliteError migrate_entries(sqlite3* connection, std::string& kept_table) {
  kept_table.clear();
  std::string old_name;
  if (SqliteError error = unused_table_name(connection, old_name)) return error;
  const std::string steps = fmt::format(
      "BEGIN IMMEDIATE;"
      "ALTER TABLE entries RENAME TO {0};"
      "{1};"
      "INSERT INTO entries(key, value) SELECT key, value FROM {0} "
      "WHERE key IS NOT NULL AND value IS NOT NULL ON CONFLICT(key) DO UPDATE SET value = excluded.value",
      old_name, kCreateEntries);
  if (SqliteError error = execute(connection, steps.c_str())) {
    if (!sqlite3_get_autocommit(connection)) execute(connection, "ROLLBACK");
    return error;
  }
  std::string unfit;
  const std::string count = fmt::format(
      "SELECT count(*) FROM {0} AS old WHERE NOT EXISTS "
      "(SELECT 1 FROM entries WHERE entries.key = old.key AND entries.value IS old.value)",
      old_name);
  SqliteError error = first_text(connection, count.c_str(), unfit);
  if (!error && unfit == "0") error = execute(connection, fmt::format("DROP TABLE {}", old_name).c_str());
  if (!error) error = execute(connection, "COMMIT");
  if (error) {
    if (!sqlite3_get_autocommit(connection)) execute(connection, "ROLLBACK");
    return error;
  }
  if (unfit != "0") kept_table = old_name;
  return {};
}

// Checks the storage class before reading: sqlite3_column_text would convert.
std::optional<StoreValue> stored_value(sqlite3_stmt* row, int column) {
  switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 number = sqlite3_column_int64(row, column);
      if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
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
    entries.insert_or_assign(column_text(row, 0), std::move(*value));  // the last of a repeated key
  });
}

void set_checkpoint_on_close(sqlite3* connection, bool enabled) {
  sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, enabled ? 0 : 1, static_cast<int*>(nullptr));
}

void bind_text(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Opens a connection and checks that the file is sound and that its entries
// table, if any, can be read. Until the file is known to be sound, closing
// must neither checkpoint a WAL into it nor delete the WAL: a corrupt file
// goes aside as it was found. Gives outcome `opened` when all is well.
StoreOpening connect(const char* name, int flags, SqliteConnection& connection, TableShape& shape) {
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(name, &raw, flags, nullptr);
  connection.reset(raw);
  if (opened != SQLITE_OK) return failure(error_of(raw, opened));
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  set_checkpoint_on_close(raw, false);

  std::string check;
  if (SqliteError error = first_text(raw, "PRAGMA quick_check", check)) return failure(error);
  if (check != "ok") return failure(Outcome::corrupt, "integrity check: " + check);
  if (SqliteError error = read_table_shape(raw, shape)) return failure(error);
  if (shape == TableShape::other) {
    return failure(Outcome::corrupt, "its entries table has no key and value columns");
  }
  StoreOpening opening;
  opening.outcome = Outcome::opened;
  return opening;
}

// "file:" and the path, percent-encoded, so that '?', '#' and '%' in a folder
// name stay part of the path.
std::string file_uri(const std::filesystem::path& file) {
  std::string uri = "file:";
  for (const unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += fmt::format("%{:02X}", c);
    }
  }
  return uri;
}

// Whether `file` ends inside a page; if so, `whole_pages` gets its bytes up
// to the end of its last whole page.
bool cut_inside_a_page(const std::filesystem::path& file, std::string& whole_pages) {
  std::ifstream in(file, std::ios::binary);
  whole_pages.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (whole_pages.size() < 100) return false;  // no header to read a page size from
  const auto byte = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(whole_pages[i])); };
  // Bytes 16 and 17 of the header: the page size, big-endian, 1 meaning 65536.
  const unsigned field = byte(16) << 8 | byte(17);
  const size_t page = field == 1 ? 65536 : field;
  if (page < 512 || page > 65536 || (page & (page - 1)) != 0 || whole_pages.size() % page == 0) return false;
  whole_pages.resize(whole_pages.size() / page * page);
  return true;
}

// Rows from `rowid` on, in rowid order, until the end or a page that does
// not read; gives the rowid of the last row read, or `rowid` when none was.
sqlite3_int64 salvage_from(sqlite3* connection, sqlite3_int64 rowid, StoreEntries& entries, bool& ended) {
  ended = false;
  SqliteStatement rows;
  if (prepare(connection, "SELECT rowid, key, value FROM entries WHERE rowid > ?1 ORDER BY rowid", rows)) {
    ended = true;
    return rowid;
  }
  sqlite3_bind_int64(rows.get(), 1, rowid);
  int code = SQLITE_OK;
  while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
    rowid = sqlite3_column_int64(rows.get(), 0);
    std::optional<StoreValue> value = stored_value(rows.get(), 2);
    if (value && sqlite3_column_type(rows.get(), 1) == SQLITE_TEXT) {
      entries.insert_or_assign(column_text(rows.get(), 1), std::move(*value));
    }
  }
  ended = code == SQLITE_DONE;
  return rowid;
}

}  // namespace

StoreEntries StoreDatabase::salvage(const std::filesystem::path& file) {
  StoreEntries entries;
  SqliteConnection connection;
  sqlite3* raw = nullptr;
  // A file cut inside a page reads that page's missing end as zeros, and
  // its rows would come back torn: such a file is read, without its last
  // partial page, from a copy in memory (its log, if any, is lost with it).
  std::string bytes;
  if (!cut_inside_a_page(file, bytes)) {
    const std::string uri = file_uri(file) + "?mode=ro";
    const int opened = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    connection.reset(raw);
    if (opened != SQLITE_OK) return entries;
  } else {
    const int opened = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr);
    connection.reset(raw);
    if (opened != SQLITE_OK || bytes.empty()) return entries;
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (!copy) return entries;
    std::copy(bytes.begin(), bytes.end(), copy);
    if (sqlite3_deserialize(raw, "main", copy, static_cast<sqlite3_int64>(bytes.size()),
                            static_cast<sqlite3_int64>(bytes.size()),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
      return entries;
    }
  }
  set_checkpoint_on_close(raw, false);
  // Lets SQLite read a file shorter than its header says (a cut file) up to
  // where it ends, instead of refusing it whole; nothing is written here.
  execute(raw, "PRAGMA writable_schema=ON");
  // Past a page that does not read, the rows beyond it may still: seek
  // further and further ahead of the last good row until the rows go on.
  // The store's rows have the rowids SQLite gives, from 1 on.
  sqlite3_int64 from = 0;
  sqlite3_int64 gap = 1;
  while (true) {
    bool ended = false;
    const sqlite3_int64 last = salvage_from(raw, from, entries, ended);
    if (ended) break;
    if (last != from) {
      gap = 1;
    } else {
      if (gap > std::numeric_limits<sqlite3_int64>::max() / 2) break;
      gap *= 2;
    }
    if (last > std::numeric_limits<sqlite3_int64>::max() - gap) break;
    from = last + gap;
  }
  return entries;
}

StoreOpening StoreDatabase::read(const std::filesystem::path& file) {
  // A WAL-mode file needs a -shm beside it even to be read; where none can be
  // made (a read-only folder), only an immutable open reads it.
  StoreOpening opening;
  for (const char* parameter : {"?mode=ro", "?immutable=1"}) {
    const std::string uri = file_uri(file) + parameter;
    SqliteConnection connection;
    TableShape shape = TableShape::absent;
    opening = connect(uri.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, connection, shape);
    if (opening.outcome == Outcome::opened && shape != TableShape::absent) {
      if (SqliteError error = read_entries(connection.get(), opening.entries, opening.skipped_entries)) {
        opening = failure(error);
      }
    }
    if (opening.outcome != Outcome::unusable) return opening;
  }
  return opening;
}

void StoreDatabase::wait_checkpointed() {
  if (checkpointer_) checkpointer_->wait_idle();
}

StoreDatabase::StoreDatabase(SqliteConnection connection) : connection_(std::move(connection)) {}

StoreOpening StoreDatabase::open(const std::filesystem::path& file) {
  SqliteConnection connection;
  TableShape shape = TableShape::absent;
  StoreOpening opening = connect(file.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, connection, shape);
  if (opening.outcome != Outcome::opened) return opening;
  sqlite3* raw = connection.get();
  if (sqlite3_db_readonly(raw, "main") == 1) {
    // A file we may write that SQLite opens read-only says so in its header
    // (a format version from the future, or damage there): its rows are
    // salvaged into a new store rather than left unsaved for ever.
    if (::access(file.c_str(), W_OK) == 0) return failure(Outcome::corrupt, "SQLite can only read its format");
    return failure(Outcome::unusable, "the file is read-only");
  }

  // A file that holds nothing yet is set up without waiting for the disk
  // (six syncs on the first start): a power loss then can cost only the empty
  // table, which the next start makes again. Its first save is made durable
  // as every save is, by the checkpoint that follows it (log_checkpointer.hpp).
  std::string pages;
  if (SqliteError error = first_text(raw, "PRAGMA page_count", pages)) return failure(error);
  const bool holds_nothing = pages == "0";
  if (holds_nothing) {
    if (SqliteError error = execute(raw, "PRAGMA synchronous=OFF")) return failure(error);
  }
  std::string journal_mode;
  if (SqliteError error = first_text(raw, "PRAGMA journal_mode=WAL", journal_mode)) {
    return failure(error);
  }
  if (journal_mode != "wal") {
    return failure(Outcome::unusable, "cannot keep a write-ahead log beside it");
  }
  // The log is folded back into the file after every commit (log_checkpointer.hpp),
  // and a log that grew for a large commit is cut back, so that on a nearly
  // full disk saving goes on for as long as the data itself fits.
  if (SqliteError error = execute(raw, "PRAGMA journal_size_limit=65536")) return failure(error);
  if (shape == TableShape::absent) {
    if (SqliteError error = execute(raw, kCreateEntries)) return failure(error);
  }
  if (SqliteError error = execute(raw, "PRAGMA synchronous=NORMAL")) return failure(error);
  if (shape == TableShape::readable) {
    std::string kept_table;
    if (SqliteError error = migrate_entries(raw, kept_table)) return failure(error);
    opening.migrated = true;
    opening.unfit_rows_table = kept_table;
  }
  if (shape != TableShape::absent) {
    if (SqliteError error = read_entries(raw, opening.entries, opening.skipped_entries)) {
      return failure(error);
    }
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
  database->checkpointer_ = std::make_unique<LogCheckpointer>(file);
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
  if (checkpointer_) checkpointer_->request();
  return Status::success();
}

Status StoreDatabase::step(sqlite3_stmt* statement, const char* what) {
  const int code = sqlite3_step(statement);
  Status status = code == SQLITE_DONE
                      ? Status::success()
                      : Status(Error{fmt::format("cannot {}: {}", what, sqlite3_errmsg(connection_.get()))});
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
