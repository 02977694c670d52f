// Where the faces of the text styles live: found through fontconfig by
// family, never by a fixed path, so whatever Debian package installs them
// (fonts-league-spartan, fonts-quicksand) is where they are read from. A
// family that is not installed falls back to DejaVu Sans Bold (also found
// through fontconfig), with one warning.
#pragma once

#include <string>

#include "platform/ui/text_style.hpp"

namespace velora::platform {

// The fontconfig family asked for `face` ("League Spartan").
const char* face_family(Face face);
// The file of `face`; the fallback face's when the family is not installed;
// empty when neither is.
std::string face_file(Face face);

}  // namespace velora::platform
