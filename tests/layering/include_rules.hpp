// The module table and the check of every quoted #include against it.
//
// A module is a folder of src/ (or a tool under tools/); each may include
// its own files and those of the modules its row names, nothing else. The
// build links the same arrows, but the linker cannot see a header-only
// include the wrong way, nor one game reaching into another: this can.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velora::layering {

// The module a repository path belongs to: "src/hub/x.cpp" is "hub",
// "src/games/quiz/duel/a.cpp" is "games/quiz/duel", "src/games/beat/b.hpp" is
// "games/beat", "tools/contentgen/…" is "tools/contentgen". Empty when the
// path is in no module (say, a file directly in src/games/quiz/).
std::string module_of(std::string_view repo_path);

// Why the file `from` may not include the file `target` (both repository
// paths), or nullopt when the table allows it.
std::optional<std::string> forbidden(std::string_view from, std::string_view target);

struct Violation {
  std::string file;  // repository path of the including file
  int line = 0;
  std::string include;  // as written between the quotes
  std::string reason;
};

struct TreeReport {
  std::vector<Violation> violations;
  int includes_checked = 0;
};

// Reads every quoted #include of the code files under root/src and
// root/tools. An include resolves like the compiler's quoted form: beside
// the including file, then the tool's own root, then src/; one that resolves
// to no file of ours (an external header) is no arrow and is skipped.
TreeReport check_tree(const std::filesystem::path& root);

}  // namespace velora::layering
