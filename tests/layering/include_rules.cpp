#include "include_rules.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>

namespace velora::layering {
namespace fs = std::filesystem;

namespace {

// What every game and every kind's common folder may use.
const std::vector<std::string> kGameBase = {"hub", "economy", "ads", "core", "mechanics", "platform"};

// The kinds whose games live one folder deeper and share a common/ folder.
const std::vector<std::string> kKinds = {"quiz", "arcade"};

// The only files of src/ the content generator may read: the data tables, and
// the header-only Result it reports failures with (no game logic in either).
const std::vector<std::string> kToolTables = {"src/core/velora_tables.hpp", "src/core/leaderboard_ceilings.hpp",
                                              "src/games/puzzle/puzzle_levels.hpp", "src/platform/util/result.hpp"};

std::vector<std::string> split(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const size_t end = slash == std::string_view::npos ? path.size() : slash;
    parts.emplace_back(path.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

bool is_kind(const std::string& name) { return std::find(kKinds.begin(), kKinds.end(), name) != kKinds.end(); }

// The modules `module` may include besides itself; nullopt for a name outside the table.
std::optional<std::vector<std::string>> allowed_for(const std::string& module) {
  static const std::map<std::string, std::vector<std::string>> kLower = {
      {"platform/util", {}},
      {"platform", {}},
      {"server", {"platform/util"}},
      {"mechanics", {"platform"}},
      {"core", {"mechanics", "platform"}},
      {"ads", {"core", "platform"}},
      {"economy", {"ads", "core", "platform"}},
      {"hub", kGameBase},
  };
  std::vector<std::string> allowed;
  if (auto it = kLower.find(module); it != kLower.end()) {
    allowed = it->second;
  } else {
    const std::vector<std::string> parts = split(module);
    if (parts.size() < 2 || parts[0] != "games") return std::nullopt;
    allowed = kGameBase;
    if (is_kind(parts[1]) && parts.size() == 3 && parts[2] != "common")
      allowed.push_back("games/" + parts[1] + "/common");
  }
  // util lies below the rest of the platform: whoever may use the platform may use it.
  if (module == "platform" || std::find(allowed.begin(), allowed.end(), "platform") != allowed.end())
    allowed.push_back("platform/util");
  return allowed;
}

}  // namespace

std::string module_of(std::string_view repo_path) {
  const std::vector<std::string> parts = split(repo_path);
  if (parts.size() >= 3 && parts[0] == "tools") return "tools/" + parts[1];
  if (parts.size() < 3 || parts[0] != "src") return "";
  if (parts[1] == "platform" && parts.size() >= 4 && parts[2] == "util") return "platform/util";
  if (parts[1] != "games") return parts[1];
  if (parts.size() >= 5 && is_kind(parts[2])) return "games/" + parts[2] + "/" + parts[3];
  if (parts.size() >= 4 && !is_kind(parts[2])) return "games/" + parts[2];
  return "";
}

std::optional<std::string> forbidden(std::string_view from, std::string_view target) {
  const std::string from_module = module_of(from);
  const std::string target_module = module_of(target);
  if (from_module.empty()) return std::string(from) + " is in no module of the table";
  if (from_module == target_module) return std::nullopt;
  if (from_module.starts_with("tools/")) {
    if (std::find(kToolTables.begin(), kToolTables.end(), target) != kToolTables.end()) return std::nullopt;
    return from_module + " may read only the data tables and Result, not " + std::string(target);
  }
  if (target_module.empty()) return std::string(target) + " is in no module of the table";
  if (from_module == "app" && target.starts_with("src/")) return std::nullopt;
  const auto allowed = allowed_for(from_module);
  if (!allowed) return from_module + " is not in the module table";
  if (std::find(allowed->begin(), allowed->end(), target_module) != allowed->end()) return std::nullopt;
  return from_module + " may not include " + target_module;
}

TreeReport check_tree(const fs::path& root) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  static const std::vector<std::string> kCode = {".cpp", ".hpp", ".h", ".cc", ".inl"};
  TreeReport report;
  std::vector<fs::path> files;
  for (const char* top : {"src", "tools"}) {
    if (!fs::is_directory(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && std::find(kCode.begin(), kCode.end(), ext) != kCode.end()) {
        files.push_back(entry.path());
      }
    }
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string from = fs::relative(file, root).generic_string();
    const std::string module = module_of(from);
    std::vector<fs::path> search = {file.parent_path()};
    if (module.starts_with("tools/")) search.push_back(root / module);
    search.push_back(root / "src");

    std::ifstream in(file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      std::smatch match;
      if (!std::regex_search(text, match, kInclude)) continue;
      const std::string written = match[1];
      for (const fs::path& dir : search) {
        const fs::path candidate = dir / written;
        if (!fs::is_regular_file(candidate)) continue;
        const std::string target = fs::relative(fs::weakly_canonical(candidate), fs::weakly_canonical(root))
                                       .generic_string();
        ++report.includes_checked;
        if (auto reason = forbidden(from, target)) report.violations.push_back({from, line, written, *reason});
        break;
      }
    }
  }
  return report;
}

}  // namespace velora::layering
