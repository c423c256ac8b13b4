// The best-score ladder shared by the puzzles: the rolling windows and the notices on the way up.

#include <gtest/gtest.h>

#include "games/common/best_scores.h"

namespace tarvik {
namespace {

TEST(BestScores, WindowsRollOverTheLastDayAndWeek) {
    std::int64_t now = 1'000'000;
    auto bests =
        ReadHighScores({{1, 3, now - 100, 500}, {1, 3, now - 86401, 800}, {1, 3, now - 604801, 2000}}, now);
    EXPECT_EQ(bests.daily, 500);
    EXPECT_EQ(bests.weekly, 800);
    EXPECT_EQ(bests.global, 2000);
}

TEST(BestScores, TheShownBestIsTheNextTargetAndEachNoticeComesOnce) {
    RecordLadder ladder{{500, 800, 2000}};
    EXPECT_EQ(InitHighScore(ladder).titleKey, "daily_high_score");
    EXPECT_FALSE(UpdateHighScore(ladder, 500).beaten);
    struct Step {
        int points;
        const char* notice;
        int target;
    } steps[] = {
        {600, "daily", 800}, {700, "", 800}, {900, "weekly", 2000}, {2100, "global", 2100}, {3000, "", 2100}};
    for (auto& step : steps) {
        auto update = UpdateHighScore(ladder, step.points);
        EXPECT_EQ(update.notice, step.notice) << step.points;
        EXPECT_EQ(ladder.highScoreValue, step.target) << step.points;
    }
    RecordLadder empty;
    InitHighScore(empty);
    EXPECT_EQ(UpdateHighScore(empty, 4).notice, "global");
    RecordLadder skip{{100, 100, 200}};
    InitHighScore(skip);
    EXPECT_EQ(UpdateHighScore(skip, 500).notice, "global");  // one gain past every best: one notice
}

}  // namespace
}  // namespace tarvik
