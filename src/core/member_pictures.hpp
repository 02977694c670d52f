// The member pictures of one kind ("Members/m", "Members/face",
// "Members/chibi"), one per member in the order of MyCommon::_Members; a
// missing picture is an empty handle at its member's place.
#pragma once

#include <string_view>
#include <vector>

#include "platform/resources/resources.hpp"

namespace velora {

std::vector<platform::ImageAsset> member_pictures(const platform::Resources& resources, std::string_view kind);

}  // namespace velora
