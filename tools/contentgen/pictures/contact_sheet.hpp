// One PNG overview of the generated pictures, read back from the output tree
// (so it shows the files as written, JPEG artefacts included): portraits,
// cut-outs, icons, UI art, sprites, a sample of wallpapers and photos, and a
// spectrogram of each song clip, so a glance shows 44 different pictures.
#pragma once

#include <filesystem>

#include "output.hpp"

namespace contentgen {

Status write_contact_sheet(const OutputTree& out, const std::filesystem::path& file);

}  // namespace contentgen
