// Every game played to its end by the keyboard alone, and again by a game
// controller alone, over the real screen table and the generated content.
// Keys go in as a script's `key` and `hold-key` lines; the controller is an
// SDL virtual controller whose buttons reach the game through the window's
// event pump, as a plugged-in one does. A player (the bots below) may read
// the game to know the right answer, as a player who knows the songs would,
// but it only ever presses keys or buttons: no tap, no call into the game.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/screen_table.hpp"
#include "core/my_common.hpp"
#include "games/arcade/duduvi_ruri/mm_control.hpp"
#include "games/arcade/vodado/heart_control.hpp"
#include "games/arcade/vodado/heart_mem.hpp"
#include "games/puzzle/enl_play.hpp"
#include "games/quiz/duel/mt_control.hpp"
#include "games/quiz/durozez_orud/rv_control.hpp"
#include "games/quiz/vadez_ez_evav/wh_lib.hpp"
#include "games/quiz/zure_vuzuv/name_control.hpp"
#include "games/quiz/zuvev_araririz/cocktail.hpp"
#include "platform/engine/object_path.hpp"
#include "platform/focus/focus.hpp"
#include "platform/input/input.hpp"
#include "platform/input/navigation.hpp"
#include "platform/input/play_keys.hpp"
#include "platform/script/script.hpp"
#include "platform/window/window.hpp"
#include "support/harness.hpp"

namespace velora {
namespace {
using platform::Steer;

// One way of playing: the keyboard, or a controller.
class Player {
 public:
  explicit Player(platform::Harness& h) : h_(h) {}
  virtual ~Player() = default;
  virtual const char* name() const = 0;
  // Held down for that long (game time), then let go.
  virtual void hold(Steer way, double seconds) = 0;
  virtual void steer(Steer way) = 0;
  // Space, or A.
  virtual void tap() = 0;
  // The answer button `button`, option `option`: its key, or the ring and A.
  virtual void answer(int option, const std::string& button) = 0;
  // The duel: `player`'s answer `option`.
  virtual void duel_answer(int player, int option) = 0;
  // Whatever the ring can reach: walked to, then pressed.
  virtual void press(platform::Object& target) = 0;
  void press(const std::string& path) {
    platform::Object* target = platform::find_by_object_path(h_.engine(), path);
    if (target) press(*target);
    else ADD_FAILURE() << "no " << path;
  }

  virtual void step(int frames = 1) { h_.step(frames); }
  void seconds(double s) { step(static_cast<int>(s * h_.engine().clock().target_fps())); }
  // Steps until `done` holds, for at most `limit` seconds of game time.
  bool until(const std::function<bool()>& done, double limit) {
    for (int i = 0; i < static_cast<int>(limit * 120); ++i) {
      if (done()) return true;
      step();
    }
    return done();
  }
  bool shown(const std::string& path) {
    platform::Object* o = platform::find_by_object_path(h_.engine(), path);
    return o && o->active_in_hierarchy();
  }
  platform::Harness& h() { return h_; }

 protected:
  // The ring walked forward by `next` until it holds the object at `path`.
  bool walk_ring_to(const platform::Object& target, const std::function<void()>& next) {
    auto& nav = h_.engine().system<platform::Navigation>();
    for (int i = 0; i < 40; ++i) {
      if (platform::Component* at = nav.focused_stop(); at && &at->object() == &target) return true;
      next();
    }
    std::string reachable;
    for (platform::Component* stop : nav.reachable()) reachable += " " + stop->object().name();
    ADD_FAILURE() << name() << ": the ring never reached " << target.name() << "; it reaches" << reachable;
    return false;
  }
  platform::Harness& h_;
};

class Keyboard : public Player {
 public:
  using Player::Player;
  const char* name() const override { return "keyboard"; }
  void hold(Steer way, double s) override { run("hold-key " + key_of(way) + " " + std::to_string(s)); }
  void steer(Steer way) override { run("key " + key_of(way)); }
  void tap() override { run("key Space"); }
  void answer(int option, const std::string&) override { run("key " + std::to_string(option + 1)); }
  void duel_answer(int player, int option) override {
    run("key " + std::string(platform::key_name(platform::kDuelKeys[player][option])));
  }
  using Player::press;
  void press(platform::Object& target) override {
    if (walk_ring_to(target, [this] { run("key Tab"); })) run("key Return");
  }

 private:
  static std::string key_of(Steer way) {
    switch (way) {
      case Steer::Left:
        return "Left";
      case Steer::Right:
        return "Right";
      case Steer::Up:
        return "Up";
      case Steer::Down:
        return "Down";
    }
    return "";
  }
  void run(const std::string& line) {
    auto script = platform::Script::parse(line + "\n", "keys");
    ASSERT_TRUE(script) << line;
    std::ostringstream out;
    for (int frame = 0; frame < 100000; ++frame) {
      if (script->before_frame(h_.engine(), out) == platform::Script::Step::Finished) break;
      step();
    }
    EXPECT_EQ(script->exit_code(), 0) << line << ": " << script->failure();
  }
};

// Two SDL virtual controllers (players 1 and 2), read by the window's pump.
class Controller : public Player {
 public:
  explicit Controller(platform::Harness& h) : Player(h) {
    h.engine().system<platform::Window>();  // the event pump, without opening a window
    for (auto& pad : pads_) {
      SDL_VirtualJoystickDesc desc{};
      desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
      desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
      desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
      desc.naxes = SDL_CONTROLLER_AXIS_MAX;
      pad.device = SDL_JoystickAttachVirtualEx(&desc);
      if (pad.device >= 0) pad.joystick = SDL_JoystickOpen(pad.device);
      EXPECT_TRUE(pad.joystick) << SDL_GetError();
      step();  // plugged in: the next player seat
    }
  }
  ~Controller() override {
    for (auto& pad : pads_) {
      if (pad.joystick) SDL_JoystickClose(pad.joystick);
      if (pad.device >= 0) SDL_JoystickDetachVirtual(pad.device);
    }
  }
  const char* name() const override { return "controller"; }
  void step(int frames = 1) override {
    for (int i = 0; i < frames; ++i) {
      h_.engine().system<platform::Window>().pump_events();
      h_.step();
    }
  }
  void hold(Steer way, double s) override {
    set(0, button_of(way), true);
    seconds(s);
    set(0, button_of(way), false);
    step();
  }
  void steer(Steer way) override { click(0, button_of(way)); }
  void tap() override { click(0, SDL_CONTROLLER_BUTTON_A); }
  void answer(int, const std::string& button) override { press(button); }
  void duel_answer(int player, int option) override {
    static constexpr SDL_GameControllerButton kFaces[] = {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y,
                                                          SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B};
    click(player, kFaces[option]);
  }
  using Player::press;
  void press(platform::Object& target) override {
    if (walk_ring_to(target, [this] { click(0, SDL_CONTROLLER_BUTTON_DPAD_DOWN); })) {
      click(0, SDL_CONTROLLER_BUTTON_A);
    }
  }

 private:
  static SDL_GameControllerButton button_of(Steer way) {
    switch (way) {
      case Steer::Left:
        return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
      case Steer::Right:
        return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
      case Steer::Up:
        return SDL_CONTROLLER_BUTTON_DPAD_UP;
      case Steer::Down:
        return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    }
    return SDL_CONTROLLER_BUTTON_INVALID;
  }
  void set(int player, SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(pads_[player].joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
    SDL_JoystickUpdate();
  }
  void click(int player, SDL_GameControllerButton button) {
    set(player, button, true);
    step();
    set(player, button, false);
    step();
  }
  struct Pad {
    int device = -1;
    SDL_Joystick* joystick = nullptr;
  };
  Pad pads_[2];
};

// --- the bots: each plays one game to its end and returns its score ---

int leaderboard(Player& p, int game) {
  EXPECT_TRUE(p.until([&] { return p.shown("_Over"); }, 120)) << p.name() << ": GM" << game << " ends";
  p.seconds(1);
  return p.h().store().get_int("Leaderboard" + std::to_string(game), 0);
}

// Rure vazo zid edora: short tilts one way and the other, the ball rolling
// from block to block, until it leaves the column.
int play_rure_vazo_zid_edora(Player& p) {
  for (int i = 0; i < 40 && !p.shown("_Over"); ++i) {
    p.hold(i % 2 ? Steer::Left : Steer::Right, 0.15);
    p.seconds(0.8);
  }
  return leaderboard(p, 0);
}

// Vodado: the ring walks the play photo's hearts; Space or A taps the chosen ones.
int play_vodado(Player& p) {
  auto& control = *p.h().find("HeartControl")->get<HeartControl>();
  p.seconds(0.5);
  while (!p.shown("_Over") && control.currentState != HeartState::Over) {
    int chosen = -1;
    const HeartMem& play = *control._PlayHeart;
    for (size_t i = 0; i < control._ChosenHeart.size() && chosen < 0; ++i) {
      if (control._ChosenHeart[i] && !play.myHearts[i]->active_self()) chosen = static_cast<int>(i);
    }
    if (chosen < 0) {
      p.step();
      continue;
    }
    p.press("HeartClick" + std::to_string(chosen));
    p.seconds(0.3);
  }
  return leaderboard(p, 1);
}

// Dedu Vor: a few jumps to the right and the left, then a fall.
int play_dedu_vor(Player& p) {
  p.tap();
  for (int i = 0; i < 6; ++i) {
    p.steer(i % 2 ? Steer::Left : Steer::Right);
    p.seconds(0.35);
  }
  return leaderboard(p, 2);
}

// Ro dav Ezid: up and down between the coins until a monster hits.
int play_ro_dav_ezid(Player& p) {
  p.tap();
  for (int i = 0; i < 200 && !p.shown("_Over"); ++i) {
    p.steer(i % 2 ? Steer::Down : Steer::Up);
    p.seconds(1.2);
  }
  return leaderboard(p, 3);
}

// DuduviRuri: Start through the ring, then every pair, card by card.
int play_duduvi_ruri(Player& p) {
  p.until([&] { return p.shown("clickStart"); }, 10);
  p.press("clickStart");
  auto& control = *p.h().find("MMControl")->get<MMControl>();
  for (size_t a = 0; a < control.flipItems.size(); ++a) {
    for (size_t b = a + 1; b < control.flipItems.size(); ++b) {
      if (control.sourceImage[a] != control.sourceImage[b]) continue;
      for (size_t card : {a, b}) {
        p.until([&] { return control.playing; }, 5);
        p.press(*control.flipItems[card]);
      }
    }
  }
  return leaderboard(p, 4);
}

// Vora Zazer: an answer a question, by turns, for the 30 seconds.
int play_vora_zazer(Player& p) {
  p.until([&] { return p.shown("_Pregame"); }, 10);
  p.press("_Pregame/ClickPlay");
  for (int i = 0; i < 200 && !p.shown("_Over"); ++i) {
    p.answer(i % 4, "UserAnswer" + std::to_string(i % 4));
    p.seconds(0.6);
  }
  return leaderboard(p, 5);
}

// Zure Vuzuv: three right answers ("yes" is 2, "no" is 1), then the countdown ends it.
int play_zure_vuzuv(Player& p) {
  auto& control = *p.h().find("GM6")->get<NameControl>();
  p.seconds(0.5);
  for (int i = 0; i < 3; ++i) {
    const bool yes = control.name_is_right();
    p.answer(yes ? 1 : 0, yes ? "UserAnswer1" : "UserAnswer0");
    p.seconds(1.2);
  }
  return leaderboard(p, 6);
}

// Durozez Orud: Play through the ring, the right title by its key, Next
// through the ring, then a wrong title.
int play_durozez_orud(Player& p) {
  auto& control = *p.h().find("GM9")->get<RVControl>();
  p.until([&] { return p.shown("CallANewRound"); }, 10);
  p.press("CallANewRound");
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(p.until([&] { return p.shown("answer0"); }, 30)) << p.name() << ": the options of round " << round;
    p.seconds(1);
    const int right = control.correct_option();
    const int pick = round == 0 ? right : (right + 1) % 4;
    p.answer(pick, "answer" + std::to_string(pick));
    // After the verdict, Next: the next round, or the end.
    EXPECT_TRUE(p.until([&] { return p.shown("_NextBTN"); }, 20)) << p.name() << ": the verdict of round " << round;
    p.press("_NextBTN");
  }
  return leaderboard(p, 9);
}

// The duel: both players ready through the ring, then player 1 answers
// right with Q W E R (or controller 1's face buttons) until five points.
int play_duel(Player& p) {
  auto& control = *p.h().find("Multi")->get<MT_Control>();
  p.until([&] { return p.shown("ClickPreReady0"); }, 10);
  p.press("ClickPreReady0");
  p.press("ClickPreReady1");
  for (int point = 0; point < 5; ++point) {
    EXPECT_TRUE(p.until([&] { return control.answering(); }, 20)) << p.name() << ": question " << point;
    p.duel_answer(0, control.correct_choice());
  }
  EXPECT_TRUE(p.until([&] { return p.shown("_Over"); }, 20)) << p.name() << ": the duel ends";
  return control.score_of(0);
}

// Zuvev Araririz: Play through the ring; the three playing songs by their
// keys and Submit through the ring; then three wrong ones a round until the
// hearts run out.
int play_zuvev_araririz(Player& p) {
  auto& game = *p.h().find("GM7")->get<Cocktail>();
  p.until([&] { return p.shown("_Pregame/ClickPlay"); }, 10);
  p.press("_Pregame/ClickPlay");
  for (int round = 0; round < 10 && !p.shown("_Over"); ++round) {
    if (!p.until([&] { return p.shown("_OBack0") || p.shown("_Over"); }, 30) || p.shown("_Over")) break;
    p.seconds(1);
    const auto& playing = game.playing_options();
    for (int option = 0, picked = 0; option < Cocktail::kOptions && picked < Cocktail::kPlaying; ++option) {
      const bool plays = std::find(playing.begin(), playing.end(), option) != playing.end();
      if (plays != (round == 0)) continue;
      p.answer(option, "_OBack" + std::to_string(option));
      ++picked;
    }
    p.press("_STSubmit");
    // The reveal, option by option, before the next round.
    p.until([&] { return !p.shown("_STCheck"); }, 60);
  }
  return leaderboard(p, 7);
}

// Vadez Ez Evav: the wheel (a tap spot in the ring), the listen button, then
// the right title; the second round a wrong one.
int play_vadez_ez_evav(Player& p) {
  auto& lib = *p.h().find("GM8")->get<WHLib>();
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(p.until([&] { return p.shown("PrizeWheel"); }, 30)) << p.name() << ": the wheel of round " << round;
    p.seconds(0.5);
    p.press("PrizeWheel");
    EXPECT_TRUE(p.until([&] { return p.shown("_PLButton"); }, 60)) << p.name() << ": the wheel stopped";
    p.press("_PLButton");
    EXPECT_TRUE(p.until([&] { return p.shown("userPick0"); }, 60)) << p.name() << ": the options";
    p.seconds(0.5);
    const int pick = round == 0 ? lib.correctChoice : (lib.correctChoice + 1) % 5;
    p.answer(pick, "userPick" + std::to_string(pick));
  }
  return leaderboard(p, 8);
}

struct Game {
  const char* screen;
  int (*play)(Player&);
  uint64_t seed = 1;
};

const Game kGames[] = {
    {"GM0", play_rure_vazo_zid_edora}, {"GM1", play_vodado},         {"GM2", play_dedu_vor},
    {"GM3", play_ro_dav_ezid},         {"GM4", play_duduvi_ruri},    {"GM5", play_vora_zazer},
    {"GM6", play_zure_vuzuv},          {"GM7", play_zuvev_araririz}, {"GM8", play_vadez_ez_evav},
    {"GM9", play_durozez_orud},        {"Multi", play_duel},
};

template <class Way>
void play_every_game() {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
  for (const Game& game : kGames) {
    MyCommon::_CreatedGeneral = false;
    if (const auto number = app::game_of_screen(game.screen)) MyCommon::playingGame = *number;
    platform::Harness h(
        {.screens = app::register_screens, .content = VELORA_TEST_BIN_DIR "/content", .seed = game.seed});
    h.store().set_int("PolicyAccept", 1000);
    h.start(game.screen);
    Way player(h);
    const int score = game.play(player);
    std::printf("%s, %s only: score %d\n", game.screen, player.name(), score);
    EXPECT_GT(score, 0) << game.screen << " played by the " << player.name() << " alone";
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

TEST(KeyboardPlay, TheKeyboardAlonePlaysEveryGameToAScore) { play_every_game<Keyboard>(); }
TEST(KeyboardPlay, AControllerAlonePlaysEveryGameToAScore) { play_every_game<Controller>(); }

// In a game no key quits by accident: Esc and P pause behind the card and go
// on again, Enter and Space on the quit button in the ring pause too, and
// the card's Home leaves (a controller's Back: FTBPlay's tests).
TEST(KeyboardPlay, KeysPauseAGameAndOnlyTheCardsHomeLeavesIt) {
  const struct {
    const char* keys;  // script lines
    bool paused;
    const char* screen;
  } cases[] = {
      {"key Escape", true, "GM6"},
      {"key Escape\nkey Escape", false, "GM6"},
      {"key P", true, "GM6"},
      {"key P\nkey P", false, "GM6"},
      {"key Tab\nkey Return", true, "GM6"},  // the ring's first stop is the quit button
      {"key Tab\nkey Space", true, "GM6"},
      {"key Escape\nwait 0.5\ntap _PausedCard/Card/Home\nwait 1", false, "Home"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    MyCommon::_CreatedGeneral = false;
    MyCommon::playingGame = 6;
    platform::Harness h({.screens = app::register_screens, .content = VELORA_TEST_BIN_DIR "/content"});
    h.store().set_int("PolicyAccept", 1000);
    h.start("GM6");
    h.step(30);
    auto script = platform::Script::parse(std::string(c.keys) + "\n", "keys");
    ASSERT_TRUE(script);
    std::ostringstream out;
    for (int frame = 0; frame < 2000; ++frame) {
      if (script->before_frame(h.engine(), out) == platform::Script::Step::Finished) break;
      h.step();
    }
    h.step(3);
    EXPECT_EQ(script->exit_code(), 0) << script->failure();
    EXPECT_EQ(h.engine().system<platform::Focus>().play_paused(), c.paused);
    EXPECT_EQ(h.engine().screen_name(), c.screen);
  }
}
}  // namespace
}  // namespace velora
