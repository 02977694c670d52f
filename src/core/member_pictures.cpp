/*
 * Composes one resource key per member index, so "Members/m" becomes "Members/m0", "Members/m1"
 * and so on, and keeps each lookup's result, found or not.
 */
#include "core/member_pictures.hpp"

#include "core/my_common.hpp"
#include "core/my_utils.hpp"

namespace velora {

std::vector<platform::ImageAsset> member_pictures(const platform::Resources& resources, std::string_view kind) {
  std::vector<platform::ImageAsset> pictures;
  pictures.reserve(MyCommon::_Members.size());
  for (int i = 0; i < static_cast<int>(MyCommon::_Members.size()); ++i) {
    pictures.push_back(resources.image(composed_key(kind, i)));
  }
  return pictures;
}

}  // namespace velora
