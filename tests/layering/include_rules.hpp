// The module table (src/modules.txt) and the checks of the source tree
// against it.
//
// A module is a set of folders of src/ (or a tool under tools/); each may
// include its own files and those of the modules its row names, nothing
// else. The build links the same arrows from the same table, but the linker
// cannot see a header-only include the wrong way, nor one game reaching into
// another, nor two folders of one library that include each other, nor SDL
// reached from outside the backend: this can.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velora::layering {

struct ModuleRow {
  std::string name;
  std::vector<std::string> folders;   // under src/; "games/quiz/*" makes each folder its own module
  std::vector<std::string> includes;  // as written: module names, group names, "*"
  bool sdl = false;                   // may include SDL's headers
  bool apart = false;                 // each folder is a module of its own (the games)
};

struct ModuleTable {
  std::vector<ModuleRow> rows;
  std::map<std::string, std::vector<std::string>> groups;

  // The table in `text` (the format of src/modules.txt), or why it cannot be read.
  static std::optional<ModuleTable> parse(std::string_view text, std::string* error = nullptr);
  static std::optional<ModuleTable> read(const std::filesystem::path& file, std::string* error = nullptr);

  const ModuleRow* row(std::string_view name) const;
  // The module names `row` may include, with groups and "*" expanded.
  std::vector<std::string> includes_of(const ModuleRow& row) const;
};

// Where a repository path lies: the module (a game folder is a module of its
// own, "games/quiz/duel"), the row that rules it ("game"), and the folder of
// the row it lies in ("platform/engine"), which the circle check walks.
struct Place {
  std::string module;
  std::string row;
  std::string folder;
};
// "src/platform/engine/engine.hpp" is engine in platform/engine,
// "src/games/quiz/duel/a.cpp" is games/quiz/duel, "tools/contentgen/…" is
// tools/contentgen. nullopt when the path is in no module (a file directly
// in src/games/quiz/, or outside src/ and tools/).
std::optional<Place> place_of(const ModuleTable& table, std::string_view repo_path);

// Why the file `from` may not include the file `target` (both repository
// paths), or nullopt when the table allows it.
std::optional<std::string> forbidden(const ModuleTable& table, std::string_view from, std::string_view target);

// Why `file` (a repository path) may not include SDL's headers, or nullopt.
std::optional<std::string> forbidden_sdl(const ModuleTable& table, std::string_view file);

// The circles of the table's own arrows: each is the modules of one circle.
std::vector<std::vector<std::string>> table_circles(const ModuleTable& table);

struct Violation {
  std::string file;  // repository path of the including file
  int line = 0;
  std::string include;  // as written between the quotes or brackets
  std::string reason;
};

// One arrow of the include graph between two folders (or two modules) and
// the first include that draws it.
struct Arrow {
  std::string from;
  std::string to;
  std::string example;  // "src/…:line"
};

struct TreeReport {
  std::vector<Violation> violations;
  std::vector<Arrow> folder_arrows;  // between folders of the table, sorted
  std::vector<Arrow> module_arrows;  // between modules, sorted
  // Folders that include each other around a circle, each circle once.
  std::vector<std::vector<std::string>> folder_circles;
  int includes_checked = 0;
};

// Reads the table at root/src/modules.txt and every #include of the code
// files under root/src and root/tools. A quoted include resolves like the
// compiler's quoted form: beside the including file, then the tool's own
// root, then src/; one that resolves to no file of ours (an external header)
// is no arrow and is skipped. An <SDL…> include is checked under src/ only:
// the tools are programs of their own.
TreeReport check_tree(const std::filesystem::path& root);

}  // namespace velora::layering
