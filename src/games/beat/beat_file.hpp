// Beat files of the rhythm songs: the packaged text "Beats/nb" + song number
// + "time", one beat a line, the beat's time in seconds from the start of the
// song with a dot as decimal separator.
//
// Every line is a beat, in file order. A line that does not read as a finite
// number (an empty line, a word, "nan", a value out of a float's range) is a
// beat at 0 s. A newline after the last line ends that line and adds no beat;
// an empty text has no beats. Order is not checked: the builder gives out
// orbs in file order whatever the values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velora {

std::vector<float> ParseBeatFile(std::string_view text);

// "Beats/nb3time" for song 3.
std::string BeatFileResource(int songNumber);

}  // namespace velora
