// The look shared by every screen: colours, corner radii, type sizes.
// Bright and friendly: a violet-to-pink sky, white cards, gold accents.
#pragma once

#include "platform/math/vec.hpp"

namespace velora::platform::theme {

inline constexpr Color kSkyTop = Color::hex(0x6A4CFF);
inline constexpr Color kSkyBottom = Color::hex(0xFF7EB6);
inline constexpr Color kCard = Color::hex(0xFFFFFF);
inline constexpr Color kCardShade = Color::hex(0xF1ECFF);
inline constexpr Color kInk = Color::hex(0x2B2350);  // text on light
inline constexpr Color kInkSoft = Color::hex(0x6E6790);
inline constexpr Color kLight = Color::hex(0xFFFFFF);      // text on colour
inline constexpr Color kPrimary = Color::hex(0x6E42F2);    // main buttons
inline constexpr Color kSecondary = Color::hex(0xCF2569);  // second choice
inline constexpr Color kNeutral = Color::hex(0xB9B3D6);    // cancel, quit
inline constexpr Color kAccent = Color::hex(0xFFC83D);     // stars, flowers
inline constexpr Color kGood = Color::hex(0x1A7F55);
inline constexpr Color kBad = Color::hex(0xD6323C);
inline constexpr Color kDim = {0.08f, 0.05f, 0.2f, 0.6f};  // behind dialogs

inline constexpr float kRadius = 36;  // cards and panels
inline constexpr float kButtonRadius = 48;
inline constexpr float kTitleSize = 84;
inline constexpr float kHeadingSize = 60;
inline constexpr float kBodySize = 46;
inline constexpr float kSmallSize = 36;

}  // namespace velora::platform::theme
