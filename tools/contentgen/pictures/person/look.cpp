/*
 * Builds the looks of all members from one seeded random stream. all_looks first draws a shuffled
 * list of indices for each trait, then fills the looks in member order, turning indices into
 * traits and drawing small variations from the same stream. Accessories are dealt last, because
 * whether one suits depends on the finished hair. The order of the draws is part of the result:
 * adding, removing or moving one changes the looks that a seed gives.
 */
#include "pictures/person/look.hpp"

#include <algorithm>
#include <numeric>

#include "core/velora_tables.hpp"
#include "rng.hpp"

namespace contentgen::person {

namespace {

// Hairdos, hair colours and accessory sets are used without wrapping, so each of those lists needs
// at least this many entries.
constexpr int kMemberCount = static_cast<int>(velora::tables::kMembers.size());

// Length, extra and fringe are dealt as one unit, so only the combinations listed below occur.
struct Hairdo {
  HairLength length;
  HairExtra extra;
  Fringe fringe;
};

const std::vector<Hairdo> kHairdos = {
    {HairLength::Long, HairExtra::None, Fringe::Blunt},
    {HairLength::Bob, HairExtra::None, Fringe::Blunt},
    {HairLength::Cropped, HairExtra::None, Fringe::Spiky},
    {HairLength::Cropped, HairExtra::Ponytail, Fringe::SideSwept},
    {HairLength::Cropped, HairExtra::TwinTails, Fringe::Blunt},
    {HairLength::Cropped, HairExtra::SpaceBuns, Fringe::Curtain},
    {HairLength::Afro, HairExtra::None, Fringe::Curly},
    {HairLength::Wavy, HairExtra::None, Fringe::Curtain},
    {HairLength::Cropped, HairExtra::None, Fringe::Quiff},
    {HairLength::Cropped, HairExtra::Braids, Fringe::Curtain},
    {HairLength::Shag, HairExtra::None, Fringe::Wispy},
    {HairLength::Cropped, HairExtra::TopBun, Fringe::SideSwept},
    {HairLength::Long, HairExtra::None, Fringe::SideSwept},
    {HairLength::Bob, HairExtra::None, Fringe::Curtain},
    {HairLength::Wavy, HairExtra::SideLock, Fringe::Blunt},
    {HairLength::Shoulder, HairExtra::None, Fringe::Wispy},
    {HairLength::Cropped, HairExtra::Ponytail, Fringe::Wispy},
    {HairLength::Curls, HairExtra::None, Fringe::Curly},
    {HairLength::Cropped, HairExtra::None, Fringe::SideSwept},
    {HairLength::Bob, HairExtra::None, Fringe::Spiky},
    {HairLength::Long, HairExtra::None, Fringe::Curtain},
};

const std::vector<uint32_t> kHairColours = {
    0x1d1a24, 0x3b2a26, 0x5b3a29, 0x8a4b2a, 0xa8432a, 0xd0733a, 0xdcae5f, 0xf0e2bf, 0xc4c8d8, 0xf3a6c8, 0xe04a8e,
    0xb89ae8, 0x7a4fd0, 0x7fc8f2, 0x3d5fd6, 0x2ca6a4, 0x94e2c6, 0xc62a44, 0xf6b38e, 0x8b7b70, 0xe9c35c,
};

// Shorter than the number of members, like the three lists after it, so all_looks wraps the index
// and some members share an entry.
const std::vector<uint32_t> kSkinTones = {
    0xfde7dc, 0xf7d5c0, 0xf3cdb3, 0xefc19f, 0xe0a982, 0xd49a70, 0xc98b62, 0xa86d48, 0x7a4a30, 0x5e3a27,
};

const std::vector<uint32_t> kIrises = {
    0x5a3a22, 0x2e1d14, 0x8a6a2a, 0x3f8a4a, 0x3a78c8, 0x7b8a9a, 0xc0852a, 0x7a4fb8,
};
const std::vector<uint32_t> kEyeshadows = {
    0xf2a58a, 0xc9a3e6, 0xf08fb0, 0xe0b860, 0x5fc2c0, 0xb0764a, 0xff9ec8,
};
const std::vector<uint32_t> kLips = {
    0xd9646f, 0xf07a66, 0xa8324f, 0xd98b86, 0xd8283e, 0xf39a7e, 0xb56a86, 0x8a2c4c,
};

using A = Accessory;
const std::vector<std::vector<Accessory>> kAccessorySets = {
    {A::Glasses},
    {A::StarEarrings},
    {A::Hoops},
    {A::Beanie},
    {A::Headband},
    {A::Bow},
    {A::FlowerClip, A::Studs},
    {A::Headphones},
    {A::Choker, A::Studs},
    {A::CheekStar},
    {A::HeartClip, A::Pearls},
    {A::CatEars},
    {A::Cap},
    {A::Headset},
    {A::Glasses, A::Pearls},
    {A::Hoops, A::Choker},
    {A::Bandana},
    {A::StarClips},
    {A::Pearls, A::StarEarrings},
    {A::Bow, A::CheekStar},
    {A::StarClips, A::Choker},
};

bool sits_on_top(Accessory a) {
  return a == A::Beanie || a == A::Cap || a == A::Headphones || a == A::CatEars || a == A::Bandana;
}

bool hangs_from_ear(Accessory a) { return a == A::StarEarrings || a == A::Hoops || a == A::Studs; }

// Judges one accessory against the hair alone, so `length`, `extra` and `fringe` must be set
// before it is called.
bool suits(const Look& look, Accessory a) {
  const bool bun = look.extra == HairExtra::SpaceBuns || look.extra == HairExtra::TopBun;
  // Buns and the quiff stand where these accessories would sit.
  if (sits_on_top(a) && (bun || look.fringe == Fringe::Quiff)) return false;
  // Headphones, cat ears and the bandana are still allowed on an afro.
  if ((a == A::Beanie || a == A::Cap) && look.length == HairLength::Afro) return false;
  if (hangs_from_ear(a) && look.ears_hidden()) return false;
  return true;
}

// Returns the numbers 0 to size - 1 in random order. Each appears once, which is what keeps two
// members from getting the same entry of a full-length list.
std::vector<int> dealt(Rng& rng, int size) {
  std::vector<int> order(static_cast<std::size_t>(size));
  std::iota(order.begin(), order.end(), 0);
  rng.shuffle(order);
  return order;
}

// Gives each member the first remaining accessory set that suits it.
void deal_accessories(std::vector<Look>& looks, Rng& rng) {
  // A copy, since each set is removed once dealt. There must be at least as many sets as looks, or
  // nothing would be left to choose from.
  std::vector<std::vector<Accessory>> remaining = kAccessorySets;
  rng.shuffle(remaining);
  for (auto& look : looks) {
    auto fits = [&](const std::vector<Accessory>& set) {
      return std::all_of(set.begin(), set.end(), [&](Accessory a) { return suits(look, a); });
    };
    auto chosen = std::find_if(remaining.begin(), remaining.end(), fits);
    // When no remaining set fits as a whole, the first is taken and the loop below drops the
    // pieces that do not suit. Such a member can end up with fewer accessories, or none.
    if (chosen == remaining.end()) chosen = remaining.begin();
    for (Accessory a : *chosen)
      if (suits(look, a)) look.accessories.push_back(a);
    // Erasing invalidates `chosen`, so this has to come after its accessories are copied.
    remaining.erase(chosen);
  }
}

}  // namespace

bool Look::wears(Accessory a) const {
  return std::find(accessories.begin(), accessories.end(), a) != accessories.end();
}

// Also decides whether draw_hair_front paints side panels and whether suits() allows earrings, so
// a new length has to be placed here with both in mind.
bool Look::ears_hidden() const {
  switch (length) {
    case HairLength::Bob:
    case HairLength::Shoulder:
    case HairLength::Long:
    case HairLength::Wavy:
    case HairLength::Shag:
    case HairLength::Curls:
      return true;
    default:
      return false;
  }
}

std::vector<Look> all_looks(uint64_t seed) {
  Rng rng = Rng::for_item(seed, "looks", 0);
  const auto hairdo = dealt(rng, kMemberCount);
  const auto hair_colour = dealt(rng, kMemberCount);
  const auto skin = dealt(rng, kMemberCount);
  const auto face = dealt(rng, kMemberCount);
  const auto eyes = dealt(rng, kMemberCount);
  const auto iris = dealt(rng, kMemberCount);
  const auto shadow = dealt(rng, kMemberCount);
  const auto lips = dealt(rng, kMemberCount);
  const auto hue = dealt(rng, kMemberCount);
  const auto outfit = dealt(rng, kMemberCount);
  const auto pattern = dealt(rng, kMemberCount);
  const auto backdrop = dealt(rng, kMemberCount);
  const auto marks = dealt(rng, kMemberCount);

  std::vector<Look> looks(kMemberCount);
  for (int m = 0; m < kMemberCount; ++m) {
    const auto i = static_cast<std::size_t>(m);
    Look& look = looks[i];
    look.member = m;
    const Hairdo& h = kHairdos[static_cast<std::size_t>(hairdo[i])];
    look.length = h.length;
    look.extra = h.extra;
    look.fringe = h.fringe;
    look.hair = hex(kHairColours[static_cast<std::size_t>(hair_colour[i])]);
    look.skin = hex(kSkinTones[static_cast<std::size_t>(skin[i]) % kSkinTones.size()]);
    // The divisor must equal the number of enumerators. With 21 members the first shape comes up
    // five times and the others four.
    look.face = static_cast<FaceShape>(face[i] % 5);
    look.eyes = static_cast<EyeShape>(eyes[i] % 4);
    look.iris = hex(kIrises[static_cast<std::size_t>(iris[i]) % kIrises.size()]);
    look.eyeshadow = hex(kEyeshadows[static_cast<std::size_t>(shadow[i]) % kEyeshadows.size()]);
    look.lips = hex(kLips[static_cast<std::size_t>(lips[i]) % kLips.size()]);
    // The nose reuses two dealt numbers instead of a list of its own: face 7 and eyes 12 give 19 %
    // 3 = 1, Straight.
    look.nose = static_cast<NoseShape>((face[i] + eyes[i]) % 3);
    look.eye_size = rng.uniform(0.92, 1.1);
    look.winged_liner = rng.chance(0.4);
    look.brow_weight = rng.uniform(0.75, 1.3);
    look.brow_arch = rng.uniform(0.6, 1.4);
    look.nose_width = rng.uniform(0.85, 1.15);
    look.mouth_width = rng.uniform(0.88, 1.12);
    look.lip_fullness = rng.uniform(0.85, 1.2);
    // Depth is 1 minus the mean of the channels. Tone 0xd49a70 gives 0.375 and gets the light
    // pink; 0xc98b62 gives 0.43 and gets the deeper red, which shows better on it.
    const double skin_depth = 1.0 - (look.skin.r + look.skin.g + look.skin.b) / 3.0;
    look.blush = mix(look.skin, skin_depth > 0.4 ? hex(0xd0405a) : hex(0xff6f8a), 0.55);
    // One dealt number settles both marks, so nobody has the two together: 0 to 3 means freckles,
    // 4 to 7 a beauty mark, the rest neither.
    look.freckles = marks[i] < 4;
    look.beauty_mark = marks[i] >= 4 && marks[i] < 8;

    // With 21 members the base hues are about 17 degrees apart. A shift of up to 6 either way
    // still leaves neighbouring hues some 5 degrees apart.
    const double clothes_hue = hue[i] * 360.0 / kMemberCount + rng.uniform(-6, 6);
    look.clothes = hsl(clothes_hue, rng.uniform(0.55, 0.75), rng.uniform(0.5, 0.6));
    look.clothes_trim = (outfit[i] % 2 == 0) ? hex(0xfdfbf7) : hsl(clothes_hue + 40, 0.7, 0.8);
    look.outfit = static_cast<Outfit>(outfit[i] % 6);
    look.pattern = static_cast<Pattern>(pattern[i] % 4);
    // The accent and backdrop hues are offsets from the clothes' hue, so changing that one moves
    // the whole colour scheme together.
    look.accent = hsl(clothes_hue + 150, 0.8, 0.62);
    look.backdrop = static_cast<Backdrop>(backdrop[i] % 7);
    look.backdrop_light = hsl(clothes_hue + 180, 0.75, 0.88);
    look.backdrop_deep = hsl(clothes_hue + 200, 0.6, 0.7);
  }
  deal_accessories(looks, rng);
  return looks;
}

}  // namespace contentgen::person
