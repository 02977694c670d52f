// Level table of the photo puzzle "Deza, Dazez, Urur": which photo each level
// shows and where the window through which it is seen sits.
//
// Entry L is level L + 1, written "pz<N>_<x>_<y>_<width>_<height>_<rotation>":
// N the puzzle photo (pz<N>.jpg, line N of "PuzzleAnswer"); x, y the offset of
// the window's centre from the centre of the photo container in reference
// units, positive right and up; width and height the window's size; rotation
// the window's turn in degrees, counter-clockwise on screen. The photo fills
// the square container of kPhotoContainerSize units, so a window at (0, 0)
// with the container's size shows the whole photo.
//
// `shows` names the face feature under the window. The content generator
// draws each photo from this table so that the feature really lies there; the
// game reads only the entries (kListMap).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace velora::puzzle {

// Side of the square photo container, in reference units.
inline constexpr int kPhotoContainerSize = 720;

enum class WindowShows { Eye, Nose, Lips };

struct PuzzleLevel {
  std::string_view entry;
  WindowShows shows;
};

inline constexpr std::array<PuzzleLevel, 63> kPuzzleLevels = {{
    {"pz23_39_-7_130_60_354", WindowShows::Eye},   // level 1
    {"pz2_-132_-68_45_60_15", WindowShows::Nose},  // the narrowest window
    {"pz47_-74_-7_129_55_358", WindowShows::Eye},
    {"pz4_-142_-53_75_78_349", WindowShows::Nose},
    {"pz42_-125_-128_114_59_1", WindowShows::Lips},
    {"pz55_-107_37_99_66_346", WindowShows::Eye},
    {"pz52_3_-10_100_45_354", WindowShows::Eye},
    {"pz14_-162_-73_130_80_345", WindowShows::Lips},  // the leftmost window
    {"pz20_41_-69_120_46_1", WindowShows::Lips},
    {"pz6_142_-33_133_52_351", WindowShows::Eye},
    {"pz10_123_44_60_69_344", WindowShows::Nose},  // level 11
    {"pz57_42_-43_138_41_336", WindowShows::Lips},
    {"pz56_57_26_139_67_358", WindowShows::Eye},
    {"pz22_-120_-53_70_83_342", WindowShows::Nose},
    {"pz27_162_-34_80_60_0", WindowShows::Eye},  // the rightmost window, unrotated
    {"pz50_-2_-121_106_61_20", WindowShows::Lips},
    {"pz35_116_-14_100_67_335", WindowShows::Eye},
    {"pz38_-23_-65_65_56_358", WindowShows::Nose},
    {"pz45_-127_-74_128_63_10", WindowShows::Lips},
    {"pz40_-21_-31_138_74_24", WindowShows::Eye},
    {"pz5_-81_-62_48_84_340", WindowShows::Nose},  // level 21
    {"pz59_42_-36_59_83_338", WindowShows::Nose},
    {"pz7_60_38_90_60_346", WindowShows::Eye},
    {"pz16_-124_-57_98_63_20", WindowShows::Lips},
    {"pz17_-114_-86_143_65_359", WindowShows::Lips},
    {"pz39_-149_-4_106_48_358", WindowShows::Eye},
    {"pz31_-75_-54_53_68_1", WindowShows::Nose},
    {"pz44_27_-119_142_59_13", WindowShows::Lips},
    {"pz37_-110_-5_130_74_14", WindowShows::Eye},
    {"pz49_-17_17_160_70_356", WindowShows::Lips},  // the widest window
    {"pz11_2_-26_61_85_354", WindowShows::Nose},    // level 31
    {"pz54_-67_-59_121_62_340", WindowShows::Lips},
    {"pz51_-37_25_135_54_346", WindowShows::Eye},
    {"pz28_-52_-8_60_78_24", WindowShows::Nose},
    {"pz46_-137_-69_145_61_350", WindowShows::Lips},
    {"pz13_26_-55_73_63_20", WindowShows::Nose},
    {"pz33_-119_-93_61_88_21", WindowShows::Nose},
    {"pz25_74_-115_145_57_346", WindowShows::Lips},
    {"pz24_-8_26_82_74_338", WindowShows::Eye},
    {"pz21_-150_-70_68_73_21", WindowShows::Nose},
    {"pz12_-57_-105_123_49_351", WindowShows::Lips},  // level 41
    {"pz43_-66_40_104_46_14", WindowShows::Eye},
    {"pz26_-4_-76_48_76_341", WindowShows::Nose},
    {"pz60_39_-65_143_50_20", WindowShows::Lips},
    {"pz3_-79_-13_96_56_0", WindowShows::Eye},
    {"pz29_-13_-17_59_65_335", WindowShows::Nose},
    {"pz61_-115_-77_155_50_18", WindowShows::Lips},
    {"pz8_71_11_95_65_351", WindowShows::Eye},
    {"pz9_89_-74_57_73_9", WindowShows::Nose},
    {"pz0_15_-83_124_58_10", WindowShows::Lips},
    {"pz34_140_-39_119_54_342", WindowShows::Eye},  // level 51
    {"pz19_130_-40_90_71_1", WindowShows::Eye},
    {"pz32_-59_-77_154_49_9", WindowShows::Lips},
    {"pz18_-135_-19_99_47_19", WindowShows::Eye},
    {"pz36_-82_-50_49_59_349", WindowShows::Nose},
    {"pz58_-78_-35_125_50_16", WindowShows::Lips},
    {"pz15_57_7_69_61_3", WindowShows::Nose},
    {"pz48_111_-52_64_89_25", WindowShows::Nose},
    {"pz1_93_-65_147_42_358", WindowShows::Lips},
    {"pz53_87_35_86_63_12", WindowShows::Eye},
    {"pz30_86_-70_48_77_354", WindowShows::Nose},  // level 61
    {"pz62_118_-38_116_51_9", WindowShows::Lips},
    {"pz41_97_-74_50_50_333", WindowShows::Nose},  // the last level
}};

// The level table as the game reads it (`_ListMap`).
inline constexpr std::array<std::string_view, kPuzzleLevels.size()> kListMap = [] {
  std::array<std::string_view, kPuzzleLevels.size()> entries{};
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = kPuzzleLevels[i].entry;
  return entries;
}();

}  // namespace velora::puzzle
