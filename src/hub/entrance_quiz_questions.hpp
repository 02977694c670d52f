// The entrance quiz: ten questions about the group, in quiz order, each with
// four answers; `right` is the slot of the right one.
//
// The lore behind them (invented for this game): Velora formed in the
// harbour city of Lumivan and debuted in 2018 with 21 members; its name joins
// "vela" (sail) and "ora" (hour), "the hour we set sail". Three sub-units
// followed: Aurelle (2019, "Amber Satellite"), Nightjar (2020, "Midnight
// Sprinkles") and Petalwave (2021, "Cherry Static"). The leader Aveline was
// born in Solmere; Quilla, from Estmark, is the one member from abroad;
// Juno, the youngest, was 15 at the debut; Kestra, the tallest, is 178 cm.
#pragma once

#include <array>
#include <string_view>

namespace velora {

struct EntranceQuestion {
  std::string_view question;
  std::array<std::string_view, 4> answers;
  int right;
};

inline constexpr std::array<EntranceQuestion, 10> kEntranceQuestions = {{
    {"What does the name Velora mean?", {"Silver river", "Seven voices", "Morning star", "The hour we set sail"}, 3},
    {"In which year did the sub-unit Aurelle debut?", {"2017", "2018", "2020", "2019"}, 3},
    {"Which sub-unit sings \"Midnight Sprinkles\"?", {"Aurelle", "Petalwave", "Nightjar", "Starling"}, 2},
    {"Which country does Quilla come from?", {"Estmark", "Kaelund", "Norrowe", "Valdria"}, 0},
    {"How old was Juno, the youngest member, when Velora debuted?", {"14", "15", "16", "17"}, 1},
    {"How tall is Kestra, the tallest member of Velora?", {"178 cm", "165 cm", "170 cm", "184 cm"}, 0},
    {"Where was Aveline, the leader, born?", {"Arlen Bay", "Solmere", "Kesvik", "Port Odile"}, 1},
    {"Which sub-unit debuted with \"Cherry Static\"?", {"Nightjar", "Aurelle", "Petalwave", "Daybreak"}, 2},
    {"How many members does Velora have?", {"12", "15", "18", "21"}, 3},
    {"In which city did Velora form?", {"Solmere", "Arlen Bay", "Lumivan", "Kesvik"}, 2},
}};

}  // namespace velora
