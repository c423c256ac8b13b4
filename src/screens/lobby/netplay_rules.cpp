/*
 * Turns plain numbers of the online play window into mark heights, texts and text keys. The
 * functions keep no state and touch no window object: the caller looks the keys up and places the
 * results. StageNameKey and StageName work as a pair on the same stage number.
 */
#include "screens/lobby/netplay_rules.h"

#include <fmt/format.h>

namespace tarvik {

DivisionGauge LayOutDivisionGauge(float gaugeMin, float gaugeMax, const std::array<int, 3>& thresholds,
                                  int wins) {
    DivisionGauge gauge;
    // This is bottom minus top, so it is negative when the gauge rises. With a bottom of -250, a
    // top of 250 and a third threshold of 10 the step is -50; subtracting it lifts a mark, and 4
    // wins stand at -50.
    const float delta = gaugeMin - gaugeMax;
    if (thresholds[2] <= 0) {
        gauge.marks.fill(gaugeMin);
        gauge.result = gaugeMin;
        return gauge;
    }
    gauge.step = delta / static_cast<float>(thresholds[2]);
    for (int i = 0; i < 3; ++i) gauge.marks[i] = gaugeMin - gauge.step * static_cast<float>(thresholds[i]);
    gauge.result = gaugeMin - gauge.step * static_cast<float>(wins);
    gauge.fill = static_cast<float>(wins) / static_cast<float>(thresholds[2]);
    return gauge;
}

// With "days" as the word, 90061 seconds give "1 days, 01:01" and 3599 seconds give "0 days,
// 59:59".
std::string CountdownText(long secondsLeft, const std::string& daysWord) {
    if (secondsLeft <= 0) return {};
    const long days = secondsLeft / 86400, hours = secondsLeft % 86400 / 3600;
    const long minutes = secondsLeft % 3600 / 60, seconds = secondsLeft % 60;
    auto two = [](long v) { return v <= 0 ? std::string("00") : fmt::format("{:02}", v); };
    const std::string separator = secondsLeft % 2 == 1 ? ":" : "";
    const bool long_ = days > 0 || hours > 0;
    return fmt::format("{} {}, {}{}{}", days, daysWord, two(long_ ? hours : minutes), separator,
                       two(long_ ? minutes : seconds));
}

std::string SearchCaption(std::string text, int bigSize) {
    const std::string from = "size=3>", to = "size=" + std::to_string(bigSize) + ">";
    // The search resumes after the text just written, so a bigSize of 3, which writes the same tag
    // again, still ends.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    for (auto at = text.find("> "); at != std::string::npos; at = text.find("> ", at + 2))
        text.replace(at, 2, ">\n");
    return text;
}

}  // namespace tarvik

namespace tarvik {

std::string StageNameKey(int stage) {
    switch (stage) {
        case 1:
            return "final";
        case 2:
            return "semifinal";
        case 4:
            return "quarter_final";
        default:
            return "";
    }
}

// A stage with a key shows the caller's text; otherwise 8 reads "1/8" and 0 gives an empty text.
std::string StageName(int stage, const std::string& keyText) {
    if (!StageNameKey(stage).empty()) return keyText;
    // Stage 3 has no name of its own: it reads as the fractions above it do.
    return stage >= 3 ? "1/" + std::to_string(stage) : "";
}

std::string CupTitleKey(int cup) {
    switch (cup) {
        case 1:
            return "daily_cup";
        case 2:
            return "weekly_cup";
        case 3:
            return "royal_cup";
        default:
            return "";
    }
}

}  // namespace tarvik
