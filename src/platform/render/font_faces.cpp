/*
 * Turns a text face into the path of an installed font file by asking fontconfig, and remembers
 * the answer for the life of the process. face_file looks in its table under a lock, asks match
 * for the face's own family, and on a miss asks again for the Symbol family. An empty answer is
 * remembered too, so a font installed later is not noticed until a restart.
 */
#include "platform/render/font_faces.hpp"

#include <fontconfig/fontconfig.h>
#include <spdlog/spdlog.h>

#include <array>
#include <mutex>
#include <optional>

namespace velora::platform {
namespace {

struct Wanted {
  const char* family;
  int weight;
};

Wanted wanted(Face face) {
  switch (face) {
    case Face::Display:
      return {"League Spartan", FC_WEIGHT_BOLD};
    case Face::Body:
      return {"Quicksand", FC_WEIGHT_BOLD};
    case Face::Symbol:
      break;
  }
  return {"DejaVu Sans", FC_WEIGHT_BOLD};
}

// The file fontconfig matches for the family, only when the match is that
// family (fontconfig otherwise answers with its nearest face).
std::optional<std::string> match(const Wanted& w) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(w.family));
  FcPatternAddInteger(pattern, FC_WEIGHT, w.weight);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // Both substitutions must come before FcFontMatch, which expects a pattern already completed by
  // the configuration and the defaults.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pattern, &result);
  std::optional<std::string> file;
  FcChar8* family = nullptr;
  FcChar8* path = nullptr;
  if (found && FcPatternGetString(found, FC_FAMILY, 0, &family) == FcResultMatch &&
      FcStrCmpIgnoreCase(family, reinterpret_cast<const FcChar8*>(w.family)) == 0 &&
      FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch) {
    // Copied into the string here, because the path belongs to the found pattern and dies with it
    // below.
    file = reinterpret_cast<const char*>(path);
  }
  if (found) FcPatternDestroy(found);
  FcPatternDestroy(pattern);
  return file;
}

}  // namespace

const char* face_family(Face face) { return wanted(face).family; }

std::string face_file(Face face) {
  // Asked once per face: fontconfig reads its caches on the first call.
  static std::mutex lock;
  // Indexed by the face's enum value, so a fourth face needs a fourth slot.
  static std::array<std::optional<std::string>, 3> files;
  std::lock_guard hold(lock);
  std::optional<std::string>& file = files[static_cast<size_t>(face)];
  if (file) return *file;
  if (!FcInit()) spdlog::error("fontconfig did not start; texts will not show");
  std::optional<std::string> path = match(wanted(face));
  if (!path && face != Face::Symbol) {
    spdlog::warn("font family {} is not installed; its texts use {}", face_family(face), face_family(Face::Symbol));
    path = match(wanted(Face::Symbol));
  }
  file = path.value_or("");
  return *file;
}

}  // namespace velora::platform
