// The genre table: tempo ranges, grooves, instruments and a mix for each of
// twelve kinds of pop, each with a sound of its own: a driven guitar for
// pop-rock, a strummed steel-string and a cajon for acoustic, a piano and
// strings for ballads, an 808 for hip-hop-pop, supersaws pumping against the
// kick for dance, an electric piano and brushes for swing. Instruments are starting points; each
// song varies them a little (style.cpp).
#include <array>

#include "style.hpp"

namespace contentgen::audio {
namespace {

using Modes = std::array<ModeId, 3>;

// ---- Instruments -----------------------------------------------------------

Timbre soft(float attack, float decay, float sustain, float release, float colour, float vibrato, float gain) {
  // Fields that are not parameters here, such as drive and resonance, keep the defaults of Timbre,
  // and a caller that wants them sets them on the returned copy. The arguments are bare numbers in
  // a fixed order, so swapping two of them still compiles and only changes the sound.
  Timbre t;
  t.engine = Engine::Soft;
  t.attack = attack, t.decay = decay, t.sustain = sustain, t.release = release;
  t.colour = colour, t.vibrato_cents = vibrato, t.gain = gain;
  return t;
}

// The attack is fixed at 2 ms, so an FM sound starts like something struck. What varies is how
// long the note lasts (decay, sustain, release) and, separately, how long its modulation lasts:
// kMarimba has an index_decay of 0.05 against a decay of 0.35, so its bright edge is gone well
// before the note is.
Timbre fm(float ratio, float index, float index_decay, float decay, float sustain, float release, float gain) {
  Timbre t;
  t.engine = Engine::Fm;
  t.attack = 0.002f, t.decay = decay, t.sustain = sustain, t.release = release;
  t.fm_ratio = ratio, t.fm_index = index, t.fm_index_decay = index_decay, t.gain = gain;
  return t;
}

// Oscillator settings come first, then the filter, then the envelope and gain. A single voice goes
// with a detune of 0 throughout the table, since there is no second voice to detune against.
// Resonance is not a parameter, so kSynthBass sets it afterwards.
Timbre analog(float square, int voices, float detune, float cutoff, float env, float attack, float decay, float sustain,
              float release, float gain) {
  Timbre t;
  t.engine = Engine::Analog;
  t.square_mix = square, t.voices = voices, t.detune_cents = detune;
  t.cutoff_hz = cutoff, t.cutoff_env = env;
  t.attack = attack, t.decay = decay, t.sustain = sustain, t.release = release, t.gain = gain;
  return t;
}

// Sustain is zero, so the decay alone decides how long a held note lasts, and a long melody note
// dies away before its end if the decay is short. Brightness is stored in the same colour field
// that soft() and piano() use.
Timbre pluck(float brightness, float decay, float gain) {
  Timbre t;
  t.engine = Engine::Pluck;
  t.colour = brightness, t.decay = decay, t.sustain = 0.0f, t.release = 0.12f, t.gain = gain;
  t.attack = 0.001f;
  return t;
}

// Decay and sustain are fixed because a held organ note stays nearly level, settling at 0.85. The
// four drawbars are what tell one organ sound from another, along with the attack and release.
Timbre organ(std::array<float, 4> drawbars, float attack, float release, float gain) {
  Timbre t;
  t.engine = Engine::Organ;
  t.drawbars = drawbars, t.attack = attack, t.decay = 0.4f, t.sustain = 0.85f, t.release = release;
  t.gain = gain;
  return t;
}

// Takes the timbre by value, so the instrument passed in stays as it was and the result is a
// changed copy. It can wrap any of the builders, and replaces a vibrato that is already set
// instead of adding to it.
Timbre with_vibrato(Timbre t, float cents) {
  t.vibrato_cents = cents;
  return t;
}

// Leads. Each speaks within about 10 ms and sustained ones stop within about
// 60 ms, so every note of a tune is an onset a rhythm-game player can tap to.
const Timbre kSquareLead = with_vibrato(analog(0.8f, 1, 0, 2600, 1.5f, 0.006f, 0.25f, 0.7f, 0.06f, 0.55f), 12);
// Two voices 9 cents apart thicken the tone. With no square in the mix, this lead differs from
// kSquareLead by its wave as well as by its filter.
const Timbre kSawLead = with_vibrato(analog(0.0f, 2, 9, 2200, 2.0f, 0.008f, 0.3f, 0.65f, 0.07f, 0.5f), 10);
// The low cutoff of 1100 Hz with a strong envelope amount of 3.0 makes each note open up as it
// starts. The 12 ms attack is at the slow end for a lead, so raising it would blur the onsets
// players tap to.
const Timbre kBrass = analog(0.1f, 2, 7, 1100, 3.0f, 0.012f, 0.25f, 0.75f, 0.06f, 0.6f);
const Timbre kChipLead = with_vibrato(analog(1.0f, 1, 0, 9000, 0.0f, 0.002f, 0.15f, 0.8f, 0.05f, 0.4f), 22);
const Timbre kFlute = soft(0.005f, 0.2f, 0.85f, 0.07f, 0.18f, 16, 0.8f);
const Timbre kWhistle = soft(0.004f, 0.2f, 0.8f, 0.06f, 0.05f, 24, 0.75f);
// A sustain of zero makes this bell, like the marimba and music box, die away on its own however
// long the note is held. kVibes keeps a small sustain of 0.05 instead.
const Timbre kBell = fm(3.5f, 2.6f, 0.5f, 0.9f, 0.0f, 0.5f, 0.6f);
const Timbre kMarimba = fm(4.0f, 2.4f, 0.05f, 0.35f, 0.0f, 0.2f, 0.85f);
const Timbre kVibes = fm(4.0f, 1.2f, 0.4f, 1.3f, 0.05f, 0.45f, 0.7f);
const Timbre kMusicBox = fm(5.0f, 1.4f, 0.15f, 0.6f, 0.0f, 0.35f, 0.65f);
const Timbre kPluckLead = pluck(0.8f, 0.9f, 0.8f);
const Timbre kOrganLead = with_vibrato(organ({1.0f, 0.55f, 0.3f, 0.15f}, 0.008f, 0.06f, 0.45f), 8);

// Keys and chords.
const Timbre kEPiano = fm(1.0f, 1.8f, 0.35f, 1.6f, 0.25f, 0.3f, 0.45f);
// The keys have lower gains than most leads because several of their notes sound at once in a
// chord. Raise one with that sum in mind, not by comparing it with a lead.
const Timbre kKeysPiano = fm(2.0f, 1.4f, 0.2f, 1.0f, 0.15f, 0.25f, 0.4f);
const Timbre kNylon = pluck(0.45f, 1.4f, 0.6f);
const Timbre kStab = analog(0.0f, 2, 10, 2000, 2.0f, 0.004f, 0.18f, 0.25f, 0.1f, 0.3f);
const Timbre kClav = analog(0.55f, 1, 0, 2400, 3.0f, 0.002f, 0.12f, 0.0f, 0.06f, 0.35f);
// Made for patterns that fill every step: at the chiptune row's top tempo of 158 a step lasts 60 /
// 158 / 4 s, about 95 ms, so the 80 ms decay and 40 ms release keep neighbouring notes apart.
const Timbre kChipArp = analog(0.65f, 1, 0, 8000, 0.0f, 0.002f, 0.08f, 0.3f, 0.04f, 0.25f);
const Timbre kOrganKeys = organ({0.8f, 0.8f, 0.35f, 0.2f}, 0.004f, 0.1f, 0.22f);
const Timbre kAccordion = analog(0.5f, 2, 6, 2400, 0.0f, 0.03f, 0.3f, 0.85f, 0.1f, 0.25f);
const Timbre kHarp = pluck(0.65f, 1.8f, 0.55f);

// Sustained pads under the chords.
const Timbre kStringPad = analog(0.0f, 3, 14, 1500, 0.0f, 0.35f, 0.5f, 0.9f, 0.7f, 0.16f);
// The 0.4 s attack and 0.8 s release let one chord fade into the next. That is far too slow for a
// lead, where each note has to be a clear onset.
const Timbre kWarmPad = organ({1.0f, 0.3f, 0.12f, 0.0f}, 0.4f, 0.8f, 0.14f);
const std::array<Timbre, 2> kPads = {kStringPad, kWarmPad};
const std::span<const Timbre> kNoPad;

// Basses.
const Timbre kSubBass = soft(0.004f, 0.3f, 0.9f, 0.07f, 0.15f, 0, 0.9f);
const Timbre kRoundBass = soft(0.004f, 0.25f, 0.7f, 0.08f, 0.45f, 0, 0.85f);
const Timbre kSynthBass = [] {
  // One undetuned voice keeps the low end steady, as two detuned ones would beat against each
  // other. The filter starts from 500 Hz and its envelope gives each note its bite.
  Timbre t = analog(0.0f, 1, 0, 500, 3.0f, 0.003f, 0.18f, 0.5f, 0.07f, 0.7f);
  t.resonance = 0.45f;
  return t;
}();
const Timbre kFmBass = fm(1.0f, 2.0f, 0.08f, 0.5f, 0.55f, 0.08f, 0.75f);
const Timbre kPluckBass = pluck(0.3f, 0.9f, 0.9f);
const Timbre kChipSquareBass = analog(0.5f, 1, 0, 3000, 0.0f, 0.002f, 0.1f, 0.85f, 0.03f, 0.4f);
// A sub that rings like an 808's, a little driven so small speakers hear it.
const Timbre kBoomBass = [] {
  // The long decay of 1.2 s towards half level makes the ring, while the 0.12 s release still ends
  // the note soon after it is let go.
  Timbre t = soft(0.003f, 1.2f, 0.5f, 0.12f, 0.05f, 0, 1.0f);
  // Drive adds overtones above the fundamental. It is set by hand because driven() is declared
  // further down and cannot be called yet.
  t.drive = 0.25f;
  return t;
}();

// Instruments of particular genres.
Timbre piano(float hardness, float ring, float gain) {
  // Sustain is 1.0, unlike in the other decaying instruments, and the length of the note is
  // carried by decay, which takes the ring value. Lowering sustain is therefore not the way to
  // shorten a piano; change ring, which is 3.2 for kGrandPiano and 2.2 for kPopPiano.
  Timbre t;
  t.engine = Engine::Piano;
  t.attack = 0.001f, t.decay = ring, t.sustain = 1.0f, t.release = 0.3f, t.colour = hardness, t.gain = gain;
  return t;
}
// Works on a copy like with_vibrato(). The two set different fields, so they can be nested in
// either order with the same result.
Timbre driven(Timbre t, float drive) {
  t.drive = drive;
  return t;
}
const Timbre kDrivenBass = driven(pluck(0.45f, 1.0f, 0.9f), 0.3f);
const Timbre kGrandPiano = piano(0.45f, 3.2f, 0.75f);
const Timbre kPopPiano = piano(0.8f, 2.2f, 0.65f);
// Five voices spread by 30 cents give the wide sound. kSupersawPad uses the same wave and voice
// count but a lower cutoff, a slower release and about a third of the gain, so it can sit behind
// this lead.
const Timbre kSupersaw = analog(0.0f, 5, 30, 5200, 1.0f, 0.004f, 0.3f, 0.8f, 0.07f, 0.45f);
const Timbre kSupersawPad = analog(0.0f, 5, 24, 3200, 0.0f, 0.01f, 0.5f, 0.9f, 0.25f, 0.16f);
const Timbre kSteelGuitar = pluck(0.8f, 2.2f, 0.55f);
// Differs from kSteelGuitar mainly by its drive of 0.75. Drive flattens the peaks of a note and so
// makes it sound louder and longer, which is worth remembering when changing its gain.
const Timbre kCrunchGuitar = driven(pluck(0.75f, 1.8f, 0.5f), 0.75f);
const Timbre kLeadGuitar = with_vibrato(driven(pluck(0.85f, 1.4f, 0.6f), 0.9f), 18);
const Timbre kSteelPan = fm(2.0f, 1.6f, 0.3f, 0.8f, 0.0f, 0.35f, 0.75f);

// ---- Genres ----------------------------------------------------------------

constexpr Modes kBrightModes = {ModeId::Major, ModeId::MajorPentatonic, ModeId::Lydian};
// Shared by hip-hop-pop and pop-rock, so a change here moves both genres.
constexpr Modes kDarkModes = {ModeId::Minor, ModeId::Dorian, ModeId::MinorPentatonic};
// Used by synth-pop, dance and bossa. Each mode list has exactly three entries, and the array
// would fill a missing one with the enum's zero value without an error.
constexpr Modes kMixedModes = {ModeId::Major, ModeId::Dorian, ModeId::Mixolydian};
// Used by chiptune and waltz.
constexpr Modes kFolkModes = {ModeId::Major, ModeId::HarmonicMinor, ModeId::Minor};
// Used by funk-pop and swing, which both also ask for seventh chords in their rows.
constexpr Modes kBluesyModes = {ModeId::Mixolydian, ModeId::Dorian, ModeId::MinorPentatonic};

// Each string is one bar with four steps to the beat, so a genre in 4 needs 16 characters, and a
// dot is an empty step. In the first pattern here the first string hits steps 0, 4, 8 and 12,
// which are the four beats, and the third hits 4 and 12, beats two and four. The strings are told
// apart by position alone, so an unused one must stay as an empty entry.
const std::array<DrumPattern, 2> kSynthPopDrums = {{
    {"X...x...X...x...", "", "....X.......X...", "..x...x...x...x.", "", "", ""},
    {"X.....x.X.......", "....X.......X...", "", "x.x.x.x.x.x.x.x.", "", "", ""},
}};
// The first string hits all four beats in both patterns, and the fifth fills the gaps at steps 2,
// 6, 10 and 14. The dance bass and chords lean on those same gaps.
const std::array<DrumPattern, 2> kDanceDrums = {{
    {"X...X...X...X...", "", "....X.......X...", "x.xxx.xxx.xxx.xx", "..x...x...x...x.", "", ""},
    {"X...X...X...X...", "....X.......X...", "....X.......X...", "xxxxxxxxxxxxxxxx", "..x...x...x...x.", "", ""},
}};
const std::array<DrumPattern, 2> kBalladDrums = {{
    {"X.......x.x.....", "........X.......", "", "x...x...x...x...", "", "", ""},
    {"X.........x.....", "", "", "", "", "....x.......x...", "x.x.x.x.x.x.x.x."},
}};
// The first string of the first pattern hits steps 0, 3, 6, 10 and 13. The first funk bass line
// plays on all five of those and adds 8 and 15, so when the two meet, bass and drum lock together;
// move a hit in one and check the other.
const std::array<DrumPattern, 2> kFunkDrums = {{
    {"X..x..x...X..x..", "....X..o.o..X..o", "", "xoxoxoxoxoxoxoxo", "", "", ""},
    {"X.x...x.X..x....", "....X.......X.o.", "", "x.xxx.xxx.xxx.xx", "..........x.....", "", ""},
}};
// The first pattern leaves the opening beat of its first string empty and puts the weight on step
// 8, the third beat. The chords answer on steps 2, 6, 10 and 14, between the beats.
const std::array<DrumPattern, 2> kIslandDrums = {{
    {"........X.......", "", "", "..x...x...x...x.", "", "........X.......", "xoxoxoxoxoxoxoxo"},
    {"X.......X.......", "....X.......X...", "", "", "", "..x...x...x...x.", "x.x.x.x.x.x.x.x."},
}};
const std::array<DrumPattern, 2> kChipDrums = {{
    {"X...X...X..xX...", "....X.......X...", "", "x.x.x.x.x.x.x.x.", "", "", ""},
    {"X.X...X.X.X...X.", "....X.......X..x", "", "xxxxxxxxxxxxxxxx", "", "", ""},
}};
const std::array<DrumPattern, 2> kHipHopDrums = {{
    {"X......xX.x.....", "", "....X.......X...", "x.x.xxx.x.x.xxxx", "", "", ""},
    {"X.....X...X.....", "", "....X.......X...", "xxx.x.x.xxx.x.xx", "", "", ""},
}};
// These bars have 12 steps, because the waltz row has a meter of 3 and each beat takes four steps.
// The drums, bass and chords of a genre must all match its meter, so a waltz pattern cannot be
// lent to another row or the other way round.
const std::array<DrumPattern, 2> kWaltzDrums = {{
    {"X...........", "....x...x...", "", "x.x.x.x.x.x.", "", "", ""},
    {"X.......x...", "", "", "", "", "....x...x...", "xoxoxoxoxoxo"},
}};
// The sixth string of the first pattern hits steps 0, 3, 6, 10 and 13, the same steps as the first
// bossa chord pattern.
const std::array<DrumPattern, 2> kBossaDrums = {{
    {"X..xX..xX..xX..x", "", "", "", "", "x..x..x...x..x..", "xoxoxoxoxoxoxoxo"},
    {"X..xX..xX..xX..x", "", "", "x.x.x.x.x.x.x.x.", "", "..x..x...x..x...", ""},
}};
const std::array<DrumPattern, 2> kRockDrums = {{
    {"X.....x.X.x.....", "....X.......X...", "", "x.x.x.x.x.x.x.x.", "", "", ""},
    {"X.X.....X.X.....", "....X.......X...", "", "xxxxxxxxxxxxxxxx", "", "", ""},
}};
const std::array<DrumPattern, 2> kAcousticDrums = {{
    {"X.....x...x.....", "....X.......X...", "", "", "", "", "x.xxx.xxx.xxx.xx"},
    {"X.......X..x....", "....X.......X..o", "", "", "", "", "xoxoxoxoxoxoxoxo"},
}};
// The patterns are written on an even grid, with hits at 0, 4, 6, 8, 12 and 14 in the fourth
// string. The uneven feel is a separate number, the 0.6 in the swing column of the genre's row, so
// do not try to write it into the steps.
const std::array<DrumPattern, 2> kSwingDrums = {{
    {"X.......X.......", "....x.......x...", "", "x...x.x.x...x.x.", "", "", ""},
    {"X.......X.......", "", "", "x...x.x.x...x.x.", "", "....x.......x...", ""},
}};

// Bass lines use the same step grid as the drums, one character a step, so their length must also
// be four times the meter.
constexpr std::array<std::string_view, 2> kSynthPopBass = {"R.R.R.R.R.R.R.R.", "R..R..R.R..R..R."};
// The first line plays on steps 2, 6, 10 and 14, half a beat after each kick, so the two low
// sounds do not compete. The second plays on the beats as well and relies more on the row's
// sidechain of 0.85 to make room.
constexpr std::array<std::string_view, 2> kDanceBass = {"..O...O...O...O.", "R.O.R.O.R.O.R.O."};
constexpr std::array<std::string_view, 2> kBalladBass = {"R-------F-------", "R-----------R---"};
constexpr std::array<std::string_view, 2> kFunkBass = {"R..O..R.R.F..O.R", "R-.R..O.R..R.F.O"};
constexpr std::array<std::string_view, 2> kIslandBass = {"R--.F...R--.O...", "R-..R-..F-..R-.."};
constexpr std::array<std::string_view, 2> kChipBass = {"RORORORORORORORO", "R.R.O.R.R.R.F.O."};
constexpr std::array<std::string_view, 2> kHipHopBass = {"R------.R-R-----", "R-----R---R-----"};
// Both lines start on the first beat, and the waltz chords come in on steps 4 and 8, beats two and
// three. Together they give the one-two-three of the dance.
constexpr std::array<std::string_view, 2> kWaltzBass = {"R---....F---", "R---........"};
constexpr std::array<std::string_view, 2> kBossaBass = {"R--.F-..R--.F-..", "R--.F-.RR--.F-.W"};
constexpr std::array<std::string_view, 2> kRockBass = {"R.R.R.R.R.R.RR.R", "R.R.R.R.F.F.O.O."};
constexpr std::array<std::string_view, 2> kAcousticBass = {"R---F---R---F---", "R-----.RF---R---"};
// Four notes to the bar, one on each beat at steps 0, 4, 8 and 12, make the walking line.
constexpr std::array<std::string_view, 2> kSwingBass = {"R---T---F---W---", "R---O---F---W---"};

constexpr std::array<std::string_view, 2> kSynthPopComp = {"a.a.a.a.a.a.a.a.", "C-..C-..C-..C-.."};
// The first pattern falls on steps 2, 6, 10 and 14, between the kicks, where the sidechained sound
// has had time to come back up.
constexpr std::array<std::string_view, 2> kDanceComp = {"..C-..C-..C-..C-", ".C..C..C.C..C..C"};
constexpr std::array<std::string_view, 2> kBalladComp = {"a.a.a.a.a.a.a.a.", "C-------a.a.a.a."};
constexpr std::array<std::string_view, 2> kFunkComp = {".C..C.-C..C..C.C", "..C.C..C..C.C..C"};
constexpr std::array<std::string_view, 2> kIslandComp = {"..C...C...C...C.", "..C-..C-..C-..C-"};
// The first pattern fills all 16 steps, which is why kChipArp needs its short decay and release.
constexpr std::array<std::string_view, 2> kChipComp = {"aaaaaaaaaaaaaaaa", "a.aaa.aaa.aaa.aa"};
constexpr std::array<std::string_view, 2> kHipHopComp = {"C-------..C-----", "C-----..C-------"};
constexpr std::array<std::string_view, 2> kWaltzComp = {"....C...C...", "....C-..C-.."};
constexpr std::array<std::string_view, 2> kBossaComp = {"C..C..C...C..C..", "C.C..C.C..C..C.."};
constexpr std::array<std::string_view, 2> kRockComp = {"C.C.C.C.C.C.C.C.", "C---C---C-.CC---"};
// The hits fall on even steps, the eighth notes of a steady strumming hand. The acoustic row also
// sets strum.
constexpr std::array<std::string_view, 2> kAcousticComp = {"C-C-C.C-C-C.C.C.", "C---C.C-C-C.C---"};
constexpr std::array<std::string_view, 2> kSwingComp = {"C-....C.........", "....C-......C-.."};

// Leads: each genre as many as it has songs, and no lead in two genres, so
// no two clips share one (style.cpp deals them in turn).
const std::array<Timbre, 4> kSynthPopLeads = {
    kSawLead, kSquareLead, with_vibrato(analog(0.5f, 2, 6, 3000, 1.8f, 0.006f, 0.25f, 0.7f, 0.06f, 0.5f), 10),
    with_vibrato(analog(0.0f, 3, 12, 1500, 1.0f, 0.008f, 0.3f, 0.75f, 0.07f, 0.5f), 14)};
// The size is written out, so an array given fewer timbres than its size still compiles and fills
// the rest with default ones. When adding or removing a lead, change the number too.
const std::array<Timbre, 4> kDanceLeads = {kSupersaw, analog(0.1f, 2, 7, 1600, 3.0f, 0.01f, 0.25f, 0.75f, 0.06f, 0.55f),
                                           analog(0.9f, 3, 18, 4000, 1.0f, 0.004f, 0.3f, 0.8f, 0.06f, 0.45f),
                                           analog(0.0f, 2, 10, 3500, 4.0f, 0.002f, 0.2f, 0.3f, 0.08f, 0.55f)};
// Several genres have a soft() lead with nearly the same envelope, told apart by colour and
// vibrato: 0.08 and 20 cents here, 0.05 and 24 in kWhistle, 0.1 and 28 for island, 0.03 and 18 for
// bossa. Making two of them equal would break the rule that no lead is shared.
const std::array<Timbre, 3> kBalladLeads = {kFlute, soft(0.004f, 0.2f, 0.8f, 0.06f, 0.08f, 20, 0.75f), kBell};
const std::array<Timbre, 4> kFunkLeads = {kOrganLead, kBrass,
                                          analog(0.0f, 2, 9, 2600, 2.5f, 0.006f, 0.2f, 0.6f, 0.06f, 0.5f),
                                          analog(0.55f, 1, 0, 3000, 3.0f, 0.002f, 0.15f, 0.4f, 0.06f, 0.5f)};
const std::array<Timbre, 3> kIslandLeads = {kMarimba, kSteelPan, soft(0.004f, 0.2f, 0.8f, 0.06f, 0.1f, 28, 0.75f)};
const std::array<Timbre, 4> kChipLeads = {
    kChipLead, with_vibrato(analog(0.6f, 1, 0, 9000, 0.0f, 0.002f, 0.15f, 0.75f, 0.05f, 0.4f), 16),
    soft(0.002f, 0.15f, 0.8f, 0.05f, 0.0f, 20, 0.8f),
    with_vibrato(analog(1.0f, 1, 0, 9000, 0.0f, 0.002f, 0.1f, 0.5f, 0.04f, 0.45f), 30)};
// Three FM leads with ratios of 3, 5 and 1. The second is close to kMusicBox, which also has a
// ratio of 5, and stays distinct through its lower index and longer decay.
const std::array<Timbre, 4> kHipHopLeads = {
    fm(3.0f, 2.0f, 0.5f, 0.9f, 0.0f, 0.5f, 0.6f), fm(5.0f, 1.0f, 0.15f, 0.8f, 0.0f, 0.35f, 0.65f),
    fm(1.0f, 1.5f, 0.3f, 1.2f, 0.2f, 0.3f, 0.55f), soft(0.01f, 0.2f, 0.85f, 0.07f, 0.3f, 14, 0.8f)};
const std::array<Timbre, 3> kWaltzLeads = {kMusicBox,
                                           with_vibrato(organ({1.0f, 0.2f, 0.6f, 0.1f}, 0.008f, 0.06f, 0.45f), 10),
                                           soft(0.005f, 0.2f, 0.85f, 0.07f, 0.25f, 20, 0.8f)};
const std::array<Timbre, 4> kBossaLeads = {soft(0.005f, 0.2f, 0.85f, 0.07f, 0.12f, 14, 0.8f), kVibes,
                                           soft(0.004f, 0.2f, 0.8f, 0.06f, 0.03f, 18, 0.75f), pluck(0.5f, 1.0f, 0.8f)};
// All three are driven plucks, with a drive of 0.9, 0.4 and 1.0 and vibrato of 18, 14 and 25
// cents. The rising drive keeps a plucked note audible for longer.
const std::array<Timbre, 3> kRockLeads = {kLeadGuitar, with_vibrato(driven(pluck(0.8f, 1.4f, 0.6f), 0.4f), 14),
                                          with_vibrato(driven(pluck(0.9f, 1.6f, 0.55f), 1.0f), 25)};
const std::array<Timbre, 4> kAcousticLeads = {
    kWhistle, kPluckLead, analog(0.3f, 2, 5, 2200, 1.0f, 0.01f, 0.25f, 0.7f, 0.06f, 0.5f), pluck(0.9f, 0.5f, 0.8f)};
// The first is a near relative of kVibes, with the same ratio of 4 but a lower index and a longer
// decay.
const std::array<Timbre, 4> kSwingLeads = {
    fm(4.0f, 1.0f, 0.4f, 1.5f, 0.05f, 0.45f, 0.7f),
    with_vibrato(organ({1.0f, 0.8f, 0.2f, 0.3f}, 0.008f, 0.06f, 0.45f), 8),
    analog(0.15f, 2, 6, 900, 2.5f, 0.012f, 0.25f, 0.75f, 0.06f, 0.6f),
    with_vibrato(analog(0.9f, 1, 0, 1800, 0.5f, 0.012f, 0.3f, 0.8f, 0.06f, 0.55f), 12)};

// Unlike leads, keys may be shared: kStab serves synth-pop and dance, and kEPiano and kPopPiano
// serve both hip-hop-pop and swing. An edit to one of those instruments reaches every genre that
// lists it.
const std::array<Timbre, 1> kSynthPopKeys = {kStab};
const std::array<Timbre, 1> kDanceKeys = {kStab};
const std::array<Timbre, 1> kBalladKeys = {kGrandPiano};
const std::array<Timbre, 2> kFunkKeys = {kClav, kEPiano};
const std::array<Timbre, 2> kIslandKeys = {kOrganKeys, kClav};
const std::array<Timbre, 1> kChipKeys = {kChipArp};
const std::array<Timbre, 2> kHipHopKeys = {kEPiano, kPopPiano};
const std::array<Timbre, 1> kWaltzKeys = {kAccordion};
const std::array<Timbre, 1> kBossaKeys = {kNylon};
const std::array<Timbre, 1> kRockKeys = {kCrunchGuitar};
const std::array<Timbre, 1> kAcousticKeys = {kSteelGuitar};
const std::array<Timbre, 2> kSwingKeys = {kEPiano, kPopPiano};

const std::array<Timbre, 2> kSynthPopBasses = {kSynthBass, kFmBass};
const std::array<Timbre, 2> kDanceBasses = {kSynthBass, kFmBass};
const std::array<Timbre, 2> kBalladBasses = {kSubBass, kRoundBass};
const std::array<Timbre, 2> kFunkBasses = {kFmBass, kSynthBass};
const std::array<Timbre, 2> kIslandBasses = {kRoundBass, kSubBass};
const std::array<Timbre, 1> kChipBasses = {kChipSquareBass};
// A single choice, as the mix of this genre is built around it: its bass level of 1.6 is the
// highest in the table.
const std::array<Timbre, 1> kHipHopBasses = {kBoomBass};
const std::array<Timbre, 2> kWaltzBasses = {kRoundBass, kPluckBass};
const std::array<Timbre, 2> kBossaBasses = {kPluckBass, kRoundBass};
const std::array<Timbre, 1> kRockBasses = {kDrivenBass};
const std::array<Timbre, 2> kAcousticBasses = {kPluckBass, kRoundBass};
const std::array<Timbre, 2> kSwingBasses = {kPluckBass, kRoundBass};

// Pads and the pad level go together. The four genres that list pads have a level above zero, and
// the eight that pass kNoPad have 0.0, so giving a genre a pad means changing both its list and
// its level.
const std::array<Timbre, 1> kDancePads = {kSupersawPad};
const std::array<Timbre, 1> kBalladPads = {kStringPad};
const std::array<Timbre, 1> kHipHopPads = {kWarmPad};

// Levels are read as voice, lead, keys, pad, bass, drums, hats. Tone mixes units: {-3, 3, 2500, 3}
// means low −3 dB, mid +3 dB at 2500 Hz and high +3 dB. To set strum a row must spell out the
// sidechain before it, as bossa does with 0.0f, true; a lone true would convert to a sidechain of
// 1.0 and still compile.
Production production(KitStyle kit, std::array<float, 7> levels, float room, float damping, std::array<float, 4> tone,
                      float sidechain = 0.0f, bool strum = false, bool power_chords = false) {
  Production p;
  p.low_db = tone[0], p.mid_db = tone[1], p.mid_hz = tone[2], p.high_db = tone[3];
  p.kit = kit;
  p.voice = levels[0], p.lead = levels[1], p.keys = levels[2], p.pad = levels[3];
  p.bass = levels[4], p.drums = levels[5], p.hats = levels[6];
  p.room = room, p.damping = damping, p.sidechain = sidechain;
  p.strum = strum, p.power_chords = power_chords;
  return p;
}

using K = KitStyle;
//  name         bpm       meter swing 7ths  reverb echo
const std::array<Genre, 12> kGenres = {{
    {"synth-pop", 104, 130, 4, 0.0, false, 0.22f, 0.18f, kMixedModes, kSynthPopDrums, kSynthPopBass, kSynthPopComp,
     kSynthPopLeads, kSynthPopKeys, kSynthPopBasses, kPads,
     //                   voice lead keys pad  bass drums hats     room damp  tone: low, mid dB and Hz, high
     production(K::Studio, {1.0f, 0.8f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, 0.5f, 0.4f, {-3, 3, 2500, 3}, 0.3f)},
    {"dance", 116, 138, 4, 0.0, true, 0.18f, 0.08f, kMixedModes, kDanceDrums, kDanceBass, kDanceComp, kDanceLeads,
     kDanceKeys, kDanceBasses, kDancePads,
     production(K::Studio, {1.3f, 0.9f, 0.8f, 1.8f, 1.1f, 1.25f, 1.5f}, 0.55f, 0.3f, {2, -3, 800, 3}, 0.85f)},
    {"ballad", 64, 90, 4, 0.0, false, 0.35f, 0.15f, kBrightModes, kBalladDrums, kBalladBass, kBalladComp, kBalladLeads,
     kBalladKeys, kBalladBasses, kBalladPads,
     production(K::Studio, {1.15f, 0.45f, 1.6f, 0.8f, 0.7f, 0.4f, 0.4f}, 0.85f, 0.55f, {1, -1, 1200, -2})},
    {"funk-pop", 90, 116, 4, 0.15, true, 0.12f, 0.05f, kBluesyModes, kFunkDrums, kFunkBass, kFunkComp, kFunkLeads,
     kFunkKeys, kFunkBasses, kNoPad,
     production(K::Studio, {1.0f, 0.8f, 1.4f, 0.0f, 1.35f, 1.1f, 1.3f}, 0.3f, 0.6f, {1, 3, 600, 0})},
    {"island", 80, 106, 4, 0.1, false, 0.2f, 0.2f, kBrightModes, kIslandDrums, kIslandBass, kIslandComp, kIslandLeads,
     kIslandKeys, kIslandBasses, kNoPad,
     production(K::Hand, {1.0f, 1.1f, 1.1f, 0.0f, 1.2f, 0.9f, 1.0f}, 0.45f, 0.5f, {0, 3, 3000, 0})},
    {"chiptune", 132, 158, 4, 0.0, false, 0.08f, 0.12f, kFolkModes, kChipDrums, kChipBass, kChipComp, kChipLeads,
     kChipKeys, kChipBasses, kNoPad,
     production(K::Chip, {1.0f, 1.2f, 1.1f, 0.0f, 1.0f, 1.0f, 1.1f}, 0.15f, 0.2f, {-5, 3, 1800, 3})},
    {"hip-hop-pop", 76, 102, 4, 0.3, true, 0.25f, 0.1f, kDarkModes, kHipHopDrums, kHipHopBass, kHipHopComp,
     kHipHopLeads, kHipHopKeys, kHipHopBasses, kHipHopPads,
     production(K::Boom, {1.1f, 0.6f, 0.7f, 0.7f, 1.6f, 1.3f, 1.6f}, 0.4f, 0.5f, {3, -3, 1200, 2}, 0.25f)},
    {"waltz", 132, 168, 3, 0.0, false, 0.28f, 0.1f, kFolkModes, kWaltzDrums, kWaltzBass, kWaltzComp, kWaltzLeads,
     kWaltzKeys, kWaltzBasses, kNoPad,
     production(K::Studio, {1.0f, 1.0f, 1.3f, 0.0f, 0.9f, 0.55f, 0.6f}, 0.65f, 0.6f, {-2, 4, 900, 1})},
    {"bossa", 98, 124, 4, 0.0, true, 0.2f, 0.08f, kMixedModes, kBossaDrums, kBossaBass, kBossaComp, kBossaLeads,
     kBossaKeys, kBossaBasses, kNoPad,
     production(K::Brushes, {1.0f, 0.7f, 1.4f, 0.0f, 0.9f, 0.7f, 0.8f}, 0.45f, 0.7f, {-2, 4, 400, -3}, 0.0f, true)},
    {"pop-rock", 124, 150, 4, 0.0, false, 0.15f, 0.08f, kDarkModes, kRockDrums, kRockBass, kRockComp, kRockLeads,
     kRockKeys, kRockBasses, kNoPad,
     production(K::Studio, {0.95f, 0.6f, 1.5f, 0.0f, 1.1f, 1.2f, 1.0f}, 0.35f, 0.4f, {1, 4, 1200, -1}, 0.0f, true,
                true)},
    {"acoustic", 86, 112, 4, 0.0, false, 0.25f, 0.1f, kBrightModes, kAcousticDrums, kAcousticBass, kAcousticComp,
     kAcousticLeads, kAcousticKeys, kAcousticBasses, kNoPad,
     production(K::Hand, {1.5f, 0.6f, 1.4f, 0.0f, 0.9f, 0.8f, 1.0f}, 0.45f, 0.55f, {-3, -3, 300, 4}, 0.0f, true)},
    {"swing", 100, 126, 4, 0.6, true, 0.22f, 0.05f, kBluesyModes, kSwingDrums, kSwingBass, kSwingComp, kSwingLeads,
     kSwingKeys, kSwingBasses, kNoPad,
     production(K::Brushes, {1.0f, 0.8f, 1.2f, 0.0f, 1.0f, 0.8f, 1.0f}, 0.5f, 0.6f, {1, -3, 500, 1})},
}};

}  // namespace

// The span views the table itself, which lives as long as the program, so callers may keep it. The
// timbres are built during static initialisation, so code that runs in another file's static
// initialisers may call this before the table is ready.
std::span<const Genre> genres() { return kGenres; }

}  // namespace contentgen::audio
