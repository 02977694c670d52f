// Entries tables that other tools or earlier versions left in another shape:
// when they have `key` and `value` columns, the player's rows are read and the
// table migrated to the usual shape; none is moved aside as corrupt.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/store.hpp"
#include "store_test_support.hpp"

namespace velora::platform {
namespace {

using store_test::files_starting_with;
using store_test::RawDatabase;
using store_test::TempDir;

TEST(Store, AnEntriesTableOfAnotherShapeIsReadAndMigratedKeepingEveryRow) {
  const struct {
    const char* name;
    const char* create;    // the table, then its rows
    bool keeps_old_table;  // as entries_old_shape, for rows that did not fit
  } cases[] = {
      {"value without NOT NULL", "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value)", false},
      // A typed column turned the text "12" into 12 long ago; the rows are still the player's.
      {"typed value column", "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)", false},
      {"columns of another case and order", "CREATE TABLE entries(VALUE, KEY TEXT PRIMARY KEY)", false},
      {"an extra column", "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL, changed INTEGER)",
       false},
      {"no primary key, a repeated key and a missing value",
       "CREATE TABLE entries(key TEXT, value);"
       "INSERT INTO entries(key, value) VALUES ('CashSave', 7), ('lost', NULL)",  // the later CashSave wins
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir.path() / "store.sqlite3";
    {
      RawDatabase raw(file);
      raw.execute(c.create);
      raw.execute("INSERT INTO entries(key, value) VALUES ('PolicyAccept', 1000), ('CashSave', 500), ('name', 'Bo')");
    }
    {
      auto store = Store::open(file);
      ASSERT_TRUE(store->persistent()) << "the file is used, not replaced";
      EXPECT_TRUE(files_starting_with(dir.path(), "store.sqlite3.corrupt-").empty()) << "nothing is moved aside";
      EXPECT_EQ(store->get_int("PolicyAccept"), 1000) << "the player's rows are read";
      EXPECT_EQ(store->get_int("CashSave"), 500);
      EXPECT_EQ(store->get_string("name"), "Bo");
      store->set_int("OpenCount", 3);
      ASSERT_TRUE(store->save().ok()) << "the migrated table takes writes";
    }
    RawDatabase raw(file);
    EXPECT_EQ(raw.column("SELECT sql FROM sqlite_schema WHERE name = 'entries'"),
              std::vector<std::string>{"CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)"})
        << "migrated to the usual shape";
    EXPECT_EQ(raw.column("SELECT count(*) FROM entries"), std::vector<std::string>{"4"});
    EXPECT_EQ(raw.column("SELECT count(*) FROM sqlite_schema WHERE name = 'entries_old_shape'"),
              std::vector<std::string>{c.keeps_old_table ? "1" : "0"})
        << "the old table stays only for rows that did not fit";
    if (c.keeps_old_table) {
      EXPECT_EQ(raw.column("SELECT count(*) FROM entries_old_shape"), std::vector<std::string>{"5"})
          << "it keeps every row it had";
    }
    EXPECT_EQ(Store::open(file)->get_int("OpenCount"), 3) << "a second opening reads the usual shape";
  }
}

}  // namespace
}  // namespace velora::platform
