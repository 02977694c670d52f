/*
 * Serves reads and writes from a map in memory and carries changed keys to an SQLite database on
 * saving. Each write notes its key in a set; a save hands the map and the set to the database,
 * which writes the listed keys still in the map and deletes the others, and the set is emptied
 * only once that succeeds. When the file could not be opened, a save with changes first tries to
 * open it again and merges what it holds. Even a const integer read can change the map and the
 * set, and nothing here locks them, so calls on one store must not overlap.
 */
#include "platform/store/store.hpp"

#include <spdlog/spdlog.h>

#include <charconv>
#include <system_error>
#include <utility>

#include "platform/store/corrupt_file.hpp"
#include "platform/store/store_database.hpp"

namespace velora::platform {

struct Store::Impl {
  // Empty for a store that has no file, which is how save() tells it from one whose file would not
  // open.
  std::filesystem::path file;
  std::unique_ptr<StoreDatabase> database;  // null when the store lives in memory
  StoreEntries entries;
  // A key listed here but absent from entries stands for a deletion at the next commit.
  StoreKeys changed_keys;     // written since the last successful save
  std::string write_problem;  // why the file cannot be written, while it cannot
  std::optional<StoreRecovery> recovery;

  // The pointer leads into entries, so use it before the next write or removal.
  const StoreValue* find(std::string_view key) const {
    const auto found = entries.find(key);
    return found == entries.end() ? nullptr : &found->second;
  }

  void write(std::string_view key, StoreValue value) {
    if (const auto found = entries.find(key); found != entries.end()) {
      // Assigning the whole variant lets an integer replace a string under the same key, and the
      // reverse.
      found->second = std::move(value);
    } else {
      entries.emplace(std::string(key), std::move(value));
    }
    mark_changed(key);
  }

  // The integer a key holds, also when it holds it as decimal text, which is
  // turned into an integer entry here and saved as one next time.
  const int32_t* integer(std::string_view key) {
    const auto found = entries.find(key);
    if (found == entries.end()) return nullptr;
    if (const int32_t* number = std::get_if<int32_t>(&found->second)) return number;
    const std::string& text = std::get<std::string>(found->second);
    int32_t number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be one number within 32 bits: "-12" gives -12, while "12a" stops before
    // the end, "+5" does not parse and "3000000000" is out of range. Those give null and the text
    // stays as it is.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return nullptr;
    spdlog::warn("store: '{}' holds the number {} as text; reading it as that number and keeping it as one", key,
                 number);
    // This replaces the string that text refers to, so text must not be used from here on.
    found->second = StoreValue(std::in_place_type<int32_t>, number);
    mark_changed(key);
    return std::get_if<int32_t>(&found->second);
  }

  void mark_changed(std::string_view key) {
    if (!changed_keys.contains(key)) changed_keys.emplace(key);
  }
};

namespace {

// Either database is set, with entries and recovery to match, or it is null and reason says why.
struct Opened {
  std::unique_ptr<StoreDatabase> database;
  StoreEntries entries;
  std::string reason;  // why there is no database
  std::optional<StoreRecovery> recovery;
};

Opened unopened(std::string reason) {
  Opened opened;
  opened.reason = std::move(reason);
  return opened;
}

// Opens the file, moving a corrupt one aside and starting afresh.
Opened open_file(const std::filesystem::path& file) {
  if (file.has_parent_path()) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // A folder that already exists sets no error, so only a real failure ends the opening here.
    if (error) return unopened(error.message());
  }
  StoreOpening opening = StoreDatabase::open(file);
  std::optional<StoreRecovery> recovery;
  if (opening.outcome == StoreOpening::Outcome::corrupt) {
    // Copied because the second open below overwrites opening, and the log line still needs the
    // first reason.
    const std::string damage = opening.reason;
    Result<std::filesystem::path> moved = move_corrupt_file_aside(file);
    if (!moved) return unopened(opening.reason + "; " + moved.error());
    // Read from the copy aside, with its own log, so that the new store starts clean.
    StoreEntries salvaged = StoreDatabase::salvage(*moved);
    opening = StoreDatabase::open(file);
    if (opening.outcome != StoreOpening::Outcome::opened) return unopened(opening.reason);
    StoreKeys keys;
    for (const auto& [key, value] : salvaged) keys.insert(key);
    // commit() writes only the keys it is given, so every salvaged key is listed as changed.
    if (Status kept = opening.database->commit(salvaged, keys); !kept) return unopened(kept.error());
    spdlog::error("store: {} is corrupt ({}); moved it to {} and started a new store with the {} entries it still gave",
                  file.string(), damage, moved->string(), salvaged.size());
    recovery = StoreRecovery{*moved, salvaged.size()};
    // Moved last, since the commit, the log line and the recovery count above still read it.
    opening.entries = std::move(salvaged);
  }
  if (opening.outcome != StoreOpening::Outcome::opened) return unopened(opening.reason);
  if (opening.migrated) {
    spdlog::warn("store: {} had an entries table of another shape; migrated its rows to the usual one{}", file.string(),
                 opening.unfit_rows_table.empty()
                     ? std::string()
                     : "; the rows that did not fit stay in its table " + opening.unfit_rows_table);
  }
  // The skipped rows stay in the file: a commit touches only changed keys, so such a row lasts
  // until its key is set or removed.
  if (opening.skipped_entries > 0) {
    spdlog::warn("store: {} holds {} entries of another type or beyond 32 bits; treated as absent", file.string(),
                 opening.skipped_entries);
  }
  return {std::move(opening.database), std::move(opening.entries), {}, std::move(recovery)};
}

}  // namespace

Store::Store(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Store::~Store() = default;

// Uses new because the constructor is private and make_unique cannot reach it.
std::unique_ptr<Store> Store::in_memory() { return std::unique_ptr<Store>(new Store(std::make_unique<Impl>())); }

std::unique_ptr<Store> Store::open(const std::filesystem::path& file) {
  Opened opened = open_file(file);
  auto impl = std::make_unique<Impl>();
  impl->file = file;
  if (opened.database) {
    impl->database = std::move(opened.database);
    impl->entries = std::move(opened.entries);
    impl->recovery = std::move(opened.recovery);
  } else {
    // The player's progress is shown even when it cannot be written.
    StoreOpening read = StoreDatabase::read(file);
    // If this read fails too, the store starts with no entries.
    if (read.outcome == StoreOpening::Outcome::opened) impl->entries = std::move(read.entries);
    impl->write_problem = opened.reason;
    spdlog::warn(
        "store: cannot write {} ({}); read {} entries from it, playing on, and trying the file again at "
        "each save",
        file.string(), opened.reason, impl->entries.size());
  }
  return std::unique_ptr<Store>(new Store(std::move(impl)));
}

std::optional<int32_t> Store::get_int(std::string_view key) const {
  // impl_ is a pointer, so this const method can still change what it points to: reading "500" as
  // 500 leaves a pending change, and has_pending() turns true.
  const int32_t* number = impl_->integer(key);
  return number ? std::optional<int32_t>(*number) : std::nullopt;
}

std::optional<std::string> Store::get_string(std::string_view key) const {
  // get_if gives null for a null pointer as well as for the other kind, so an absent key needs no
  // check of its own.
  const std::string* text = std::get_if<std::string>(impl_->find(key));
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

int32_t Store::get_int(std::string_view key, int32_t fallback) const {
  const int32_t* number = impl_->integer(key);
  return number ? *number : fallback;
}

std::string Store::get_string(std::string_view key, std::string_view fallback) const {
  const std::string* text = std::get_if<std::string>(impl_->find(key));
  return text ? *text : std::string(fallback);
}

// True for either kind, so a key holding "abc" counts here although get_int finds no integer in
// it.
bool Store::has(std::string_view key) const { return impl_->find(key) != nullptr; }

std::optional<std::string> Store::stored_text(std::string_view key) const {
  const StoreValue* value = impl_->find(key);
  if (!value) return std::nullopt;
  // The integer 500 and the text "500" give the same result here.
  if (const int32_t* number = std::get_if<int32_t>(value)) return std::to_string(*number);
  return std::get<std::string>(*value);
}

void Store::set_int(std::string_view key, int32_t value) {
  impl_->write(key, StoreValue(std::in_place_type<int32_t>, value));
}

void Store::set_string(std::string_view key, std::string_view value) {
  // A string is built from a string_view only explicitly, hence the kind named here.
  impl_->write(key, StoreValue(std::in_place_type<std::string>, value));
}

// Marked even when absent: the file may hold the key with a value the mirror skipped.
void Store::remove(std::string_view key) {
  if (const auto found = impl_->entries.find(key); found != impl_->entries.end()) {
    impl_->entries.erase(found);
  }
  impl_->mark_changed(key);
}

Status Store::save() {
  // With nothing changed, a file that would not open is not tried again either.
  if (impl_->changed_keys.empty()) return Status::success();
  if (!impl_->database && !impl_->file.empty()) {
    Opened opened = open_file(impl_->file);
    if (!opened.database) {
      impl_->write_problem = opened.reason;
      // Turns the reason just stored into the error; changed_keys is untouched, so the next save
      // tries again.
      return writable();
    }
    impl_->write_problem.clear();
    spdlog::info("store: {} can be written again", impl_->file.string());
    // What the file held and this run has not changed stays as the file has it.
    for (auto& [key, value] : opened.entries) {
      // If the file holds a=1, b=2 and c=3, and this run set a to 5 and removed b, then a stays 5,
      // b stays absent for the commit to delete, and c comes in as 3.
      if (!impl_->changed_keys.contains(key)) impl_->entries.insert_or_assign(key, std::move(value));
    }
    impl_->database = std::move(opened.database);
  }
  if (impl_->database) {
    Status committed = impl_->database->commit(impl_->entries, impl_->changed_keys);
    // The database stays open, so the next save goes straight to the commit with the same keys and
    // any added since.
    if (!committed) return committed;
  }
  impl_->changed_keys.clear();
  return Status::success();
}

Result<std::filesystem::path> Store::start_afresh() {
  // Pending writes must reach the file before it moves, so that the backup holds them and none is
  // left to be written into the new store.
  if (Status saved = save(); !saved) return Error{"cannot save before the reset: " + saved.error()};
  if (!impl_->database) {
    impl_->entries.clear();
    return std::filesystem::path();
  }
  impl_->database.reset();  // closes the file, so that its bytes are whole when moved
  Result<std::filesystem::path> moved = move_file_aside(impl_->file, "backup");
  StoreOpening opening = StoreDatabase::open(impl_->file);
  if (opening.outcome != StoreOpening::Outcome::opened) {
    return Error{"cannot reopen " + impl_->file.string() + ": " + opening.reason};
  }
  impl_->database = std::move(opening.database);
  // Checked only after reopening, because the database was closed for the move and is needed again
  // either way; on this path entries keeps its old values.
  if (!moved) return Error{moved.error()};
  impl_->entries = std::move(opening.entries);
  spdlog::info("store: progress reset; the old store is kept as {}", moved->string());
  return *moved;
}

bool Store::has_pending() const { return !impl_->changed_keys.empty(); }

void Store::wait_for_log_folded() {
  if (impl_->database) impl_->database->wait_checkpointed();
}

// The reason comes from a failed open, not a failed commit, whose error save() returns directly.
Status Store::writable() const {
  if (impl_->write_problem.empty()) return Status::success();
  return Error{"cannot write " + impl_->file.string() + ": " + impl_->write_problem};
}

// Can turn true during a run, once a save() gets the file open.
bool Store::persistent() const { return impl_->database != nullptr; }

const std::filesystem::path& Store::file() const { return impl_->file; }

const std::optional<StoreRecovery>& Store::recovery() const { return impl_->recovery; }

}  // namespace velora::platform
