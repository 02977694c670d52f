/*
 * Passes the quit click to MyUtils::toHome, which loads screen 0.
 */
#include "core/ui_common.hpp"

#include "core/my_utils.hpp"

namespace velora {

void UICommon::ClickQuit() { MyUtils::toHome(); }

}  // namespace velora
