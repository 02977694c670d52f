// The look shared by every screen: colours and corner radii; the type is in
// text_style.hpp.
// Bright and friendly: a violet-to-pink sky, white cards, gold accents.
#pragma once

#include "platform/math/vec.hpp"

namespace velora::platform::theme {

inline constexpr Color kSkyTop = Color::hex(0x6A4CFF);
inline constexpr Color kSkyBottom = Color::hex(0xFF7EB6);
inline constexpr Color kCard = Color::hex(0xFFFFFF);
inline constexpr Color kCardShade = Color::hex(0xF1ECFF);
inline constexpr Color kInk = Color::hex(0x2B2350);  // text on light
inline constexpr Color kInkSoft = Color::hex(0x605985);
inline constexpr Color kLight = Color::hex(0xFFFFFF);      // text on colour
inline constexpr Color kPrimary = Color::hex(0x6E42F2);    // main buttons
inline constexpr Color kSecondary = Color::hex(0xCF2569);  // second choice
inline constexpr Color kNeutral = Color::hex(0xB9B3D6);    // cancel, quit
inline constexpr Color kAccent = Color::hex(0xFFC83D);     // stars, flowers
inline constexpr Color kGood = Color::hex(0x1A7F55);
inline constexpr Color kBad = Color::hex(0xD6323C);
inline constexpr Color kDanger = Color::hex(0xC62834);     // what cannot be undone; white text reads on it
inline constexpr Color kDim = {0.08f, 0.05f, 0.2f, 0.6f};  // behind dialogs

inline constexpr float kRadius = 36;  // cards and panels
inline constexpr float kButtonRadius = 48;

// Spacing (docs/conventions.md): a screen's content keeps kMargin from its
// edges and a card's content kPadding from the card's; neighbours sit kGap
// apart, never less; whatever a finger presses is at least kTouch on each side.
inline constexpr float kMargin = 48;
inline constexpr float kPadding = 48;
inline constexpr float kGap = 24;
inline constexpr float kTouch = 110;

}  // namespace velora::platform::theme
