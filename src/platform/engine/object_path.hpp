// Naming objects from outside the program (scripts, tests): a path of names
// separated by '/', matched against the end of an object's path in the
// hierarchy, with "#k" to pick the k-th match in hierarchy order (from 1).
//
//   "cdGame6"          the first object named cdGame6
//   "Alert/Try again"  a "Try again" directly under an "Alert"
//   "ORB#4"            the fourth object named ORB
#pragma once

#include <string_view>

#include "platform/engine/engine.hpp"

namespace velora::platform {

Object* find_by_object_path(const Engine& engine, std::string_view spec);

}  // namespace velora::platform
