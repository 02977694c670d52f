// Every quiz shows an answer the same way, read from the drawn frame: the
// picked card takes the right or the wrong colour, its label stays readable
// on it, a tick or a cross marks it, and the words near it say what
// happened to the player who faces them. Where a quiz must not tell the
// right answer (the entrance quiz after a wrong pick, Vora Zazer), no other
// card is coloured or marked.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/screen_table.hpp"
#include "core/answer_face.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "core/velora_tables.hpp"
#include "games/quiz/duel/mt_control.hpp"
#include "games/quiz/durozez_orud/rv_control.hpp"
#include "games/quiz/vadez_ez_evav/wh_lib.hpp"
#include "games/quiz/zure_vuzuv/name_control.hpp"
#include "games/quiz/zuvev_araririz/cocktail.hpp"
#include "hub/unlock_game.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/engine/object.hpp"
#include "platform/engine/object_path.hpp"
#include "platform/render/renderer.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/ui_walk.hpp"
#include "support/harness.hpp"
#include "support/text_contrast.hpp"

namespace velora {
namespace {
using platform::Color;
using platform::Harness;
namespace look = answer_look;

enum class Mark { None, Right, Wrong };

// What a pick leaves to look at: the card that shows the outcome and, when it
// is not a text on that card, the label of the answer the player picked.
struct Picked {
  Picked(std::string card, std::string label = {}) : card(std::move(card)), label(std::move(label)) {}  // NOLINT
  std::string card;  // empty: the play closed at once
  std::string label;
};

// Where a card's colour is read, as a share of its width and height: near
// its right edge halfway up, clear of its label, its letter badge and its
// mark (a photo card: on its frame, over the photo).
struct FaceAt {
  float x = 0.96f, y = 0.5f;
};

struct Outcome {
  const char* name;
  const char* screen;
  std::vector<std::pair<const char*, int>> store;
  std::function<void(Harness&)> reach;   // until the question waits for a pick
  std::function<Picked(Harness&)> pick;  // makes the pick
  Color face;                            // of the picked card, as drawn
  Mark mark;
  const char* words_path;  // a text that says what happened (nullptr: the card says it)
  const char* words;
  std::vector<std::string> untold;  // cards that must stay neutral and unmarked
  Color neutral = look::kNeutral;
  FaceAt face_at = {};
  const char* closed = "myDisplay";  // with no card: what the pick closed at once
};

std::string answer_card(int i) { return composed_key("UserAnswer", i); }

// The song playing on Vora Zazer's quiz player, by its clip "Song/sN", and
// the button that carries its title.
int vora_zazer_right_button(Harness& h) {
  const auto* player = h.find("SongQuiz")->get<platform::AudioSource>();
  const std::string_view clip = h.resources().name_of(player->clip());
  for (int s = 0; s < static_cast<int>(MyCommon::SongList.size()); ++s) {
    if (clip != composed_key("Song/s", s)) continue;
    for (int b = 0; b < 4; ++b) {
      if (h.text(answer_card(b) + "/_AnsText" + std::to_string(b)) == MyCommon::SongList[static_cast<size_t>(s)]) {
        return b;
      }
    }
  }
  return -1;
}

int duel_right_option(Harness& h) { return h.find("Multi")->get<MT_Control>()->correct_choice(); }

std::vector<std::string> other_cards(const std::string& prefix, int count, int picked) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    if (i != picked) out.push_back(composed_key(prefix, i));
  }
  return out;
}

// The colour drawn on a card, at `at`.
Color drawn_face(Harness& h, const testing_support::Picture& shot, const std::string& card, FaceAt at = {}) {
  std::vector<platform::UiNode> nodes;
  platform::collect_ui(h.engine(), nodes);
  const platform::Object* o = platform::find_by_object_path(h.engine(), card);
  for (const platform::UiNode& n : nodes) {
    if (n.object != o) continue;
    const platform::Vec2 on = n.to_canvas.apply({n.local.x + n.local.w * at.x, n.local.y + n.local.h * at.y});
    const platform::Vec2 px = h.engine().system<platform::Renderer>().viewport().to_window(on);
    const uint8_t* p = shot.at(static_cast<int>(px.x), static_cast<int>(px.y));
    return Color{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1};
  }
  return Color::clear();
}

bool near(Color a, Color b) {
  constexpr float kTolerance = 10 / 255.f;
  return std::abs(a.r - b.r) < kTolerance && std::abs(a.g - b.g) < kTolerance && std::abs(a.b - b.b) < kTolerance;
}

// A tick (`right`) or a cross shown on the card: a disc of its own holding the glyph.
bool mark_shown(Harness& h, const std::string& card, bool right) {
  const std::string glyph = right ? "\u2714" : "\u2716";
  for (const platform::Object* child : platform::find_by_object_path(h.engine(), card)->children()) {
    for (const platform::Object* inner : child->children()) {
      const auto* text = inner->get<platform::Text>();
      if (text && text->text == glyph && platform::visible_center(h.engine(), *child)) return true;
    }
  }
  return false;
}

void step_until_active(Harness& h, std::string_view name, double limit) {
  for (int frame = 0; frame < limit * 120 && !h.find(name)->active_in_hierarchy(); ++frame) h.step();
}

// Zure Vuzuv's answer button that is right for the photo and the name shown.
std::string zure_vuzuv_right_button(Harness& h) {
  const auto* quiz = h.find("GM6")->get<NameControl>();
  for (size_t m = 0; m < quiz->mImages.size(); ++m) {
    if (quiz->mImages[m] != quiz->thePhoto->sprite) continue;
    return answer_card(quiz->theName->text == MyCommon::_Members[m] ? 1 : 0);
  }
  return answer_card(-1);
}

// Zuvev Araririz, once the round is up: picks three options, the playing
// ones (`right`) or the others, submits, and waits until the reveal has
// come to the first of them; gives its card.
Picked zuvev_araririz_pick(Harness& h, bool right) {
  const auto& playing = h.find("GM7")->get<Cocktail>()->playing_options();
  std::vector<int> picks;
  for (int i = 0; i < Cocktail::kOptions; ++i) {
    if (Cocktail::aCorrectSong(i, playing) == right) picks.push_back(i);
  }
  for (const int i : picks) h.tap(composed_key("_OBack", i));
  h.tap("_STSubmit");
  // The reveal: half a second, then two seconds a playing option, one any other.
  double reach = 0.5 + 0.1;
  for (int i = 0; i < picks.front(); ++i) reach += Cocktail::aCorrectSong(i, playing) ? 2.0 : 1.0;
  h.step_seconds(reach - 0.05);
  return composed_key("_OBack", picks.front());
}

// Vadez Ez Evav: picks the right option or the one after it; the verdict
// card stands where the options were.
Picked vadez_ez_evav_pick(Harness& h, bool right) {
  const int correct = h.find("GM8")->get<WHLib>()->correctChoice;
  h.tap(composed_key("userPick", right ? correct : (correct + 1) % 5));
  return std::string("_Verdict");
}

TEST(AnswerLook, EveryQuizShowsEachOutcomeAlike) {
  const auto to_home_quiz = [](Harness& h) {
    h.step_seconds(1);
    ASSERT_TRUE(h.tap("ClickPlayUnlockGame"));
    h.step_seconds(2.5);
  };
  const auto to_vora_zazer = [](Harness& h) {
    h.step_seconds(1);
    ASSERT_TRUE(h.tap("ClickPlay"));
    h.step_seconds(0.5);
  };
  const auto to_duel = [](Harness& h) {
    h.step_seconds(1);
    ASSERT_TRUE(h.tap("ClickPreReady0"));
    ASSERT_TRUE(h.tap("ClickPreReady1"));
    h.step_seconds(3.5);
  };
  const auto to_durozez_orud = [](Harness& h) {
    h.step_seconds(1);
    ASSERT_TRUE(h.tap("CallANewRound"));
    for (int frame = 0; frame < 240 && !h.find("_AnswerContainer")->active_in_hierarchy(); ++frame) h.step();
  };
  // The pick slides into the box; the verdict comes with the clip played forwards.
  const auto durozez_orud_pick = [](bool right) {
    return [right](Harness& h) {
      const int correct = h.find("GM9")->get<RVControl>()->correct_option();
      h.tap(composed_key("answer", right ? correct : (correct + 1) % 4));
      h.step_seconds(1.7);
      return std::string("_ChosenOBJ");
    };
  };
  const auto to_zure_vuzuv = [](Harness& h) { h.step_seconds(1); };
  const auto to_zuvev_araririz = [](Harness& h) {
    h.step_seconds(1);
    ASSERT_TRUE(h.tap("ClickPlay"));
    h.step_seconds(1);
  };
  const auto to_vadez_ez_evav = [](Harness& h) {
    h.step_seconds(1);
    ASSERT_TRUE(h.tap("PrizeWheel"));
    step_until_active(h, "_Listenning", 60);
    ASSERT_TRUE(h.tap("_PLButton"));
    step_until_active(h, "_Answers", 20);
  };
  const auto duel_card = [](int player, int option) {
    return composed_key("_UIManagers", player) + "/_SongQuestion/" + composed_key("_SAns", option);
  };
  const Outcome outcomes[] = {
      {"entrance quiz, right",
       "Home",
       {{"PolicyAccept", 1000}, {"UnlockGameProgress", 3}},
       to_home_quiz,
       [](Harness& h) {
         h.tap("_ImgAnswer0");  // question 4 is answered in slot 0
         return std::string("_ImgAnswer0");
       },
       look::kRight,
       Mark::Right,
       "_TxtCount",
       "question 5 / 10",
       {}},
      {"entrance quiz, wrong: it closes at once and tells the hub",
       "Home",
       {{"PolicyAccept", 1000}, {"UnlockGameProgress", 4}},
       to_home_quiz,
       [](Harness& h) {
         h.tap("_ImgAnswer0");  // question 5 is answered in slot 1
         h.step_seconds(0.5);
         return std::string();
       },
       look::kNeutral,
       Mark::None,
       "Invitation/Heading",
       "Entrance quiz \u00B7 4 / 10",
       {}},
      {"Vora Zazer, right",
       "GM5",
       {},
       to_vora_zazer,
       [](Harness& h) {
         const int right = vora_zazer_right_button(h);
         h.tap(answer_card(right));
         return answer_card(right);
       },
       look::kRight,
       Mark::Right,
       nullptr,
       nullptr,
       {}},
      {"Vora Zazer, wrong: the right title is not shown",
       "GM5",
       {},
       to_vora_zazer,
       [](Harness& h) {
         h.tap(answer_card(0));  // the right title never stands first
         return answer_card(0);
       },
       look::kWrong,
       Mark::Wrong,
       nullptr,
       nullptr,
       other_cards("UserAnswer", 4, 0)},
      {"Durozez Orud, right",
       "GM9",
       {},
       to_durozez_orud,
       durozez_orud_pick(true),
       look::kRight,
       Mark::Right,
       "_ChosenTxt",
       "correct",
       {}},
      {"Durozez Orud, wrong",
       "GM9",
       {},
       to_durozez_orud,
       durozez_orud_pick(false),
       look::kWrong,
       Mark::Wrong,
       "_ChosenTxt",
       "wrong",
       {}},
      {"Zure Vuzuv, right: the photo card glows green, ticked, as it turns",
       "GM6",
       {},
       to_zure_vuzuv,
       [](Harness& h) {
         const std::string button = zure_vuzuv_right_button(h);
         h.tap(button);
         h.step_seconds(NameControl::kTurnSeconds / 2 - 0.06);  // the glow at its height
         return Picked("PhotoFrame", button + "/Label");
       },
       look::kRight,
       Mark::Right,
       nullptr,
       nullptr,
       {},
       look::kNeutral,
       {0.5f, 0.98f}},
      {"Zure Vuzuv, wrong: the play ends at once",
       "GM6",
       {},
       to_zure_vuzuv,
       [](Harness& h) {
         const std::string right = zure_vuzuv_right_button(h);
         h.tap(answer_card(right == answer_card(1) ? 0 : 1));
         return std::string();
       },
       look::kNeutral,
       Mark::None,
       nullptr,
       nullptr,
       {},
       look::kNeutral,
       {},
       "_PlayUI"},
      {"Zuvev Araririz, a right pick: revealed green and ticked, with its point",
       "GM7",
       {},
       to_zuvev_araririz,
       [](Harness& h) { return zuvev_araririz_pick(h, true); },
       look::kRight,
       Mark::Right,
       "scoreText",
       "1",
       {}},
      {"Zuvev Araririz, a wrong pick: revealed red and crossed",
       "GM7",
       {},
       to_zuvev_araririz,
       [](Harness& h) { return zuvev_araririz_pick(h, false); },
       look::kWrong,
       Mark::Wrong,
       nullptr,
       nullptr,
       {}},
      {"Vadez Ez Evav, right",
       "GM8",
       {},
       to_vadez_ez_evav,
       [](Harness& h) { return vadez_ez_evav_pick(h, true); },
       look::kRight,
       Mark::Right,
       "_Verdict/Label",
       "Right!",
       {}},
      {"Vadez Ez Evav, wrong: the verdict names the right title",
       "GM8",
       {},
       to_vadez_ez_evav,
       [](Harness& h) { return vadez_ez_evav_pick(h, false); },
       look::kWrong,
       Mark::Wrong,
       nullptr,
       nullptr,
       {}},
      {"duel, player 0 right: player 1 was too slow",
       "Multi",
       {},
       to_duel,
       [duel_card](Harness& h) {
         const std::string card = duel_card(0, duel_right_option(h));
         h.tap(card);
         return card;
       },
       look::kRight,
       Mark::Right,
       "_UIManagers1/_LossTurn/TooSlow/Label",
       "Too slow!",
       {}},
      {"duel, player 0 wrong: player 1 sees its point",
       "Multi",
       {},
       to_duel,
       [duel_card](Harness& h) {
         h.tap(duel_card(0, 0));  // the right title never stands first
         return duel_card(0, 0);
       },
       look::kWrong,
       Mark::Wrong,
       "_UIManagers1/_LossTurn/TooSlow/Label",
       "+1 point! They picked wrong",
       {}},
  };
  for (const Outcome& c : outcomes) {
    platform::Harness h({.screens = app::register_screens, .content = VELORA_TEST_BIN_DIR "/content"});
    ASSERT_TRUE(h.engine()
                    .system<platform::Renderer>()
                    .open_offscreen(testing_support::kContrastWidth, testing_support::kContrastHeight)
                    .ok());
    for (const auto& [key, value] : c.store) h.store().set_int(key, value);
    h.start(c.screen);
    c.reach(h);
    const Picked picked = c.pick(h);
    const std::string& card = picked.card;
    h.step_seconds(0.05);
    const std::string shot = ::testing::TempDir() + "/answer_look.png";
    ASSERT_TRUE(h.engine().system<platform::Renderer>().screenshot(shot).ok()) << c.name;
    const testing_support::Picture drawn(shot);
    ASSERT_NE(drawn.surface, nullptr) << c.name;

    const std::vector<testing_support::Measured> texts = testing_support::measure(h, "answer_look");
    auto measured = [&](const std::string& path) -> const testing_support::Measured* {
      for (const auto& m : texts) {
        if (m.path.ends_with(path)) return &m;
      }
      return nullptr;
    };
    if (!card.empty()) {
      EXPECT_TRUE(near(drawn_face(h, drawn, card, c.face_at), c.face)) << c.name << ": the picked card's colour";
      const platform::Object* label = nullptr;
      if (!picked.label.empty()) label = platform::find_by_object_path(h.engine(), picked.label);
      for (const platform::Object* child : platform::find_by_object_path(h.engine(), card)->children()) {
        if (picked.label.empty() && child->get<platform::Text>()) label = child;
      }
      ASSERT_NE(label, nullptr) << c.name;
      const auto* read = measured(testing_support::path_of(*label));
      ASSERT_NE(read, nullptr) << c.name << ": the picked label is drawn";
      EXPECT_GE(read->ratio, testing_support::kMinimumRatio) << c.name << ": the picked label is readable";
      EXPECT_EQ(mark_shown(h, card, true), c.mark == Mark::Right) << c.name << ": the tick";
      EXPECT_EQ(mark_shown(h, card, false), c.mark == Mark::Wrong) << c.name << ": the cross";
    } else {
      EXPECT_FALSE(h.find(c.closed)->active_in_hierarchy()) << c.name << ": " << c.closed << " has closed";
    }
    if (c.words_path) {
      const auto* read = measured(c.words_path);
      ASSERT_NE(read, nullptr) << c.name << ": the words are drawn (" << c.words_path << ")";
      EXPECT_EQ(read->text, c.words) << c.name;
      EXPECT_GE(read->ratio, testing_support::kMinimumRatio) << c.name << ": the words are readable";
    }
    for (const std::string& other : c.untold) {
      EXPECT_TRUE(near(drawn_face(h, drawn, other), c.neutral)) << c.name << ": " << other << " stays neutral";
      EXPECT_FALSE(mark_shown(h, other, true) || mark_shown(h, other, false))
          << c.name << ": " << other << " is not marked";
    }
  }
}

TEST(AnswerLook, AWrongEntranceAnswerLeavesEveryCardUncolouredAndTheHubSaysSo) {
  platform::Harness h({.screens = app::register_screens, .content = VELORA_TEST_BIN_DIR "/content"});
  h.store().set_int("PolicyAccept", 1000);
  h.store().set_int("UnlockGameProgress", 6);
  h.start("Home");
  h.step_seconds(1);
  EXPECT_EQ(h.text("Invitation/Heading"), "Entrance quiz \u00B7 6 / 10") << "the progress kept, before a try";
  ASSERT_TRUE(h.tap("ClickPlayUnlockGame"));
  h.step_seconds(2.5);
  const int right = h.find("UnlockGame")->get<UnlockGame>()->right_slots()[6];
  const int wrong = (right + 1) % 4;
  ASSERT_TRUE(h.tap(composed_key("_ImgAnswer", wrong)));
  for (int i = 0; i < 4; ++i) {
    const auto* face = platform::find_by_object_path(h.engine(), composed_key("_ImgAnswer", i))->get<platform::Image>();
    EXPECT_NE(face->color, look::kRight) << "card " << i << " tells nothing";
    EXPECT_NE(face->color, look::kWrong) << "card " << i << " tells nothing";
  }
  EXPECT_NE(h.text("Invitation/Body")->find("wrong"), std::string::npos) << "the hub says the last answer was wrong";
  EXPECT_EQ(h.store().get_int("UnlockGameProgress", 0), 6) << "the progress is kept";
}

}  // namespace
}  // namespace velora
