// The shared bright palette of the game's art, so icons, buttons, sprites,
// backgrounds and wallpapers read as one family.
#pragma once

#include <array>

#include "pictures/canvas.hpp"

namespace contentgen::style {

inline constexpr Rgb kPink = hex(0xff5fa2);
inline constexpr Rgb kPurple = hex(0x8f5cff);
inline constexpr Rgb kBlue = hex(0x3fa9ff);
inline constexpr Rgb kTeal = hex(0x21c7b8);
inline constexpr Rgb kGreen = hex(0x5fd35f);
inline constexpr Rgb kYellow = hex(0xffc93c);
inline constexpr Rgb kOrange = hex(0xff8a3d);
inline constexpr Rgb kRed = hex(0xff4d5e);
inline constexpr Rgb kInk = hex(0x3a3350);
inline constexpr Rgb kCream = hex(0xfff8ee);

inline constexpr std::array<Rgb, 8> kBrights = {kPink, kPurple, kBlue, kTeal, kGreen, kYellow, kOrange, kRed};

// The group's name as every picture writes it.
inline constexpr const char* kGroupName = "VELORA";

}  // namespace contentgen::style
