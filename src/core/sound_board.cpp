/*
 * Turns game events into sound: a fixed table gives each cue an effect and a pitch, and the board
 * plays it through audio sources on one object kept across screens. The first play, or an earlier
 * prepare, builds that object and fills an array of sources indexed by cue; playing is then a
 * lookup. Creating the board also hooks button clicks, so presses sound through the same path as
 * other cues.
 */
#include "core/sound_board.hpp"

#include <string>

#include "platform/engine/object.hpp"
#include "platform/ui/button.hpp"

namespace velora {
namespace {

// Rows are found by using the cue's value as an index, so they must stand in the order of Cue. The
// check below compares only the number of rows, and both it and the source array need Widen to
// stay the last cue.
constexpr SoundCue kTable[] = {
    {Cue::Button, "button", 1.0f, "a button pressed, by pointer, keys or controller"},
    {Cue::Tap, "tap", 1.0f, "a tap on a game piece that is neither right nor wrong (a turn, an empty pad)"},
    {Cue::Right, "right", 1.0f, "a right answer or a right tap"},
    {Cue::Wrong, "wrong", 1.0f, "a wrong answer or a wrong tap"},
    {Cue::Flower, "flower", 1.0f, "flowers collected"},
    {Cue::LifeLost, "heart", 0.8f, "a life lost"},
    {Cue::LifeGained, "heart", 1.2f, "a life won back"},
    {Cue::StarLanding, "star", 1.0f, "a star landing on the results card (higher for each one)"},
    {Cue::NewBest, "win", 1.0f, "a new best score, with the confetti"},
    {Cue::MissionBadge, "pop", 1.0f, "the daily-mission badge popping up"},
    {Cue::Results, "whoosh", 1.0f, "the results card flying in"},
    {Cue::Tick, "tick", 1.0f, "each second of a countdown"},
    {Cue::Go, "go", 1.0f, "the end of a countdown: go"},
    {Cue::Win, "win", 1.0f, "a won duel, a solved puzzle, the games unlocked"},
    {Cue::Lose, "lose", 1.0f, "a lost game"},
    {Cue::Catch, "catch", 1.0f, "an orb caught late (NOT BAD)"},
    {Cue::Perfect, "perfect", 1.0f, "an orb caught PERFECT"},
    {Cue::Good, "good", 1.0f, "an orb caught GOOD, a pair found"},
    {Cue::Miss, "miss", 1.0f, "an orb missed"},
    {Cue::Jump, "jump", 1.0f, "a jump"},
    {Cue::Coin, "coin", 1.0f, "a coin picked up"},
    {Cue::Flip, "flip", 1.0f, "a card turned over"},
    {Cue::Hit, "hit", 1.0f, "a collision with a monster"},
    {Cue::Land, "land", 1.0f, "a ball landing on a block"},
    {Cue::Fall, "fall", 1.0f, "a ball lost off the blocks"},
    {Cue::Widen, "whoosh", 1.0f, "the puzzle's window widening"},
};
static_assert(std::size(kTable) == static_cast<size_t>(Cue::Widen) + 1, "every cue has its row");

std::string resource_of(const SoundCue& row) { return "Sfx/" + std::string(row.effect); }

}  // namespace

std::span<const SoundCue> sound_table() { return kTable; }

const SoundCue& sound_cue(Cue cue) { return kTable[static_cast<size_t>(cue)]; }

platform::AudioClip sound_clip(platform::Engine& engine, Cue cue) {
  return engine.resources().audio(resource_of(sound_cue(cue)));
}

SoundBoard::SoundBoard(platform::Engine& engine) : engine_(engine) {
  engine.system<platform::ButtonClicks>().on_click = [&engine](const platform::Button&) {
    play_sound(engine, Cue::Button);
  };
}

void SoundBoard::prepare() {
  // The holder's handle goes empty if the object is destroyed, and then everything is built anew.
  if (holder_) return;
  platform::Object& holder = engine_.create("SoundBoard");
  engine_.keep_across_screens(holder);
  holder_ = &holder;
  // Cues that share an effect share its source: one decode, one voice.
  for (const SoundCue& row : kTable) {
    platform::AudioSource* shared = nullptr;
    // Rows are filled in order, so an earlier row with the same effect already has its source:
    // LifeGained finds the heart source made for LifeLost.
    for (const SoundCue& earlier : kTable) {
      if (&earlier == &row) break;
      if (earlier.effect == row.effect) shared = sources_[static_cast<size_t>(earlier.cue)].get();
    }
    if (!shared) {
      shared = &holder.add<platform::AudioSource>();
      shared->set_clip(sound_clip(engine_, row.cue));
    }
    sources_[static_cast<size_t>(row.cue)] = shared;
  }
}

void SoundBoard::play(Cue cue) {
  prepare();
  platform::AudioSource* source = sources_[static_cast<size_t>(cue)].get();
  if (!source) return;
  source->stop();
  // A shared source keeps the pitch of its last cue, so it is set on each play: heart sounds at
  // 0.8 for LifeLost and at 1.2 for LifeGained.
  source->set_pitch(sound_cue(cue).pitch);
  source->play();
}

const platform::AudioSource* SoundBoard::source(Cue cue) const { return sources_[static_cast<size_t>(cue)].get(); }

}  // namespace velora
