/*
 * All four shuffles run through one template that draws from the engine's random source, so an
 * engine must be current.
 */
#include "core/randomize_global.hpp"

#include <utility>

#include "platform/engine/engine.hpp"

namespace velora {
namespace {
template <class T>
std::vector<T>& cyclic_shuffle(std::vector<T>& items) {
  platform::Random& random = platform::Engine::current().random();
  // The signed index starts at -1 for an empty list and 0 for a single item, so neither enters the
  // loop. With three items, i = 2 swaps with 0 or 1, then i = 1 with 0.
  for (int i = static_cast<int>(items.size()) - 1; i >= 1; --i) {
    const int j = random.range(0, i);
    std::swap(items[i], items[j]);
  }
  return items;
}
}  // namespace

std::vector<int> RandomizeGlobal::CreatAnSimpleIntArray(int theLength) {
  // A zero or negative length gives an empty array; 3 gives 0, 1, 2.
  std::vector<int> a(theLength > 0 ? theLength : 0);
  for (int i = 0; i < static_cast<int>(a.size()); ++i) a[i] = i;
  return a;
}

std::vector<int>& RandomizeGlobal::ShuffleInt(std::vector<int>& oriArray) { return cyclic_shuffle(oriArray); }

std::vector<std::string>& RandomizeGlobal::shuffleStringArray(std::vector<std::string>& oriArray) {
  return cyclic_shuffle(oriArray);
}

std::vector<int> RandomizeGlobal::ShuffleListInt(const std::vector<int>& theList) {
  std::vector<int> copy = theList;
  // The returned reference is copied into the result before the local list goes away.
  return cyclic_shuffle(copy);
}

std::vector<std::string> RandomizeGlobal::shuffleListString(const std::vector<std::string>& theList) {
  std::vector<std::string> copy = theList;
  return cyclic_shuffle(copy);
}

}  // namespace velora
