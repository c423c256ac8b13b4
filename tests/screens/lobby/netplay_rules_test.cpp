/*
 * Feeds fixed numbers and strings to the lobby's layout and text helpers and compares the exact
 * results, with no world or device behind them.
 */
#include <gtest/gtest.h>

#include "screens/lobby/netplay_rules.h"

using namespace tarvik;

TEST(DivisionGauge, MarksStandAtTheirThresholdsAndAZeroThirdThresholdGivesAnEmptyGauge) {
    // Three wins of six put the result halfway along the 300 units, at -150; the first mark stands
    // at 2/6 of the way, -100.
    const auto gauge = LayOutDivisionGauge(0, -300, {2, 4, 6}, 3);
    EXPECT_FLOAT_EQ(gauge.step, 50);
    EXPECT_FLOAT_EQ(gauge.marks[0], -100);
    EXPECT_FLOAT_EQ(gauge.marks[2], -300);
    EXPECT_FLOAT_EQ(gauge.result, -150);
    EXPECT_FLOAT_EQ(gauge.fill, 0.5f);

    const auto empty = LayOutDivisionGauge(0, -300, {0, 0, 0}, 3);
    EXPECT_FLOAT_EQ(empty.fill, 0);
    EXPECT_FLOAT_EQ(empty.result, 0);
    EXPECT_FLOAT_EQ(empty.marks[2], 0);
}

TEST(Countdown, ShowsHoursAndMinutesWhileAnHourIsLeftAndBlinksTheColon) {
    EXPECT_EQ(CountdownText(3725, "days"), "0 days, 01:02");
    EXPECT_EQ(CountdownText(3724, "days"), "0 days, 0102");
    EXPECT_EQ(CountdownText(125, "days"), "0 days, 02:05");
    // With 172861 s left the text stays in hours and minutes: 00:01, not the 01:01 of minutes and
    // seconds.
    EXPECT_EQ(CountdownText(2 * 86400 + 61, "days"), "2 days, 00:01");
    EXPECT_EQ(CountdownText(0, "days"), "");
}

TEST(SearchCaption, EnlargesTheMarkedWordAndBreaksTheLineAfterIt) {
    EXPECT_EQ(SearchCaption("<size=3>2</size> players", 55), "<size=55>2</size>\nplayers");
    EXPECT_EQ(SearchCaption("<size=3>С</size> друзьями", 52), "<size=52>С</size>\nдрузьями");
    // A size other than the mark, and a text without tags, stay as they are.
    EXPECT_EQ(SearchCaption("<size=30>4</size>players", 55), "<size=30>4</size>players");
    EXPECT_EQ(SearchCaption("Play online", 55), "Play online");
}
