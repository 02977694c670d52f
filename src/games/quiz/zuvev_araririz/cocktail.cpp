/*
 * Runs the quiz as two coroutines that hand over to each other: NewRound deals the songs and opens
 * picking, ClickSubmit starts Reveal, and Reveal starts the next NewRound or ends on the results
 * panel. While checkin is set, taps and submits are ignored, so the picks can't change during
 * set-up or reveal. Songs are numbered by their index in theLib and options by their slot, 0 to 5;
 * _OpIDs maps slot to song. The three audio sources made in start() serve the mix, the songs
 * played alone and the wrong-pick sound.
 */
#include "games/quiz/zuvev_araririz/cocktail.hpp"

#include <algorithm>

#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "core/randomize_global.hpp"
#include "games/quiz/common/shown.hpp"
#include "hub/end_game.hpp"

namespace velora {
using platform::Sequence;
using platform::wait;

void Cocktail::start() {
  // A title's index here is also the song number given to ASongFromResource, so this order must
  // not be changed on its own.
  theLib.assign(MyCommon::SongList.begin(), MyCommon::SongList.end());
  for (auto& slot : mPlayers) {
    platform::AudioSource& source = object().add<platform::AudioSource>();
    source.set_volume(kMixVolume);
    source.set_loop(false);
    slot = &source;
  }
  set_shown(_Pregame, false);
  set_shown(_PlayUI, false);
  set_shown(_Over, false);
  set_shown(_Pregame, true);
}

void Cocktail::ClickPlay() {
  set_shown(_Pregame, false);
  set_shown(_PlayUI, false);
  set_shown(_Over, false);
  theScore = 0;
  roundCount = 0;
  if (platform::Text* t = scoreText.get()) t->text = "0";
  // One life for each heart the layout added, so the hearts on screen set the length of the game.
  _Lives = static_cast<int>(_Hearts.size());
  CheckShowLives();
  set_shown(_QuizArea, false);
  set_shown(_PlayUI, true);
  run(NewRound());
}

Sequence Cocktail::NewRound() {
  set_shown(_QuizArea, false);
  checkin = true;  // no picks while the round is set up
  co_await wait(kRoundSetUp);

  const int titles = static_cast<int>(theLib.size());
  // rdArray is a shuffled deck dealt three at a time, so no song plays twice before a reshuffle.
  // With 20 titles the rounds start at 0, 3, up to 15; at 18, 18 + 3 >= 20 brings a new deck.
  // ClickPlay zeroes roundCount, which gives each game its own shuffle.
  if (roundCount + kPlaying >= titles) {
    roundCount = 0;
    rdArray = RandomizeGlobal::CreatAnSimpleIntArray(titles);
    RandomizeGlobal::ShuffleInt(rdArray);
  } else if (roundCount == 0) {
    rdArray = RandomizeGlobal::CreatAnSimpleIntArray(titles);
    RandomizeGlobal::ShuffleInt(rdArray);
  }
  std::array<int, kPlaying> playing{};
  for (int k = 0; k < kPlaying; ++k) playing[k] = rdArray[static_cast<size_t>(roundCount + k)];
  roundCount += kPlaying;

  // The wrong options come from the songs not playing, so no title shows twice. Three are taken
  // below, which needs at least six titles in theLib.
  std::vector<int> others;
  for (int song = 0; song < titles; ++song) {
    if (!aCorrectSong(song, playing)) others.push_back(song);
  }
  others = RandomizeGlobal::ShuffleListInt(others);
  _OpIDs.clear();
  for (int k = 0; k < kPlaying; ++k) {
    _OpIDs.push_back(playing[k]);
    _OpIDs.push_back(others[static_cast<size_t>(k)]);
    if (platform::AudioSource* source = mPlayers[k].get()) source->set_clip(MyUtils::ASongFromResource(playing[k]));
  }
  // The loop above alternates playing and other songs; without this shuffle the right answers
  // would sit in slots 0, 2 and 4.
  _OpIDs = RandomizeGlobal::ShuffleListInt(_OpIDs);

  correctPicks = {};
  int found = 0;
  for (int i = 0; i < kOptions; ++i) {
    set_back(i, _CLForBack[0]);
    if (platform::Text* name = _OName[i].get()) name->text = theLib[static_cast<size_t>(_OpIDs[i])];
    set_shown(_OCorrect[i], false);
    set_shown(_OWrong[i], false);
    // _OpIDs[i] is a song number, but what goes into correctPicks is the slot i, which Reveal
    // compares with later. The test on found keeps the write inside the array.
    if (aCorrectSong(_OpIDs[i], playing) && found < kPlaying) {
      correctPicks[found++] = i;
      MyUtils::_DebugOnEditor(composed_key("Correct Pick = ", i));
    }
  }
  co_await platform::end_of_frame();

  set_shown(_QuizArea, true);
  pCount = 0;
  _Picked.assign(kOptions, false);
  checkin = false;
  ShowPlayStatus(0);
  set_shown(_CheckSign, false);
  CallMusic(true);
}

void Cocktail::TapAnOptions(int oID) {
  // _Picked is empty until the first round has filled it, so its size is tested before it is
  // indexed.
  if (checkin || oID < 0 || oID >= kOptions || _Picked.size() != kOptions) return;
  // A second tap takes a pick back and hides the submit button again. With three already picked, a
  // tap on a fourth option does nothing.
  if (_Picked[oID]) {
    set_back(oID, _CLForBack[0]);
    --pCount;
    ShowPlayStatus(0);
    _Picked[oID] = false;
  } else if (pCount < kPlaying) {
    set_back(oID, _CLForBack[1]);
    ++pCount;
    _Picked[oID] = true;
    if (pCount == kPlaying) ShowPlayStatus(1);
  }
}

void Cocktail::ClickStatusPlay() {
  // Both ways round: the mix always starts again from the top.
  CallMusic(false);
  CallMusic(true);
}

void Cocktail::ClickSubmit() {
  if (checkin || pCount != kPlaying) return;
  CallMusic(false);
  run(Reveal());
}

Sequence Cocktail::Reveal() {
  ShowPlayStatus(2);
  checkin = true;
  co_await wait(kBeforeReveal);
  for (int i = 0; i < kOptions; ++i) {
    if (platform::RectTransform* sign = _CheckSign.get()) {
      sign->anchored_position = pForCheck[i];
      sign->object().set_active(true);
    }
    const bool picked = _Picked[i];
    if (aCorrectSong(i, correctPicks)) {
      set_back(i, _CLForBack[2]);
      if (picked) {
        set_shown(_OCorrect[i], true);
        ++theScore;
        if (platform::Text* t = scoreText.get()) t->text = composed_key("", theScore);
      }
      // Player 0 is borrowed for the solo and loses its clip from the mix; NewRound gives all
      // three players new clips before the next mix.
      platform::AudioSource* solo = mPlayers[0].get();
      if (solo) {
        solo->set_clip(MyUtils::ASongFromResource(_OpIDs[i]));
        solo->play();
      }
      co_await wait(kRightSongAlone);
      // The reference is read again because the source may have gone during the two-second wait.
      if ((solo = mPlayers[0].get())) solo->stop();
      continue;
    }
    set_back(i, _CLForBack[3]);
    if (picked) {
      set_shown(_OWrong[i], true);
      if (platform::AudioSource* solo = mPlayers[0].get()) {
        solo->set_clip(soundFX[1]);
        solo->play();
      }
      --_Lives;
      CheckShowLives();
    }
    co_await wait(kOtherOption);
    // Lives are lost only on options that were not playing, so this is the one place to test them.
    // The game can end in mid-reveal: if the last heart goes at slot 1, slots 2 to 5 are not
    // revealed and picks there don't score.
    if (_Lives <= 0) {
      set_shown(_PlayUI, false);
      co_await wait(kBeforeResults);
      if (platform::Object* over = _Over.get()) {
        // The results are filled in before the panel is switched on, so it doesn't appear with
        // blank lines.
        if (auto* results = over->get<EndGame>()) results->showTheOver(theScore);
        over->set_active(true);
      }
      co_return;
    }
  }
  run(NewRound());
}

void Cocktail::ShowPlayStatus(int pro) {
  set_shown(_STPlay, pro == 0);
  set_shown(_STSubmit, pro == 1);
  set_shown(_STCheck, pro == 2);
}

void Cocktail::CallMusic(bool toPlay) {
  std::array<platform::AudioSource*, kPlaying> playing{};
  size_t count = 0;
  for (const auto& slot : mPlayers) {
    platform::AudioSource* source = slot.get();
    if (!source) continue;
    source->stop();
    playing[count++] = source;
  }
  // The mix is only a mix if the three songs line up: they start on one
  // sample, once the last of their clips has decoded.
  if (toPlay) platform::AudioSource::play_together(std::span(playing.data(), count));
}

void Cocktail::CheckShowLives() {
  for (size_t i = 0; i < _Hearts.size(); ++i) {
    if (platform::Image* heart = _Hearts[i].get()) {
      // With two lives left of three, hearts 0 and 1 are bright and heart 2 is dimmed.
      heart->color = static_cast<int>(i) < _Lives ? platform::Color{1, 1, 1, 1}
                                                  : platform::Color{0.3f, 0.3f, 0.3f, 0.3f};
    }
  }
}

// Works for either numbering, as long as both arguments use the same one: song numbers in
// NewRound, option slots in Reveal.
bool Cocktail::aCorrectSong(int theID, const std::array<int, kPlaying>& crCheck) {
  return std::find(crCheck.begin(), crCheck.end(), theID) != crCheck.end();
}

void Cocktail::set_back(int option, platform::Color color) {
  if (platform::Image* back = _OBack[static_cast<size_t>(option)].get()) back->color = color;
}

}  // namespace velora
