/*
 * Assembles the GM5 screen and wires its working parts: SongGame on the canvas, SongQuiz on a
 * child object with its own audio source, and the combo and timer made by a shared helper. The
 * pre-game and replay buttons both call SongGame::ClickPlay; the option cards call
 * SongQuiz::UserAnswer, which reports to the canvas object. The quiz and its audio source have to
 * exist before the play area is built, as the record and the cards are wired to them.
 */
#include "games/quiz/vora_zazer/song_layout.hpp"

#include "core/answer_face.hpp"
#include "core/click_handler.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "core/screen_look.hpp"
#include "core/top_bar.hpp"
#include "core/ui_common.hpp"
#include "games/quiz/common/quiz_hud.hpp"
#include "games/quiz/common/quiz_look.hpp"
#include "games/quiz/common/record_spin.hpp"
#include "games/quiz/vora_zazer/song_game.hpp"
#include "games/quiz/vora_zazer/song_quiz.hpp"
#include "hub/end_game.hpp"
#include "hub/end_game_layout.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/input/answer_key.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/layout.hpp"

namespace velora {
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;
using platform::Object;
using platform::Place;

namespace {
constexpr int kGame = 5;
constexpr int kOptions = 4;
constexpr platform::Vec2 kOptionSize{900, 170};
// Distances from the top edge: the options stand at 1000, 1200, 1400 and 1600, and cards 170 high
// leave 30 between them.
constexpr float kFirstOptionTop = 1000;
constexpr float kOptionStep = 200;

// Two movements are kept on separate nodes: the tween scales the pulse node with everything in it,
// while RecordSpin sits on the Record child, which holds just the label and the glint.
void add_record(Object& play, SongQuiz& quiz) {
  Object& pulse = ui::node(play, "RecordPulse", Place::at({0.5f, 1}, {0, -400}, {440, 440}));
  // The disc and its groove are round and stand still: turned, their edges
  // would fringe. The label and the glint on top turn.
  platform::Image& disc = ui::image(pulse, "Disc", Place::fill(), theme::kInk);
  // Half the side makes a circle: 220 of 440 here, 165 of 330 for the groove, and 157 for the
  // vinyl, whose side is 330 - 2 * 8 = 314.
  disc.corner_radius = 220;
  disc.drop_shadow = true;
  disc.raycast_target = false;
  platform::Image& groove = ui::image(pulse, "Groove", Place::center({0, 0}, {330, 330}), theme::kInkSoft);
  groove.corner_radius = 165;
  groove.raycast_target = false;
  ui::image(groove.object(), "Vinyl", Place::fill(8), theme::kInk).corner_radius = 157;
  Object& record = ui::node(pulse, "Record", Place::fill());
  // Takes the audio source from the quiz's object, so that component must have been added before.
  record.add<RecordSpin>().player = quiz.object().get<platform::AudioSource>();
  platform::Image& label = ui::image(record, "Label", Place::center({0, 0}, {190, 190}), theme::kSecondary);
  label.corner_radius = 95;
  label.raycast_target = false;
  ui::label(label.object(), "Note", Place::fill(), "\u266A", type::kGlyph, theme::kLight);
  // A glint off the centre shows the turning.
  platform::Image& glint = ui::image(record, "Glint", Place::center({0, 128}, {70, 26}), {1, 1, 1, 0.35f});
  glint.corner_radius = 13;
  glint.raycast_target = false;
  // Half a second up to 1.06 and half a second back, so one full pulse a second.
  platform::tween::scale(*pulse.get<platform::RectTransform>(), {1.06f, 1.06f, 1}, 0.5f)
      .ease(platform::Ease::InOutSine)
      .loops(platform::kInfinite, platform::Loop::PingPong);
}

void add_play_area(Object& canvas, SongQuiz& quiz) {
  Object& play = ui::node(canvas, "_PlayUI", Place::fill());
  add_record(play, quiz);
  ui::label(play, "Prompt", Place::at({0.5f, 1}, {0, -880}, {900, 80}), "Which song is playing?", type::kHeading,
            theme::kInk);
  for (int i = 0; i < kOptions; ++i) {
    const Place place = Place::at({0.5f, 1}, {0, -(kFirstOptionTop + i * kOptionStep)}, kOptionSize);
    platform::Button& card = add_answer_card(play, composed_key("UserAnswer", i), place,
                                             click_handler(quiz, &SongQuiz::UserAnswer, i));
    card.object().add<platform::AnswerKey>(i);
    Object& label = *card.object().find_child("Label");
    label.set_name(composed_key("_AnsText", i));
    // Faces and labels are appended in button order, so index i means the same card in both lists,
    // in the click handler and in the answer key.
    quiz._AnsBack.push_back(card.object().get<platform::Image>());
    quiz._AnsText.push_back(label.get<platform::Text>());
  }
}

}  // namespace

void build_vora_zazer(platform::Engine& engine) {
  Object& canvas = ui::canvas(engine, composed_key("GM", kGame));
  auto [combo, timer] = add_counter_and_countdown(engine, canvas);
  SongGame& game = canvas.add<SongGame>();
  game._Combo = &combo;
  game._Timer = &timer;
  UICommon& common = canvas.add<UICommon>();

  // The quiz plays the songs on a player of its own.
  Object& maker = ui::node(canvas, "SongQuiz", Place::fill());
  maker.add<platform::AudioSource>();
  SongQuiz& quiz = maker.add<SongQuiz>();
  // SongGame sits on the canvas, so the canvas object is where the quiz's "UserAnswer" message has
  // to go.
  quiz.theControl = &canvas;
  quiz._Clr = {answer_look::kNeutral, answer_look::kRight, answer_look::kWrong};
  game.qManager = &quiz;

  add_game_backdrop(canvas, composed_key("UI/bg_game", kGame));
  add_top_bar(canvas, {.title = std::string(MyCommon::_ListGameNames[kGame]),
                       .on_home = click_handler(common, &UICommon::ClickQuit)});
  add_timed_hud(canvas, combo, timer, static_cast<int>(SongGame::tForThisQuiz));
  add_play_area(canvas, quiz);
  // Looked up by name, so it must follow add_play_area, which creates the node.
  game._PlayUI = canvas.find_child("_PlayUI");
  game._Pregame = &add_pregame_card(canvas, "_Pregame", kGame,
                                    "A song plays: pick its title.\nName as many as you can in 30 seconds!",
                                    "ClickPlay", click_handler(game, &SongGame::ClickPlay));
  EndGame& results = build_results_panel(canvas);
  add_replay_button(results, "ClickPlay", click_handler(game, &SongGame::ClickPlay));
  game._Over = &results.object();
}

}  // namespace velora
