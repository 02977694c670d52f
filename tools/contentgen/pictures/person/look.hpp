// The invented look of each member: face, hair, make-up, clothes, accessories
// and backdrop.
//
// Traits come from curated lists (so every combination looks intended) dealt
// out to the 21 members by a seeded permutation, so that no two members share
// the same hair, colouring or accessories; the seed also adds a little jitter
// to proportions. Same seed, same looks.
#pragma once

#include <cstdint>
#include <vector>

#include "pictures/canvas.hpp"

namespace contentgen::person {

enum class FaceShape { Oval, Round, Heart, Square, Long };
// The silhouette of the hair behind the head.
enum class HairLength { Cropped, Bob, Shoulder, Long, Wavy, Shag, Curls, Afro };
// Gathered hair on top of the length.
enum class HairExtra { None, Ponytail, TwinTails, SpaceBuns, TopBun, Braids, SideLock };
// The hairline over the forehead.
enum class Fringe { Blunt, SideSwept, Curtain, Spiky, Quiff, Wispy, Curly };
enum class EyeShape { Almond, Round, Upturned, Droopy };
enum class NoseShape { Button, Straight, Soft };
enum class Outfit { Tee, Hoodie, Turtleneck, Collared, Jacket, Sailor };
enum class Pattern { Plain, Stripes, Dots, Stars };
enum class Accessory {
  Glasses,
  StarEarrings,
  Hoops,
  Studs,
  Beanie,
  Cap,
  Headband,
  Bow,
  FlowerClip,
  HeartClip,
  StarClips,
  Headphones,
  Headset,
  Choker,
  Pearls,
  CatEars,
  CheekStar,
  Bandana,
};
enum class Backdrop { Dots, Stripes, Sunburst, Bokeh, Stars, Hearts, Waves };

struct Look {
  int member = 0;
  FaceShape face = FaceShape::Oval;
  Rgb skin;
  Rgb hair;
  HairLength length = HairLength::Long;
  HairExtra extra = HairExtra::None;
  Fringe fringe = Fringe::Blunt;
  EyeShape eyes = EyeShape::Almond;
  Rgb iris;
  double eye_size = 1.0;
  bool winged_liner = false;
  Rgb eyeshadow;
  double brow_weight = 1.0;
  double brow_arch = 1.0;
  NoseShape nose = NoseShape::Soft;
  double nose_width = 1.0;
  Rgb lips;
  double mouth_width = 1.0;
  double lip_fullness = 1.0;
  Rgb blush;
  bool freckles = false;
  bool beauty_mark = false;
  Outfit outfit = Outfit::Tee;
  Pattern pattern = Pattern::Plain;
  Rgb clothes;
  Rgb clothes_trim;
  std::vector<Accessory> accessories;
  Rgb accent;
  Backdrop backdrop = Backdrop::Dots;
  Rgb backdrop_light;
  Rgb backdrop_deep;

  bool wears(Accessory a) const;
  // Long side hair hides the ears (and so any earrings).
  bool ears_hidden() const;
};

// The looks of all 21 members, in the order of the member table. They are
// dealt together, so that no two members draw the same traits.
std::vector<Look> all_looks(uint64_t seed);

}  // namespace contentgen::person
