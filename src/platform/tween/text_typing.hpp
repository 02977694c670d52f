// Text typing: what a text shows part way from one string to another.
//
// The start and the target keep their common beginning; the rest of the
// start text goes at once, and the rest of the target appears letter by
// letter (UTF-8 code points, never half a letter) as progress runs 0…1.
// At progress 1 the text is the target.
#pragma once

#include <string>
#include <string_view>

namespace velora::platform {

// Writes into `out`, reusing its storage.
void typed_text(std::string_view start, std::string_view target, float progress, std::string& out);

}  // namespace velora::platform
