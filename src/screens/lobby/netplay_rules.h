#pragma once
// The arithmetic of the online play window: the division gauge, the tournament countdown text and the
// search buttons' captions.

#include <array>
#include <string>

namespace tarvik {

struct DivisionGauge {
    float step = 0;                // height per win
    std::array<float, 3> marks{};  // heights of threshold marks 1 to 3
    float result = 0;              // height of the result mark
    float fill = 0;                // 0 to 1
};

// Heights run from `gaugeMin` (no wins) to `gaugeMax` (the third threshold). A third threshold of 0 or less
// gives an empty gauge with every mark at the bottom, where the division by it would have no answer.
DivisionGauge LayOutDivisionGauge(float gaugeMin, float gaugeMax, const std::array<int, 3>& thresholds,
                                  int wins);

// "D <days>, HH:MM" while a day or an hour is left, else "D <days>, MM:SS"; the colon shows on odd seconds.
// Empty when no time is left (the caller then leaves the text as it is).
std::string CountdownText(long secondsLeft, const std::string& daysWord);

// A search button's caption from its text: the text marks its big word "<size=3>", which becomes
// "<size=bigSize>", and a tag's end followed by a space ends a line ("<size=3>2</size> players" shows a
// large 2 above "players").
std::string SearchCaption(std::string text, int bigSize);

}  // namespace tarvik

namespace tarvik {

// The text key of a cup stage's name ("final", "semifinal", "quarter_final"), or "" when the stage is
// shown as "1/" + stage instead (see StageName).
std::string StageNameKey(int stage);
// The stage as the window shows it, given the text of its key.
std::string StageName(int stage, const std::string& keyText);
// The title key of cups 1 to 3 ("daily_cup", "weekly_cup", "royal_cup"); "" for none.
std::string CupTitleKey(int cup);

}  // namespace tarvik
