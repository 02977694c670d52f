// Prints the include graph of a source tree as the layering test sees it,
// in Graphviz's dot language: the arrows between modules (libraries), or,
// with --folders, between the folders of the module table.
//
//   build/velora_include_graph [--folders] [ROOT] | dot -Tsvg > graph.svg
#include <iostream>
#include <string>

#include "../include_rules.hpp"

int main(int argc, char** argv) {
  bool folders = false;
  std::string root = VELORA_SOURCE_DIR;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--folders") {
      folders = true;
    } else {
      root = arg;
    }
  }
  const velora::layering::TreeReport report = velora::layering::check_tree(root);
  std::cout << "digraph " << (folders ? "folders" : "modules") << " {\n  rankdir=BT;\n";
  for (const auto& arrow : folders ? report.folder_arrows : report.module_arrows) {
    std::cout << "  \"" << arrow.from << "\" -> \"" << arrow.to << "\";\n";
  }
  std::cout << "}\n";
  for (const auto& circle : report.folder_circles) {
    std::cerr << "circle:";
    for (const auto& folder : circle) std::cerr << ' ' << folder;
    std::cerr << '\n';
  }
  for (const auto& v : report.violations) std::cerr << v.file << ':' << v.line << ": " << v.reason << '\n';
  return report.violations.empty() && report.folder_circles.empty() ? 0 : 1;
}
