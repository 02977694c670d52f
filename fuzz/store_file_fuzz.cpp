// The store opening a damaged file: whatever the bytes on disk, the store
// that opens is written to and read back, and a file it leaves aside is
// never needed again. The input edits one of two sound stores (the usual
// shape, or a table of another shape that opening migrates), one edit a
// line, so the fuzzer reaches past SQLite's header checks:
//   OFFSET BYTE   sets the byte at OFFSET
//   cut LENGTH    cuts the file to LENGTH bytes
//   zero PAGE     zeroes the 4096-byte page PAGE
// The first line picks the store: "usual" or "shaped".
#include <sqlite3.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "fuzz_target.hpp"
#include "platform/store/store.hpp"

namespace {
namespace fs = std::filesystem;

const fs::path& folder() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("velora-store-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A store file made by SQLite itself, rows enough for several pages.
std::string sound_store(const char* create) {
  const fs::path file = folder() / "base.sqlite3";
  fs::remove(file);
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, create, nullptr, nullptr, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (int i = 0; i < 300; ++i) {
    const std::string row = "INSERT INTO entries(key, value) VALUES('GameScore" + std::to_string(i) + "', " +
                            (i % 3 ? std::to_string(i * 37) : "'text of row " + std::to_string(i) + "'") + ")";
    sqlite3_exec(db, row.c_str(), nullptr, nullptr, nullptr);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  std::string bytes = read_file(file);
  fs::remove(file);
  return bytes;
}

std::string edited(std::string_view input) {
  static const std::string usual = sound_store("CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
  static const std::string shaped = sound_store("CREATE TABLE entries(key TEXT, value INTEGER, note TEXT)");
  std::istringstream lines{std::string(input)};
  std::string line;
  std::getline(lines, line);
  std::string bytes = line == "shaped" ? shaped : usual;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string first;
    uint64_t n = 0;
    words >> first >> n;
    if (first == "cut") {
      bytes.resize(std::min<uint64_t>(n, bytes.size()));
    } else if (first == "zero") {
      const uint64_t at = n * 4096;
      if (at < bytes.size()) std::fill_n(bytes.begin() + at, std::min<uint64_t>(4096, bytes.size() - at), '\0');
    } else {
      uint64_t offset = 0;
      const auto [end, ec] = std::from_chars(first.data(), first.data() + first.size(), offset);
      if (ec == std::errc{} && offset < bytes.size()) bytes[offset] = static_cast<char>(n);
    }
  }
  return bytes;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path dir = folder() / "run";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "store.sqlite3";
  {
    const std::string bytes = edited(as_text(data, size));
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  {
    auto store = velora::platform::Store::open(file);
    if (!store->persistent()) __builtin_trap();
    store->set_int("FuzzMark", 7);
    if (!store->save()) __builtin_trap();
  }
  auto again = velora::platform::Store::open(file);
  if (again->get_int("FuzzMark", 0) != 7) __builtin_trap();
  return 0;
}
