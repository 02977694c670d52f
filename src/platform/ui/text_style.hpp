// The game's type, in one table: every text on screen takes one of these
// styles, so a face and a size are chosen here once and never at a call site.
//
//   ui::label(card, "Title", place, "Paused", type::kTitle);
//
// Two faces: a display face (League Spartan Bold) for titles, numbers and
// button captions, and a rounded body face (Quicksand Bold) for what is read
// (docs/decisions.md says why). Sizes are canvas units (1080×1920 reference);
// a text that does not fit its box shrinks toward the style's smallest size.
#pragma once

#include <cstdint>

namespace velora::platform {

enum class Face : uint8_t {
  Display,
  Body,
  Symbol,  // the fallback face, which has the arrows, notes and ticks the other two lack
};

struct TextStyle {
  Face face;
  float size;      // canvas units
  float min_size;  // shrinks down to this to fit its box
};

namespace type {

inline constexpr TextStyle kTitle{Face::Display, 84, 48};    // screen and card titles
inline constexpr TextStyle kHeading{Face::Display, 60, 34};  // section and dialog titles
inline constexpr TextStyle kBody{Face::Body, 46, 28};        // what is read: messages, answers
inline constexpr TextStyle kCaption{Face::Body, 36, 24};     // hints, labels under things, small print
inline constexpr TextStyle kNumber{Face::Display, 60, 28};   // scores, counts, clocks
inline constexpr TextStyle kButton{Face::Display, 48, 24};   // button captions
inline constexpr TextStyle kHero{Face::Display, 190, 60};    // the one big word or number of a screen
inline constexpr TextStyle kGlyph{Face::Symbol, 220, 16};    // a symbol, as big as its box allows

}  // namespace type
}  // namespace velora::platform
