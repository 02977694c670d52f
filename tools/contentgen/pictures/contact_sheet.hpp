// One PNG overview of the generated pictures, read back from the output tree
// (so it shows the files as written, JPEG artefacts included): portraits,
// cut-outs, icons, UI art, sprites, and a sample of wallpapers and photos.
#pragma once

#include <filesystem>

#include "output.hpp"

namespace contentgen {

Status write_contact_sheet(const OutputTree& out, const std::filesystem::path& file);

}  // namespace contentgen
