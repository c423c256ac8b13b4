/*
 * Turns a log of finished puzzles into three best scores and moves the shown target up from one to
 * the next as points grow. ReadHighScores fills the bests, InitHighScore picks the first target
 * and stores it in the ladder, and UpdateHighScore compares later points with that stored target,
 * so InitHighScore has to run before the first update. IngameNotification fades the notice in and
 * out, with one routine at a time writing its opacity.
 */
#include "games/common/best_scores.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "games/common/side_services.h"

namespace tarvik {

HighScores ReadHighScores(const std::vector<FinishedPuzzle>& rows, std::int64_t now) {
    HighScores out;
    for (auto& row : rows) {
        // The windows nest, so a row from an hour ago counts in all three bests. Starting from 0
        // means an empty log gives zeros.
        if (row.date >= now - 86400) out.daily = std::max(out.daily, row.points);
        if (row.date >= now - 604800) out.weekly = std::max(out.weekly, row.points);
        out.global = std::max(out.global, row.points);
    }
    return out;
}

HighScoreView InitHighScore(RecordLadder& ladder) {
    // A best of 0 stands for no score in that window, so the first target is the shortest window
    // that has one.
    if (ladder.bests.daily != 0) {
        ladder.highScoreValue = ladder.bests.daily;
        return {"daily_high_score", ladder.highScoreValue};
    }
    if (ladder.bests.weekly != 0) {
        ladder.highScoreValue = ladder.bests.weekly;
        return {"weekly_high_score", ladder.highScoreValue};
    }
    ladder.highScoreValue = ladder.bests.global;
    return {"", ladder.highScoreValue};
}

RecordUpdate UpdateHighScore(RecordLadder& l, int points) {
    RecordUpdate out;
    if (points <= l.highScoreValue) return out;
    out.beaten = true;
    auto shown = [&](const char* title, int value) {
        l.highScoreValue = value;
        out.view = HighScoreView{title, value};
    };
    if (!l.dailyRecordSet) {
        l.dailyRecordSet = true;
        // With bests of 50, 200 and 900, 60 points announce a daily record and make 200 the
        // target; 250 points at once skip to the weekly notice and target 900.
        if (l.bests.weekly > l.bests.daily && points < l.bests.weekly) {
            shown("weekly_high_score", l.bests.weekly);
            out.notice = "daily";
        } else if (points < l.bests.global) {
            l.weeklyRecordSet = true;
            shown("high_score", l.bests.global);
            out.notice = "weekly";
        } else {
            // Reaching the top rung in one go also uses up the lower ones, so no weekly notice can
            // follow.
            l.weeklyRecordSet = l.recordSet = true;
            shown("high_score", points);
            out.notice = "global";
        }
    } else if (!l.weeklyRecordSet) {
        l.weeklyRecordSet = true;
        if (points < l.bests.global) {
            shown("high_score", l.bests.global);
            out.notice = "weekly";
        } else {
            l.recordSet = true;
            shown("high_score", points);
            out.notice = "global";
        }
    } else if (!l.recordSet) {
        l.recordSet = true;
        shown("high_score", points);
        out.notice = "global";
    }
    return out;
}

std::string NoticeTitleKey(const std::string& titleType) {
    if (titleType == "daily") return "new_daily_high_score_set";
    if (titleType == "weekly") return "new_weekly_high_score_set";
    return "new_global_high_score_set";
}

void IngameNotification::Awake() {
    fade_ = &Owner().GetOrAdd<engine::FadeGroup>();
    fade_->alpha = 0;
    // The faded-out notice stays active, so it must let taps through.
    fade_->blocksRaycasts = false;
    if (!title)
        if (auto* label = Owner().GetInChildren<engine::Label>()) title = label;
}

void IngameNotification::SetTitle(const std::string& titleType) {
    if (title) title->SetText(side::Text(NoticeTitleKey(titleType)));
}

void IngameNotification::Show(const std::string& text) {
    if (title) title->SetText(text);
    StopRoutine(running_);
    running_ = StartRoutine(Fade(this));
}

void IngameNotification::ShowRecord(const std::string& titleType) {
    Show(side::Text(NoticeTitleKey(titleType)));
}

engine::Routine IngameNotification::Fade(engine::Ref<IngameNotification> self) {
    auto& world = engine::World::Current();
    auto fade = self->fade_;
    const double in = self->fadeIn, out = self->fadeOut;
    // A fade time of 0 skips the loop, so there is no division by zero.
    for (double start = world.Time(); world.Time() - start < in;) {
        fade->alpha = std::min(1.0, (world.Time() - start) / in);
        co_await engine::NextFrame{};
    }
    fade->alpha = 1;
    co_await engine::Seconds{self->hold};
    for (double start = world.Time(); world.Time() - start < out;) {
        fade->alpha = std::max(0.0, 1 - (world.Time() - start) / out);
        co_await engine::NextFrame{};
    }
    fade->alpha = 0;
    // The routine is still running here, so Showing stays true while nothing can be seen.
    if (self->rest > 0) co_await engine::Seconds{self->rest};
}

}  // namespace tarvik
