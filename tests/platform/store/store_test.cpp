/*
 * Exercises Store against real SQLite files in temporary folders, and against a store in memory
 * where no file matters. Writes show in reads at once but wait in memory until save(), so the
 * tests close a store and open it again to see what reached the file, or look at the rows directly
 * through RawDatabase. The failure tests block the file with permissions, a folder in its place or
 * a lock. They require that values stay readable and pending, and that a later save writes them
 * once the block is gone.
 */
#include "platform/store/store.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "store_test_support.hpp"

namespace velora::platform {
namespace {

using store_test::LogCapture;
using store_test::RawDatabase;
using store_test::TempDir;

TEST(Store, KeepsIntsAndStringsAcrossReopen) {
  TempDir dir;
  const auto file = dir.path() / "store.sqlite3";
  {
    // This store lives in its own block, so it is gone before the file is opened again and the
    // values below cannot come from its memory.
    auto store = Store::open(file);
    ASSERT_TRUE(store->persistent()) << "a writable folder gives a store kept in a file";
    store->set_int("best", 1234);
    store->set_int("lowest", std::numeric_limits<int32_t>::min());
    store->set_int("highest", std::numeric_limits<int32_t>::max());
    store->set_string("name", "Zoë ★");
    store->set_string("empty", "");
    // Read as a number this would come back as 12, so the leading zeros show that it was kept as
    // text.
    store->set_string("digits", "0012");
    ASSERT_TRUE(store->save().ok()) << "saving to a fresh file";
  }
  auto store = Store::open(file);
  EXPECT_EQ(store->file(), file) << "the store reports the file it uses";
  EXPECT_EQ(store->get_int("best"), 1234) << "an int survives a reopen";
  EXPECT_EQ(store->get_int("lowest"), std::numeric_limits<int32_t>::min()) << "the lowest int";
  EXPECT_EQ(store->get_int("highest"), std::numeric_limits<int32_t>::max()) << "the highest int";
  EXPECT_EQ(store->get_string("name"), "Zoë ★") << "a UTF-8 string survives a reopen";
  // A read without a fallback gives an optional, which keeps an empty string apart from a missing
  // key.
  EXPECT_EQ(store->get_string("empty"), "") << "an empty string is a value, not an absence";
  EXPECT_EQ(store->get_string("digits"), "0012") << "a string of digits stays a string";
  EXPECT_FALSE(store->has_pending()) << "a store just opened has nothing to save";
}

// A nearly full disk must hold the log as well as the data: the log stays a
// small multiple of what one save writes, however many saves there are.
TEST(Store, TheWriteAheadLogStaysSmallOverManySaves) {
  TempDir dir;
  const auto file = dir.path() / "store.sqlite3";
  auto store = Store::open(file);
  // Fills forty keys first, so that the loop below rewrites rows rather than making the table
  // grow.
  for (int i = 0; i < 40; ++i) store->set_string("Photo" + std::to_string(i), std::string(300, 'p'));
  ASSERT_TRUE(store->save().ok());
  uintmax_t largest = 0;
  for (int collect = 0; collect < 150; ++collect) {
    store->set_int("CashSave", 100 + collect);
    // The key repeats every 40 rounds and the letter every 26, so a key gets another letter when
    // its turn comes again: Photo5 receives f's in round 5 and t's in round 45.
    store->set_string("Photo" + std::to_string(collect % 40), std::string(300, static_cast<char>('a' + collect % 26)));
    ASSERT_TRUE(store->save().ok()) << "save " << collect;
    // Without the wait, the size read next would depend on how far the folding had come.
    store->wait_for_log_folded();
    std::error_code ec;
    // With an error code file_size does not throw but returns the largest uintmax_t, so a missing
    // -wal would break the bound below instead of passing unseen.
    largest = std::max(largest, std::filesystem::file_size(file.string() + "-wal", ec));
  }
  // 64 KiB is sixteen pages of 4096 bytes.
  EXPECT_LE(largest, 64u * 1024) << "the log never grows far beyond one save's pages";
  // The last round has collect at 149, hence 100 + 149 = 249.
  EXPECT_EQ(Store::open(file)->get_int("CashSave"), 249) << "and every save is kept";
}

TEST(Store, AWriteOfTheOtherKindReplacesTheKey) {
  const struct {
    const char* name;
    bool string_last;
    const char* stored_type;
  } cases[] = {{"int, then string", true, "text"}, {"string, then int", false, "integer"}};
  // Both kinds go to the same key "k", which makes the second write a replacement.
  const auto write = [](Store& store, bool as_string) {
    as_string ? store.set_string("k", "seven") : store.set_int("k", 7);
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir.path() / "store.sqlite3";
    {
      auto store = Store::open(file);
      // The first write is of the kind that must lose. It is saved on its own, so the second save
      // meets a row of the other type in the file.
      write(*store, !c.string_last);
      ASSERT_TRUE(store->save().ok()) << "first save";
      write(*store, c.string_last);
      ASSERT_TRUE(store->save().ok()) << "second save";
    }
    auto store = Store::open(file);
    if (c.string_last) {
      EXPECT_EQ(store->get_string("k"), "seven") << "the later string wins";
      EXPECT_EQ(store->get_int("k"), std::nullopt) << "the earlier int is gone";
    } else {
      EXPECT_EQ(store->get_int("k"), 7) << "the later int wins";
      EXPECT_EQ(store->get_string("k"), std::nullopt) << "the earlier string is gone";
    }
    RawDatabase raw(file);
    // column() gives one element for each row, so comparing with a single element also rules out a
    // second row for the key.
    EXPECT_EQ(raw.column("SELECT typeof(value) FROM entries WHERE key = 'k'"), std::vector<std::string>{c.stored_type})
        << "one row, whose storage class follows the last write";
  }
}

TEST(Store, AbsentOrOtherKindReadsGiveTheFallback) {
  // Only lookups are tested, so no file is needed.
  auto store = Store::in_memory();
  store->set_int("number", 5);
  store->set_string("text", "five");

  EXPECT_EQ(store->get_int("missing", -3), -3) << "absent int";
  EXPECT_EQ(store->get_string("missing", "none"), "none") << "absent string";
  EXPECT_EQ(store->get_int("missing"), std::nullopt) << "absent int, no fallback";
  EXPECT_EQ(store->get_string("missing"), std::nullopt) << "absent string, no fallback";
  EXPECT_FALSE(store->has("missing")) << "absent key";

  // An entry of the other kind counts as absent for the read, with no conversion and no error.
  EXPECT_EQ(store->get_int("text", -3), -3) << "an int read of a string entry";
  EXPECT_EQ(store->get_string("number", "none"), "none") << "a string read of an int entry";
  EXPECT_EQ(store->get_int("text"), std::nullopt) << "an int read of a string entry";
  EXPECT_EQ(store->get_string("number"), std::nullopt) << "a string read of an int entry";
  EXPECT_TRUE(store->has("text") && store->has("number")) << "has() sees either kind";
}

TEST(Store, WritesAreKeptOnlyWhenSaved) {
  TempDir dir;
  const auto file = dir.path() / "store.sqlite3";
  {
    auto store = Store::open(file);
    store->set_int("coins", 1);
    ASSERT_TRUE(store->save().ok()) << "saving the first state";
  }
  {
    auto store = Store::open(file);
    // Covers a changed key, a new key and a removal. The store is then dropped without save(), and
    // closing it must not write them.
    store->set_int("coins", 2);
    store->set_string("name", "Ann");
    store->remove("coins");
    EXPECT_TRUE(store->has_pending()) << "writes wait for save()";
  }
  {
    // Starts from the file as the first block left it; coins at 1 shows that neither the 2 nor the
    // removal got there.
    auto store = Store::open(file);
    EXPECT_EQ(store->get_int("coins"), 1) << "unsaved writes are lost on reopen";
    EXPECT_FALSE(store->has("name")) << "an unsaved new key is lost on reopen";
    store->set_int("coins", 2);
    store->set_string("name", "Ann");
    ASSERT_TRUE(store->save().ok()) << "saving the second state";
    EXPECT_FALSE(store->has_pending()) << "a save leaves nothing pending";
  }
  auto store = Store::open(file);
  EXPECT_EQ(store->get_int("coins"), 2) << "a saved change is kept";
  EXPECT_EQ(store->get_string("name"), "Ann") << "a saved new key is kept";
}

TEST(Store, RemoveDeletesTheKeyFromTheFile) {
  TempDir dir;
  const auto file = dir.path() / "store.sqlite3";
  {
    auto store = Store::open(file);
    store->set_int("gone", 1);
    store->set_string("stays", "yes");
    ASSERT_TRUE(store->save().ok()) << "saving both keys";
    store->remove("gone");
    // Removing a key that does not exist is allowed and must not make the save below fail.
    store->remove("never-there");
    EXPECT_FALSE(store->has("gone")) << "a removed key reads absent at once";
    ASSERT_TRUE(store->save().ok()) << "saving the removals";
  }
  auto store = Store::open(file);
  EXPECT_FALSE(store->has("gone")) << "the removal reached the file";
  EXPECT_EQ(store->get_string("stays"), "yes") << "other keys are untouched";
  // Asks the file itself, since a row left behind with a blank value might also read as absent
  // through the store.
  EXPECT_EQ(RawDatabase(file).column("SELECT key FROM entries"), std::vector<std::string>{"stays"})
      << "the row is deleted, not blanked";
}

TEST(Store, CreatesItsMissingFolders) {
  TempDir dir;
  // None of a, b and c exists yet.
  const auto file = dir.path() / "a" / "b" / "c" / "store.sqlite3";
  {
    auto store = Store::open(file);
    ASSERT_TRUE(store->persistent()) << "nested missing folders are created";
    store->set_int("level", 3);
    ASSERT_TRUE(store->save().ok()) << "saving in the new folder";
  }
  EXPECT_EQ(Store::open(file)->get_int("level"), 3) << "the store in the new folder is kept";
}

TEST(Store, AnUnwritablePlaceGivesAWorkingStoreInMemoryThatRetriesTheFile) {
  TempDir dir;
  // A regular file used as if it were a folder: nothing can be created below it, whoever runs the
  // test.
  store_test::write_bytes(dir.path() / "plain-file", "not a folder");
  const auto locked_folder = dir.path() / "locked";
  std::filesystem::create_directory(locked_folder);
  // 0500 lets the owner list and enter the folder but not create files in it.
  std::filesystem::permissions(locked_folder, std::filesystem::perms(0500));
  const auto read_only_file = dir.path() / "read-only.sqlite3";
  {
    // The file has to be a real store before its permissions are taken away, so that the case is
    // about writing and not about its content.
    auto store = Store::open(read_only_file);
    store->set_int("old", 1);
    ASSERT_TRUE(store->save().ok()) << "preparing a store to make read-only";
  }
  // 0400 leaves the owner the right to read and nothing more.
  std::filesystem::permissions(read_only_file, std::filesystem::perms(0400));
  // Permissions do not stop root; a path under a regular file stops everyone.
  const bool permissions_hold = geteuid() != 0;

  const struct {
    const char* name;
    std::filesystem::path file;
    bool runs;
  } cases[] = {
      {"folder under a regular file", dir.path() / "plain-file" / "sub" / "store.sqlite3", true},
      {"read-only folder", locked_folder / "store.sqlite3", permissions_hold},
      {"read-only file", read_only_file, permissions_hold},
  };
  for (const auto& c : cases) {
    // Run as root, the two permission cases would open normally and fail the checks below, so they
    // are skipped.
    if (!c.runs) continue;
    SCOPED_TRACE(c.name);
    // Set up before the opening, so that its message is caught.
    LogCapture log;
    auto store = Store::open(c.file);
    EXPECT_FALSE(store->persistent()) << "the store falls back to memory";
    EXPECT_EQ(store->file(), c.file) << "and remembers the file it is meant for";
    // Falling back to memory is reported once, not once for each step that failed.
    EXPECT_EQ(log.lines(), 1) << "one line in the log: " << log.text();
    EXPECT_NE(log.text().find("trying the file again"), std::string::npos) << log.text();

    store->set_int("score", 3);
    store->set_string("name", "Bo");
    EXPECT_EQ(store->get_int("score", 0), 3) << "reads see writes in memory";
    EXPECT_EQ(store->get_string("name", ""), "Bo") << "reads see writes in memory";
    const Status saved = store->save();
    EXPECT_FALSE(saved.ok()) << "a save that reaches no file says so";
    if (!saved.ok()) {
      // Naming the path lets the player find which file needs attention.
      EXPECT_NE(saved.error().find(c.file.string()), std::string::npos) << saved.error();
    }
    // The failed save must not clear the pending writes, or a later retry would have nothing to
    // write.
    EXPECT_TRUE(store->has_pending()) << "the writes wait for the file";
  }
}

// A directory where the -wal must go stops every writer, root too, while the
// file itself can still be read: the case of a read-only file or folder.
void block_the_wal(const std::filesystem::path& file) {
  std::filesystem::path wal = file;
  wal += "-wal";
  // SQLite needs to create or open a regular file of this name to write in WAL mode, which a
  // folder there prevents.
  std::filesystem::create_directory(wal);
}

void write_progress(const std::filesystem::path& file, bool wal_mode) {
  RawDatabase raw(file);
  // The mode is recorded in the database file, so it still holds for the store that opens the file
  // later.
  if (wal_mode) raw.execute("PRAGMA journal_mode=WAL");
  raw.execute(
      "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
      "INSERT INTO entries VALUES ('PolicyAccept', 1000), ('CashSave', 500), ('name', 'Bo')");
}

TEST(Store, AFileThatCannotBeWrittenIsStillReadAndTriedAgainAtEachSave) {
  TempDir dir;
  const bool permissions_hold = geteuid() != 0;
  const struct {
    // Each case brings its own way to block the file and to free it again. Lambdas that capture
    // nothing convert to these plain function pointers.
    const char* name;
    bool wal_mode;
    void (*lock)(const std::filesystem::path& file);
    bool runs;
    void (*unlock)(const std::filesystem::path& file);
  } cases[] = {
      {"rollback-journal file, -wal blocked", false, block_the_wal, true,
       [](const std::filesystem::path& file) { std::filesystem::remove(file.string() + "-wal"); }},
      // Opening a WAL-mode file at all needs its -wal: only an immutable read gets in.
      {"WAL-mode file, -wal blocked", true, block_the_wal, true,
       [](const std::filesystem::path& file) { std::filesystem::remove(file.string() + "-wal"); }},
      {"read-only file", true,
       [](const std::filesystem::path& file) { std::filesystem::permissions(file, std::filesystem::perms(0400)); },
       permissions_hold,
       [](const std::filesystem::path& file) { std::filesystem::permissions(file, std::filesystem::perms(0600)); }},
      {"read-only folder", true,
       [](const std::filesystem::path& file) {
         std::filesystem::permissions(file.parent_path(), std::filesystem::perms(0500));
       },
       permissions_hold,
       [](const std::filesystem::path& file) {
         std::filesystem::permissions(file.parent_path(), std::filesystem::perms(0700));
       }},
  };
  int n = 0;
  for (const auto& c : cases) {
    if (!c.runs) continue;
    SCOPED_TRACE(c.name);
    // Each case gets its own folder, since one of them locks the folder and would disturb the
    // others.
    const auto folder = dir.path() / std::to_string(++n);
    std::filesystem::create_directory(folder);
    const auto file = folder / "store.sqlite3";
    // The rows must be written before the lock, which would stop this writer too.
    write_progress(file, c.wal_mode);
    c.lock(file);

    auto store = Store::open(file);
    EXPECT_FALSE(store->persistent());
    // persistent() tells only that the store is not on its file; writable() also gives the reason,
    // with the path in it.
    const Status writable = store->writable();
    EXPECT_FALSE(writable.ok()) << "the store says it cannot write";
    EXPECT_NE(writable.error().find(file.string()), std::string::npos) << writable.error();
    // The rows are loaded even though the file cannot be written. Starting empty would look to the
    // player like lost progress.
    EXPECT_EQ(store->get_int("PolicyAccept"), 1000) << "the player's progress is read";
    EXPECT_EQ(store->get_int("CashSave"), 500);
    EXPECT_EQ(store->get_string("name"), "Bo");

    // Changes a value that came from the file, so the old 500 and the new 530 can be told apart.
    store->set_int("CashSave", 530);
    EXPECT_FALSE(store->save().ok()) << "the save reaches no file";
    EXPECT_EQ(store->get_int("CashSave"), 530) << "play goes on in memory";

    c.unlock(file);
    // A second write after the failed save. The retry has to carry both: CashSave from before and
    // OpenCount from now.
    store->set_int("OpenCount", 2);
    ASSERT_TRUE(store->save().ok()) << "a later save tries the file again";
    EXPECT_TRUE(store->writable().ok());
    // Closes the store, so that the next one has to read the file.
    store.reset();
    auto reopened = Store::open(file);
    EXPECT_EQ(reopened->get_int("CashSave"), 530) << "the write of the failed save reached the file";
    EXPECT_EQ(reopened->get_int("OpenCount"), 2);
    // This key was never set through the store, so a retry that replaced the table with the
    // pending writes alone would lose it.
    EXPECT_EQ(reopened->get_int("PolicyAccept"), 1000) << "what the file held is kept";
  }
}

TEST(Store, ASaveAfterTheFileBecameWritableKeepsEverythingWrittenMeanwhile) {
  TempDir dir;
  const auto file = dir.path() / "data" / "store.sqlite3";
  std::filesystem::create_directories(file);  // a folder where the file should be: unusable by anyone
  {
    auto store = Store::open(file);
    // The rest of the test is about leaving the fallback, so it stops here if the store did get a
    // file.
    ASSERT_FALSE(store->persistent());
    store->set_int("CashSave", 130);
    EXPECT_FALSE(store->save().ok());
    // A second failed save with another key shows that pending writes add up and the later ones do
    // not push out the earlier.
    store->set_string("MissionReward0", "{server}/rewards/r1.jpg");
    EXPECT_FALSE(store->save().ok());
    // remove() deletes an empty folder as well as a file, and nothing was put in this one.
    std::filesystem::remove(file);  // the player freed the place
    store->set_int("OpenCount", 4);
    ASSERT_TRUE(store->save().ok()) << "the next save writes the file";
    // The same Store object moves from memory to the file; the game need not open it again.
    EXPECT_TRUE(store->persistent());
    EXPECT_FALSE(store->has_pending());
  }
  auto reopened = Store::open(file);
  EXPECT_EQ(reopened->get_int("CashSave"), 130) << "writes of the failed saves were kept";
  EXPECT_EQ(reopened->get_string("MissionReward0"), "{server}/rewards/r1.jpg");
  EXPECT_EQ(reopened->get_int("OpenCount"), 4);
}

TEST(Store, AFailedSaveKeepsItsWritesForTheNextSave) {
  TempDir dir;
  const auto file = dir.path() / "store.sqlite3";
  auto store = Store::open(file);
  // Saved first, so the later removal has a row in the file to delete.
  store->set_int("removed", 1);
  ASSERT_TRUE(store->save().ok()) << "saving the first state";
  {
    RawDatabase other(file);
    // Takes SQLite's write lock through another connection and holds it until the ROLLBACK below.
    other.execute("BEGIN EXCLUSIVE");
    store->set_int("score", 99);
    store->set_string("name", "Ann");
    store->remove("removed");
    const Status locked = store->save();
    EXPECT_FALSE(locked.ok()) << "a save behind another writer's lock fails";
    // The word comes from SQLite's own message, "database is locked", which the store passes on.
    EXPECT_NE(locked.error().find("locked"), std::string::npos) << "the reason names the lock: " << locked.error();
    EXPECT_TRUE(store->has_pending()) << "the writes stay pending after a failed save";
    EXPECT_EQ(store->get_int("score", 0), 99) << "reads still see the unsaved write";
    // The one row is "removed". Neither the two new keys nor the deletion got through, so the save
    // is all or nothing.
    EXPECT_EQ(other.column("SELECT count(*) FROM entries"), std::vector<std::string>{"1"})
        << "the failed save wrote nothing";
    other.execute("ROLLBACK");
  }
  // Nothing is set again here: the retry works from the writes kept after the failure.
  EXPECT_TRUE(store->save().ok()) << "the save succeeds once the lock is gone";
  EXPECT_FALSE(store->has_pending()) << "the retried save leaves nothing pending";
  store.reset();

  store = Store::open(file);
  EXPECT_EQ(store->get_int("score"), 99) << "the retried int write is kept";
  EXPECT_EQ(store->get_string("name"), "Ann") << "the retried string write is kept";
  EXPECT_FALSE(store->has("removed")) << "the retried removal is kept";
}

TEST(Store, StoredValuesOfAnotherTypeOrBeyond32BitsReadAbsent) {
  TempDir dir;
  const auto file = dir.path() / "store.sqlite3";
  {
    auto store = Store::open(file);
    store->set_int("good", 5);
    ASSERT_TRUE(store->save().ok()) << "creating the store";
  }
  // Written with plain SQL because the store's own calls cannot produce these values. 2147483648
  // is one above the highest 32-bit int and -2147483649 one below the lowest.
  RawDatabase(file).execute(
      "INSERT INTO entries VALUES ('big', 2147483648), ('small', -2147483649), "
      "('real', 1.5), ('blob', x'00ff')");

  LogCapture log;
  auto store = Store::open(file);
  ASSERT_TRUE(store->persistent()) << "odd values do not make the file corrupt";
  for (const char* key : {"big", "small", "real", "blob"}) {
    // Reads absent rather than cut to 32 bits or rounded, which would hand the game a wrong
    // number.
    EXPECT_FALSE(store->has(key)) << key << " reads absent";
    EXPECT_EQ(store->get_int(key, -1), -1) << key << " gives the fallback";
  }
  EXPECT_EQ(store->get_int("good"), 5) << "sound entries beside them still load";
  // The four odd rows share one line, and the count leaves out the sound fifth.
  EXPECT_EQ(log.lines(), 1) << "one line in the log: " << log.text();
  EXPECT_NE(log.text().find("4 entries"), std::string::npos) << "the log counts them: " << log.text();

  store->set_int("big", 1);
  // The key already reads as absent, yet its row exists. The removal must reach the file and not
  // be dropped as having nothing to do.
  store->remove("blob");
  ASSERT_TRUE(store->save().ok()) << "overwriting and removing skipped entries";
  RawDatabase raw(file);
  // Joins type and value into one text, so that 1 stored as an integer shows as integer:1 and as
  // text would show as text:1.
  EXPECT_EQ(raw.column("SELECT typeof(value) || ':' || value FROM entries WHERE key = 'big'"),
            std::vector<std::string>{"integer:1"})
      << "a write replaces a skipped value";
  EXPECT_EQ(raw.column("SELECT count(*) FROM entries WHERE key = 'blob'"), std::vector<std::string>{"0"})
      << "a removal deletes a skipped value";
}

TEST(Store, DecimalTextReadsAsItsIntegerAndIsKeptAsOne) {
  struct Case {
    const char* stored;  // a TEXT value, as another tool might write it
    // No value means that the text is left as it is and an int read finds nothing.
    std::optional<int32_t> read;
    const char* in_file_after_save;
  };
  const Case cases[] = {
      {"500", 500, "integer:500"},
      {"-12", -12, "integer:-12"},
      {"2147483647", 2147483647, "integer:2147483647"},
      {"2147483648", std::nullopt, "text:2147483648"},  // beyond 32 bits: not a counter of ours
      {"12a", std::nullopt, "text:12a"},
      {" 7", std::nullopt, "text: 7"},
      {"", std::nullopt, "text:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.stored + "'");
    TempDir dir;
    const auto file = dir.path() / "store.sqlite3";
    // Opening a path with no file creates the store and its table; reset() closes it before the
    // row is added by hand.
    Store::open(file).reset();
    {
      RawDatabase raw(file);
      // The value column has no declared type, so SQLite keeps the quoted digits as text instead
      // of turning them into a number.
      raw.execute(std::string("INSERT INTO entries VALUES ('CashSave', '") + c.stored + "')");
    }
    {
      LogCapture log;
      auto store = Store::open(file);
      EXPECT_EQ(store->get_int("CashSave"), c.read);
      // The first read may have changed the entry in memory. The second must give the same result,
      // with the fallback of 100 where the text is no valid int.
      EXPECT_EQ(store->get_int("CashSave", 100), c.read.value_or(100)) << "read again, the same";
      if (c.read) {
        // Two reads came before this, so a message for each read would give two lines.
        EXPECT_EQ(log.lines(), 1) << "the repair is logged once: " << log.text();
      }
      // No set call was made. For text such as "500" this save has to write the converted value,
      // and for "12a" it has to leave the row alone.
      ASSERT_TRUE(store->save().ok());
    }
    // Checks the type in the file as well, since 500 as text and as an integer would look alike by
    // value.
    EXPECT_EQ(RawDatabase(file).column("SELECT typeof(value) || ':' || value FROM entries WHERE key = 'CashSave'"),
              std::vector<std::string>{c.in_file_after_save});
  }
}

}  // namespace
}  // namespace velora::platform

namespace velora::platform {
namespace {

// Covers start_afresh() on a store with a file, where the old progress must survive under another
// name, and on one in memory, where there is nothing to keep.
TEST(Store, StartingAfreshKeepsTheOldProgressAsADatedBackup) {
  TempDir dir;
  const auto file = dir.path() / "store.sqlite3";
  auto store = Store::open(file);
  store->set_int("CashSave", 900);
  ASSERT_TRUE(store->save().ok());
  store->set_int("KeyLivesLeft", 2);  // pending: belongs in the backup too
  // Returns the path of the backup, or an error. The same Store object stays in use afterwards,
  // now empty.
  auto backup = store->start_afresh();
  ASSERT_TRUE(backup) << backup.error();
  // The date after the prefix depends on the clock, so it is not compared.
  EXPECT_TRUE(backup->filename().string().starts_with("store.sqlite3.backup-")) << *backup;
  EXPECT_FALSE(store->has("CashSave")) << "the live store is empty";
  store->set_int("OpenCount", 1);
  ASSERT_TRUE(store->save().ok()) << "and keeps working at the same path";

  // The backup is an ordinary store file and opens like any other.
  auto old = Store::open(*backup);
  EXPECT_EQ(old->get_int("CashSave"), 900) << "the backup holds the old progress";
  EXPECT_EQ(old->get_int("KeyLivesLeft"), 2) << "with the writes that were pending";
  // OpenCount was written after the fresh start, so finding it here would mean that the live store
  // still writes to the backup.
  EXPECT_FALSE(old->has("OpenCount"));
  auto reopened = Store::open(file);
  EXPECT_EQ(reopened->get_int("OpenCount"), 1);
  // The old progress must be gone from the file too, not only from the live store's memory.
  EXPECT_FALSE(reopened->has("CashSave"));

  auto memory = Store::in_memory();
  memory->set_int("CashSave", 5);
  auto none = memory->start_afresh();
  ASSERT_TRUE(none);
  // An empty path is a success without a backup, which callers must tell apart from an error.
  EXPECT_TRUE(none->empty()) << "an in-memory store has no file to keep";
  EXPECT_FALSE(memory->has("CashSave"));
}

}  // namespace
}  // namespace velora::platform
