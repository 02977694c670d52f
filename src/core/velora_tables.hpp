// The group's content tables: member names, song titles and game names.
//
// This header is the one source of these names. The game reads it through
// MyCommon, and tools/contentgen reads it to draw one portrait per member and
// compose one clip per song title, so both always agree on order and spelling.
// Every name here is invented for this project.
#pragma once

#include <array>
#include <string_view>

namespace velora::tables {

// Member index = position in this table; photo arrays follow the same order.
inline constexpr std::array<std::string_view, 21> kMembers = {
    "Aveline", "Brisa", "Calyx", "Daryn",  "Elowen", "Fenna",  "Gaia",   "Halcy",  "Iselle", "Juno",   "Kestra",
    "Liora",   "Maren", "Nerys", "Odessa", "Perrin", "Quilla", "Rhosyn", "Solene", "Tamsin", "Ysolde",
};

// Song index = position in this table; the packaged clip of song N is "Song/s" + N.
// Roughly alphabetical, as a fan's playlist would list them.
inline constexpr std::array<std::string_view, 44> kSongs = {
    "Amber Satellite", "Blue Hour Parade",   "Bright Little Comet", "Candlelight Runway", "Cherry Static",
    "Cloud Ladder",    "Coral Telephone",    "Crystal Bicycle",     "Daydream Harbor",    "Dizzy Lanterns",
    "Echo Garden",     "Electric Meadow",    "Falling Upward",      "Firefly Frequency",  "Glass Balloon",
    "Golden Hush",     "Heartbeat Carousel", "Honey Thunder",       "Indigo Postcard",    "June Arcade",
    "Kaleido Kiss",    "Lemon Skyline",      "Lilac Rocket",        "Marble Moon",        "Midnight Sprinkles",
    "Neon Orchard",    "Ocean in a Jar",     "Paper Planets",       "Peach Fuzz Radio",   "Pocket Galaxy",
    "Polaroid Summer", "Quiet Fireworks",    "Rainbow Detour",      "Ribbon Road",        "Sapphire Swing",
    "Silver Lullaby",  "Starlit Bakery",     "Sugar Orbit",         "Tangerine Tide",     "Twinkle Overdrive",
    "Velvet Weather",  "Violet Compass",     "Wishbone Waltz",      "Zephyr Heart",
};

// Game number = position in this table; screen "GM" + N.
inline constexpr std::array<std::string_view, 12> kGameNames = {
    "Rure vazo zid edora", "Vodado",         "Dedu Vor",      "Ro dav Ezid",  "DuduviRuri",        "Vora Zazer",
    "Zure Vuzuv",          "Zuvev Araririz", "Vadez Ez Evav", "Durozez Orud", "Deza, Dazez, Urur", "Zivo Ruv Aved",
};

}  // namespace velora::tables
