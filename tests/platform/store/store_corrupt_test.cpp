/*
 * Opens stores on files that are damaged or hold something else, and checks that the player loses
 * no more than the damage took. Each case pairs a function that writes a bad file with bounds on
 * how many entries must survive. Store::open then has to move the file and its companions aside,
 * start a new store at the same path, fill it with the rows that still read, and report this
 * through recovery() and the log. A second opening shows that the result is on disk and sound. A
 * separate test covers the names given to files set aside.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "platform/store/corrupt_file.hpp"
#include "platform/store/store.hpp"
#include "store_test_support.hpp"

namespace velora::platform {
namespace {

using store_test::files_starting_with;
using store_test::LogCapture;
using store_test::RawDatabase;
using store_test::read_bytes;
using store_test::TempDir;
using store_test::write_bytes;

std::filesystem::path with_suffix(std::filesystem::path file, const char* suffix) {
  // += appends to the name itself, where /= would add a folder level: store.sqlite3 becomes
  // store.sqlite3-wal.
  file += suffix;
  return file;
}

std::string random_bytes(size_t size, uint32_t seed) {
  // The C++ standard fixes the output of mt19937 for a given seed, so a failing case fails again
  // with the same bytes.
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator() & 0xff);
  return bytes;
}

// Every bad file below holds a key "k0"; the ones whose rows can still be
// read give it, and its neighbours, to the new store.

void write_random_bytes_with_companions(const std::filesystem::path& file) {
  // Each file has its own seed, so a companion moved under the wrong name would show as different
  // bytes.
  write_bytes(file, random_bytes(8192, 1));
  write_bytes(with_suffix(file, "-wal"), random_bytes(4152, 2));
  write_bytes(with_suffix(file, "-shm"), random_bytes(32768, 3));
}

void write_text_file(const std::filesystem::path& file) { write_bytes(file, "k0=12\nname=Ann\n"); }

// Several pages of entries, so that a cut loses some of them.
void write_real_store(const std::filesystem::path& file) {
  RawDatabase raw(file);
  raw.execute("CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
  // Gives the keys k0 to k299, each with a value of 200 x's, which the test compares later. The
  // values alone take 60000 bytes, more than fourteen pages of 4096.
  raw.execute(
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299) "
      "INSERT INTO entries SELECT 'k' || i, printf('%.200c', 'x') FROM n");
}

void cut_to(const std::filesystem::path& file, uintmax_t size) { std::filesystem::resize_file(file, size); }

void write_cut_store(const std::filesystem::path& file) {
  write_real_store(file);
  // Half of a whole number of 4096-byte pages is a multiple of 2048, so the extra 100 bytes put
  // the cut inside a page and not on its edge.
  cut_to(file, std::filesystem::file_size(file) / 2 + 100);
}

void write_store_cut_in_its_header(const std::filesystem::path& file) {
  write_real_store(file);
  // An SQLite header is 100 bytes long, so not even that is complete.
  cut_to(file, 60);
}

// The table reads fine, but the key index, which every later save needs, is garbage.
void write_store_with_damaged_index(const std::filesystem::path& file) {
  write_real_store(file);
  // SQLite makes this index by itself for the text primary key, and sqlite_schema tells which page
  // its root is on.
  const std::string root_page =
      RawDatabase(file).column("SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_entries_1'").at(0);
  size_t page_number = 0;
  std::from_chars(root_page.data(), root_page.data() + root_page.size(), page_number);
  // A failed conversion leaves 0, and page 1 holds the schema. Either would make the replacement
  // below hit the wrong bytes.
  ASSERT_GT(page_number, 1u) << "the index has a page of its own";
  const size_t page_size = 4096;  // SQLite's default, which write_real_store keeps
  std::string bytes = read_bytes(file);
  // Pages are counted from 1, so page 5 begins at byte 4 * 4096 = 16384. As many bytes go in as
  // come out, so the pages after it stay in place.
  bytes.replace((page_number - 1) * page_size, page_size, random_bytes(page_size, 4));
  write_bytes(file, bytes);
}

// Left in WAL mode with the table only in the -wal, as a crashed writer leaves it.
void write_other_shape_in_wal(const std::filesystem::path& file) {
  RawDatabase raw(file);
  raw.execute("PRAGMA journal_mode=WAL");
  // The last connection to close normally folds the -wal into the database and deletes it. This
  // setting stops that, so the table stays in the -wal after the connection is gone. The typed
  // null fills a variadic argument, which must be a pointer.
  sqlite3_db_config(raw.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
  raw.execute(
      "CREATE TABLE entries(id INTEGER PRIMARY KEY, key TEXT, score INTEGER);"
      "INSERT INTO entries(key, score) VALUES ('k0', 5)");
}

// A page of rows in the middle of the table zeroed, as a failing disk leaves it.
void write_store_with_a_zeroed_page(const std::filesystem::path& file) {
  write_real_store(file);
  std::string bytes = read_bytes(file);
  const size_t page_size = 4096;
  ASSERT_GT(bytes.size(), 10 * page_size) << "enough pages to lose one";
  // Starts at byte 20480, the sixth page. The length is unchanged, so no other page moves.
  bytes.replace(5 * page_size, page_size, std::string(page_size, '\0'));
  write_bytes(file, bytes);
}

void write_store_cut_to_6000_bytes(const std::filesystem::path& file) {
  write_real_store(file);
  // Leaves the first 4096-byte page whole and 1904 bytes of the second.
  cut_to(file, 6000);
}

void write_store_cut_to_100_bytes(const std::filesystem::path& file) {
  write_real_store(file);
  // Exactly the header is left, with nothing of the schema that follows it on the first page.
  cut_to(file, 100);
}

// The header says a later SQLite wrote it (write version 5): this one only reads it.
void write_store_of_a_later_format(const std::filesystem::path& file) {
  write_real_store(file);
  std::string bytes = read_bytes(file);
  // Byte 18 is the header's write version. The read version, in the byte after it, is left alone,
  // which is why the rows can still be read.
  bytes[18] = 5;
  write_bytes(file, bytes);
}

// A value column alone, without its key, cannot be read as entries.
void write_table_without_key(const std::filesystem::path& file) {
  RawDatabase raw(file);
  // The table has the right name but calls its first column `name`.
  raw.execute(
      "CREATE TABLE entries(name TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
      "INSERT INTO entries VALUES ('k0', 12)");
}

TEST(Store, ACorruptFileIsMovedAsideAndAFreshStoreStarts) {
  // Entries the new store takes over: at least…, at most… of the 300.
  const struct {
    const char* name;
    void (*write_bad_store)(const std::filesystem::path&);
    // Equal bounds demand an exact count. The zeroed page allows 250 to 299: at least one row must
    // be gone, and at most 50 may be.
    size_t kept_at_least, kept_at_most;
  } cases[] = {
      {"random bytes with -wal and -shm", write_random_bytes_with_companions, 0, 0},
      {"text file", write_text_file, 0, 0},
      {"database cut in half", write_cut_store, 100, 200},
      {"database cut to 6000 bytes", write_store_cut_to_6000_bytes, 0, 0},  // the table begins past the cut
      {"database cut to 100 bytes", write_store_cut_to_100_bytes, 0, 0},
      {"database cut inside its header", write_store_cut_in_its_header, 0, 0},
      {"a zeroed page of rows", write_store_with_a_zeroed_page, 250, 299},
      {"damaged key index", write_store_with_damaged_index, 300, 300},
      {"a later SQLite's format", write_store_of_a_later_format, 300, 300},
      {"entries of another shape, in the WAL", write_other_shape_in_wal, 0, 0},
      {"entries without a key column", write_table_without_key, 0, 0},
  };
  const char* const suffixes[] = {"", "-wal", "-shm"};

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir.path() / "store.sqlite3";
    c.write_bad_store(file);
    // Taken before the store is opened, since opening moves these files.
    std::map<std::string, std::string> original;  // by suffix, for the files present
    for (const char* suffix : suffixes) {
      const auto path = with_suffix(file, suffix);
      if (std::filesystem::exists(path)) original[suffix] = read_bytes(path);
    }
    ASSERT_TRUE(original.contains("")) << "the case wrote its file";

    {
      LogCapture log;
      auto store = Store::open(file);
      ASSERT_TRUE(store->persistent()) << "a fresh store starts in the file's place";
      EXPECT_EQ(store->file(), file) << "the fresh store keeps the original path";
      ASSERT_TRUE(store->recovery()) << "the store tells what it did, for the player's alert";
      const size_t kept = store->recovery()->kept_entries;
      EXPECT_GE(kept, c.kept_at_least) << "every row that still reads is kept";
      EXPECT_LE(kept, c.kept_at_most);
      // Every case that can yield rows still holds k0, so its presence must agree with the count
      // being above zero.
      EXPECT_EQ(store->has("k0"), kept > 0) << "the first row is among those kept";
      size_t whole = 0;
      for (int i = 0; i < 300; ++i) {
        const auto value = store->get_string("k" + std::to_string(i));
        // A lost row is allowed here, but one that is present must be whole; a shortened value is
        // not accepted as recovered.
        if (!value) continue;
        EXPECT_EQ(*value, std::string(200, 'x')) << "k" << i << " keeps its value";
        ++whole;
      }
      EXPECT_EQ(whole, kept) << "what is counted as kept is there";

      const auto moved = files_starting_with(dir.path(), "store.sqlite3.corrupt-");
      // Also guards front() below against an empty list.
      ASSERT_EQ(moved.size(), original.size()) << "the file and each companion are moved";
      const std::filesystem::path& aside = moved.front();  // the bare name sorts first
      EXPECT_EQ(store->recovery()->aside, aside) << "the alert names the file aside";
      EXPECT_EQ(read_bytes(aside), original[""]) << "the bad file keeps its bytes";
      if (original.contains("-wal")) {
        EXPECT_EQ(read_bytes(with_suffix(aside, "-wal")), original["-wal"]) << "the -wal keeps its bytes";
      }
      if (original.contains("-shm")) {
        // Its bytes are not compared: the -shm is SQLite's working index of the -wal, and SQLite
        // may rewrite it while the file is open.
        EXPECT_TRUE(std::filesystem::exists(with_suffix(aside, "-shm"))) << "the -shm is moved";
      }
      EXPECT_NE(log.text().find(aside.filename().string()), std::string::npos)
          << "the log says where the file went: " << log.text();

      // A key that no bad file holds, so finding it after the reopening proves that the new store
      // was written.
      store->set_int("fresh", 1);
      ASSERT_TRUE(store->save().ok()) << "the fresh store saves";
    }
    // The first store was closed at the end of the block above, so these reads come from the file.
    auto store = Store::open(file);
    EXPECT_EQ(store->get_int("fresh"), 1) << "the fresh store is kept";
    EXPECT_FALSE(store->recovery()) << "a sound store recovers nothing";
    EXPECT_EQ(store->has("k0"), c.kept_at_least > 0) << "what was kept is in the file, not only in memory";
    // Another round of moving aside would raise the number of files found.
    EXPECT_EQ(files_starting_with(dir.path(), "store.sqlite3.corrupt-").size(), original.size())
        << "the fresh store is sound: nothing more is moved aside";
  }
}

TEST(Store, ACorruptFileNameCarriesTheUtcTimeAndAvoidsTakenNames) {
  using namespace std::chrono;
  TempDir dir;
  const auto file = dir.path() / "store.sqlite3";
  // A fixed time makes the expected name exact. 06:05:12 must appear as 060512, with its zeros
  // kept.
  const auto when = sys_days{year{2026} / 12 / 23} + hours{6} + minutes{5} + seconds{12};
  const std::string first = (dir.path() / "store.sqlite3.corrupt-20261223T060512").string();

  EXPECT_EQ(corrupt_file_name(file, when).string(), first) << "UTC time, to the second";
  write_bytes(first, "taken");
  EXPECT_EQ(corrupt_file_name(file, when).string(), first + "-2") << "a taken name gets -2";
  // The name -2 is itself still free, but its -wal is not. Taking it would mix the new file with a
  // companion that belongs to another one.
  write_bytes(first + "-2-wal", "taken");
  EXPECT_EQ(corrupt_file_name(file, when).string(), first + "-3") << "a taken companion name counts as taken";
}

}  // namespace
}  // namespace velora::platform
