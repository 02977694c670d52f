/*
 * Keeps a list of closed dialogs, each with an unscaled deadline, and answers from it which
 * objects still have a picture going. Queries test the deadline themselves, so an expired entry
 * counts for nothing even before drawing() drops it.
 */
#include "platform/ui/leaving_pictures.hpp"

#include <algorithm>

namespace velora::platform {

bool LeavingPictures::going(const Picture& p) const {
  return p.root.get() && engine_.clock().unscaled_time() < p.until;
}

void LeavingPictures::add(Object& root, double seconds) {
  // A root added again gets a fresh deadline instead of a second entry.
  remove(root);
  pictures_.push_back({&root, engine_.clock().unscaled_time() + seconds});
}

void LeavingPictures::remove(const Object& root) {
  std::erase_if(pictures_, [&](const Picture& p) { return !p.root.get() || p.root.get() == &root; });
}

void LeavingPictures::drawing() {
  ++draws_;
  std::erase_if(pictures_, [this](const Picture& p) { return !going(p); });
}

bool LeavingPictures::leaving(const Object& o) const {
  for (const Picture& p : pictures_) {
    // A root shown again while still listed is not leaving.
    if (p.root.get() == &o && going(p)) return !o.active_in_hierarchy() || o.destroying();
  }
  return false;
}

bool LeavingPictures::holds_leaving(const Object& o) const {
  for (const Picture& p : pictures_) {
    if (!going(p)) continue;
    for (const Object* up = p.root.get()->parent(); up; up = up->parent()) {
      if (up == &o) return true;
    }
  }
  return false;
}

}  // namespace velora::platform
