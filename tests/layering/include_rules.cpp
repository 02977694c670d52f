/*
 * Decides which source file may include which, from a table of modules, and applies that to a
 * whole source tree. The table text is parsed into rows and groups; a path is then placed in a
 * module by its folder, and a pair of places is judged by the includes of the row that rules the
 * including file. The tree check reads the table first, then resolves the quoted includes of the
 * code files to real files, collecting violations and the arrows between folders and modules.
 * Circles, in the table or among the folders, are found by one shared graph search.
 */
#include "include_rules.hpp"

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

namespace velora::layering {
namespace fs = std::filesystem;

namespace {

// The only files of src/ the content generator may read: the data tables, and
// the header-only Result it reports failures with (no game logic in either).
const std::vector<std::string> kToolTables = {"src/core/velora_tables.hpp", "src/core/leaderboard_ceilings.hpp",
                                              "src/games/puzzle/puzzle_levels.hpp", "src/platform/util/result.hpp"};

// Empty parts are kept: "a|" gives "a" and "". The loop runs while start is at most the size for
// the sake of that last empty part, and an empty text still gives one part, so callers may read
// element 0 unchecked.
std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t at = text.find(separator, start);
    const size_t end = at == std::string_view::npos ? text.size() : at;
    parts.emplace_back(text.substr(start, end - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return parts;
}

// Splits at runs of white space, so padding in a cell does not matter and a blank cell gives an
// empty list.
std::vector<std::string> words(std::string_view cell) {
  std::vector<std::string> out;
  std::istringstream in{std::string(cell)};
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

bool contains(const std::vector<std::string>& list, std::string_view item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The folder one above `folder` ("games/quiz" for "games/quiz/duel").
std::string parent_of(std::string_view folder) {
  // A name without a slash has the empty string as its parent.
  const size_t slash = folder.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(folder.substr(0, slash));
}

// The circles of a directed graph, each as its sorted nodes (Tarjan's strongly connected parts).
std::vector<std::vector<std::string>> circles_of(const std::map<std::string, std::set<std::string>>& graph) {
  // index is the order in which nodes were first visited; low is the smallest index found
  // reachable from a node among those still on the stack. A node whose low equals its index is the
  // first visited of its part.
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> on_stack;
  std::vector<std::vector<std::string>> circles;
  int next = 0;
  // For a -> c -> b -> a the visits number a 0, c 1 and b 2. The arrow from b back to a lowers b
  // to 0, and c takes that over on return, so a is the one that keeps low equal to index and pops
  // all three. The lambda is held in a std::function so that it can call itself.
  std::function<void(const std::string&)> visit = [&](const std::string& node) {
    index[node] = low[node] = next++;
    stack.push_back(node);
    on_stack.insert(node);
    // A node that occurs just as a target has no entry in the graph and counts as one without
    // arrows.
    if (auto it = graph.find(node); it != graph.end()) {
      for (const std::string& to : it->second) {
        if (!index.contains(to)) {
          visit(to);
          low[node] = std::min(low[node], low[to]);
        } else if (on_stack.contains(to)) {
          // A visited node that has left the stack belongs to a finished part and must not lower
          // this one, or separate parts would be merged.
          low[node] = std::min(low[node], index[to]);
        }
      }
    }
    // Not the first node of its part: it stays on the stack until that first node pops it.
    if (low[node] != index[node]) return;
    std::vector<std::string> part;
    std::string member;
    do {
      // The name is copied before the pop destroys it. node itself refers to a key or target in
      // the graph, not to the stack, so it stays valid through the loop.
      member = stack.back();
      stack.pop_back();
      on_stack.erase(member);
      part.push_back(member);
    } while (member != node);
    // A part of one node is no circle, and an arrow from a node to itself does not make it one.
    if (part.size() > 1) {
      std::sort(part.begin(), part.end());
      circles.push_back(part);
    }
  };
  for (const auto& [node, _] : graph) {
    if (!index.contains(node)) visit(node);
  }
  std::sort(circles.begin(), circles.end());
  return circles;
}

}  // namespace

// Works in two passes: the lines are read in order, then the names in the includes are checked
// against the complete table. The first error ends the parse, and its text goes to error when the
// caller gave one.
std::optional<ModuleTable> ModuleTable::parse(std::string_view text, std::string* error) {
  ModuleTable table;
  auto fail = [&](int line, const std::string& why) -> std::optional<ModuleTable> {
    if (error) *error = "line " + std::to_string(line) + ": " + why;
    return std::nullopt;
  };
  const std::vector<std::string> lines = split(text, '\n');
  for (size_t n = 0; n < lines.size(); ++n) {
    const int line = static_cast<int>(n) + 1;
    // Without a '#', find gives npos and substr keeps the whole line. A line that is all comment
    // ends up with no words and is skipped.
    const std::string content = lines[n].substr(0, lines[n].find('#'));
    const std::vector<std::string> cells = split(content, '|');
    const std::vector<std::string> head = words(cells[0]);
    if (head.empty()) continue;
    if (head[0] == "group") {
      if (head.size() != 2 || cells.size() != 2) return fail(line, "group NAME | MODULES");
      table.groups[head[1]] = words(cells[1]);
    } else if (head[0] == "library") {
      // The third cell may be empty but its bar must be there: "library a | x |" splits into three
      // cells, "library a | x" into two and is refused.
      if (head.size() != 2 || cells.size() < 3 || cells.size() > 4) {
        return fail(line, "library NAME | FOLDERS | MAY INCLUDE | FLAGS");
      }
      ModuleRow row{head[1], words(cells[1]), words(cells[2])};
      if (row.folders.empty()) return fail(line, row.name + " has no folder");
      if (cells.size() == 4) {
        for (const std::string& flag : words(cells[3])) {
          if (flag == "sdl") {
            row.sdl = true;
          } else if (flag == "apart") {
            row.apart = true;
          } else {
            return fail(line, "unknown flag " + flag);
          }
        }
      }
      // Looked up before the row is added, so names stay unique and row() has one answer per name.
      if (table.row(row.name)) return fail(line, row.name + " is listed twice");
      table.rows.push_back(std::move(row));
    } else {
      return fail(line, "a row starts with library or group, not " + head[0]);
    }
  }
  // Checked after all lines are read, so a row may name a module or group that is listed further
  // down.
  for (const ModuleRow& row : table.rows) {
    for (const std::string& name : row.includes) {
      if (name != "*" && !table.row(name) && !table.groups.contains(name)) {
        if (error) *error = row.name + " names " + name + ", which is no module or group";
        return std::nullopt;
      }
    }
  }
  return table;
}

std::optional<ModuleTable> ModuleTable::read(const fs::path& file, std::string* error) {
  std::ifstream in(file);
  if (!in) {
    if (error) *error = "cannot read " + file.string();
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return parse(text.str(), error);
}

// The pointer leads into rows, so it lasts as long as the table does and no row is added. An
// unknown name gives nullptr.
const ModuleRow* ModuleTable::row(std::string_view name) const {
  for (const ModuleRow& row : rows) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

// Keeps the order of first mention and drops duplicates and the row's own name. Group members are
// added as they stand, without being expanded again.
std::vector<std::string> ModuleTable::includes_of(const ModuleRow& of) const {
  std::vector<std::string> out;
  auto add = [&](const std::string& name) {
    if (name != of.name && !contains(out, name)) out.push_back(name);
  };
  for (const std::string& name : of.includes) {
    if (name == "*") {
      for (const ModuleRow& row : rows) add(row.name);
    } else if (auto group = groups.find(name); group != groups.end()) {
      for (const std::string& member : group->second) add(member);
    } else {
      add(name);
    }
  }
  return out;
}

// Tries the folders of all rows and keeps the longest match, so a deeper folder takes its files
// away from the row that owns the one above it.
std::optional<Place> place_of(const ModuleTable& table, std::string_view repo_path) {
  const std::vector<std::string> parts = split(repo_path, '/');
  if (parts.size() >= 3 && parts[0] == "tools") {
    const std::string tool = "tools/" + parts[1];
    return Place{tool, tool, tool};
  }
  // A file directly in src/ has two parts and so belongs to no module.
  if (parts.size() < 3 || parts[0] != "src") return std::nullopt;
  const std::string_view rel = repo_path.substr(4);
  std::optional<Place> best;
  size_t best_length = 0;
  bool best_explicit = false;
  for (const ModuleRow& row : table.rows) {
    for (const std::string& folder : row.folders) {
      std::string matched;
      const bool wildcard = folder.ends_with("/*");
      if (wildcard) {
        const std::string prefix = folder.substr(0, folder.size() - 1);
        if (!rel.starts_with(prefix)) continue;
        const size_t slash = rel.find('/', prefix.size());
        if (slash == std::string_view::npos) continue;  // a file beside the games, in no game
        matched = std::string(rel.substr(0, slash));
      } else {
        // The added slash keeps "platform/ui" from matching files in platform/util.
        if (!rel.starts_with(folder + "/")) continue;
        matched = folder;
      }
      // At equal length a folder written out beats one matched by a wildcard, whichever row comes
      // first in the table.
      const bool better = matched.size() > best_length ||
                          (matched.size() == best_length && !wildcard && !best_explicit);
      if (!better) continue;
      best = Place{row.apart ? matched : row.name, row.name, matched};
      best_length = matched.size();
      best_explicit = !wildcard;
    }
  }
  return best;
}

std::optional<std::string> forbidden(const ModuleTable& table, std::string_view from, std::string_view target) {
  const auto from_place = place_of(table, from);
  const auto target_place = place_of(table, target);
  if (!from_place) return std::string(from) + " is in no module of the table";
  // Must come before the table is asked, because includes_of leaves out a row's own name and would
  // refuse a module its own files.
  if (target_place && from_place->module == target_place->module) return std::nullopt;
  if (from_place->module.starts_with("tools/")) {
    // Compared as a whole path, so a header lying beside one of these is still refused.
    if (contains(kToolTables, target)) return std::nullopt;
    return from_place->module + " may read only the data tables and Result, not " + std::string(target);
  }
  if (!target_place) return std::string(target) + " is in no module of the table";
  const ModuleRow* row = table.row(from_place->row);
  if (!row) return from_place->module + " is not in the module table";
  const std::string refused = from_place->module + " may not include " + target_place->module;
  // Two games ruled by the same row are refused here, since that row's own name is not among its
  // includes.
  if (!contains(table.includes_of(*row), target_place->row)) return refused;
  // A game reaches the common folder of its own kind only, never another game.
  const ModuleRow* target_row = table.row(target_place->row);
  // games/quiz/duel and games/quiz/common share the parent games/quiz and pass;
  // games/arcade/common has another parent and is refused. target_row cannot be null, as the name
  // was taken from a row of this table.
  if (row->apart && target_row->apart && parent_of(from_place->module) != parent_of(target_place->module)) {
    return refused;
  }
  return std::nullopt;
}

std::optional<std::string> forbidden_sdl(const ModuleTable& table, std::string_view file) {
  if (!file.starts_with("src/")) return std::nullopt;
  const auto place = place_of(table, file);
  // A file in no module falls through and is refused like one whose row lacks the flag.
  if (place) {
    const ModuleRow* row = table.row(place->row);
    if (row && row->sdl) return std::nullopt;
  }
  std::string marked;
  for (const ModuleRow& row : table.rows) {
    if (row.sdl) marked += (marked.empty() ? "" : ", ") + row.name;
  }
  return (place ? place->module : std::string(file)) + " may not include SDL: only " + marked + " do";
}

std::vector<std::vector<std::string>> table_circles(const ModuleTable& table) {
  std::map<std::string, std::set<std::string>> graph;
  for (const ModuleRow& row : table.rows) {
    for (const std::string& to : table.includes_of(row)) graph[row.name].insert(to);
  }
  // The app may include everything: it is the top, no part of a circle.
  for (auto& [name, targets] : graph) {
    // The keys were taken from the rows, so the lookup finds each of them.
    if (contains(table.row(name)->includes, "*")) targets.clear();
  }
  return circles_of(graph);
}

TreeReport check_tree(const fs::path& root) {
  // Both patterns start at the beginning of the line, so an include behind // is not matched.
  // Group 1 is the path without its quotes or brackets.
  static const std::regex kQuoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
  static const std::regex kSdl(R"re(^\s*#\s*include\s*<(SDL[^>]*)>)re");
  static const std::vector<std::string> kCode = {".cpp", ".hpp", ".h", ".cc", ".inl"};
  TreeReport report;
  std::string error;
  const auto table = ModuleTable::read(root / "src" / "modules.txt", &error);
  if (!table) {
    report.violations.push_back({"src/modules.txt", 0, "", error});
    return report;
  }
  std::vector<fs::path> files;
  for (const char* top : {"src", "tools"}) {
    if (!fs::is_directory(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && contains(kCode, ext)) files.push_back(entry.path());
    }
  }
  // Directory iteration has no fixed order; sorting makes the order of the violations and the
  // example of an arrow the same on each run.
  std::sort(files.begin(), files.end());
  std::map<std::pair<std::string, std::string>, std::string> folder_arrows, module_arrows;
  for (const fs::path& file : files) {
    const std::string from = fs::relative(file, root).generic_string();
    const auto from_place = place_of(*table, from);
    std::vector<fs::path> search = {file.parent_path()};
    // A tool's module name is also its folder below the root, so it serves as a search path.
    if (from_place && from_place->module.starts_with("tools/")) search.push_back(root / from_place->module);
    search.push_back(root / "src");

    std::ifstream in(file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      std::smatch match;
      if (std::regex_search(text, match, kSdl)) {
        if (auto reason = forbidden_sdl(*table, from)) report.violations.push_back({from, line, match[1], *reason});
        continue;
      }
      if (!std::regex_search(text, match, kQuoted)) continue;
      const std::string written = match[1];
      for (const fs::path& dir : search) {
        const fs::path candidate = dir / written;
        if (!fs::is_regular_file(candidate)) continue;
        // Canonical paths remove ".." and links: "../core/a.hpp" written in src/hub becomes
        // src/core/a.hpp, the form place_of expects.
        const std::string target = fs::relative(fs::weakly_canonical(candidate), fs::weakly_canonical(root))
                                       .generic_string();
        ++report.includes_checked;
        if (auto reason = forbidden(*table, from, target)) report.violations.push_back({from, line, written, *reason});
        const auto target_place = place_of(*table, target);
        if (from_place && target_place) {
          const std::string example = from + ":" + std::to_string(line);
          if (from_place->folder != target_place->folder) {
            // try_emplace keeps the first include found for a pair as its example. Refused
            // includes draw arrows too. Two folders of one library give a folder arrow but no
            // module arrow.
            folder_arrows.try_emplace({from_place->folder, target_place->folder}, example);
          }
          if (from_place->module != target_place->module) {
            module_arrows.try_emplace({from_place->module, target_place->module}, example);
          }
        }
        // The first folder that holds the file wins, so an include is counted and judged once.
        break;
      }
    }
  }
  std::map<std::string, std::set<std::string>> folder_graph;
  for (const auto& [arrow, example] : folder_arrows) {
    report.folder_arrows.push_back({arrow.first, arrow.second, example});
    folder_graph[arrow.first].insert(arrow.second);
  }
  for (const auto& [arrow, example] : module_arrows)
    report.module_arrows.push_back({arrow.first, arrow.second, example});
  report.folder_circles = circles_of(folder_graph);
  return report;
}

}  // namespace velora::layering
