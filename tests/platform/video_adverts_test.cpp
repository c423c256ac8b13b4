/*
 * Runs simulated video clips of a given length and checks which outcomes they report. A clip
 * reports from a thread of its own; the fixture's callback puts each outcome into an inbox, and
 * the test takes them out one at a time with a bounded wait. Clips of 40 ms are played to the end,
 * while 10 s clips are used where closing or destroying must cut them short.
 */
#include "platform/services/video_adverts.h"

#include <thread>

#include <gtest/gtest.h>

#include "platform/waiting.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using Outcome = engine::AdvertPort::Outcome;
using testing::Inbox;

struct Report {
    Outcome outcome;
    std::thread::id thread;
};

struct AdvertTest : ::testing::Test {
    void Watch(VideoAdverts& adverts) {
        // The callback runs on the clip's thread and uses the fixture. That holds because each
        // VideoAdverts is a local of the test body and is gone before the fixture is.
        adverts.Initialize("key", [this](Outcome outcome) {
            reports.Push({outcome, std::this_thread::get_id()});
        });
    }
    Outcome NextOutcome() {
        auto report = reports.Next(5s);
        if (!report) {
            // ASSERT macros cannot be used in a function that returns a value, so the failure is
            // recorded by hand. No test here expects Expired, so the caller's comparison fails
            // too.
            ADD_FAILURE() << "no outcome within 5 s";
            return Outcome::Expired;
        }
        EXPECT_NE(report->thread, std::this_thread::get_id()) << "outcomes come from the clip's thread";
        return report->outcome;
    }
    Inbox<Report> reports;
};

TEST_F(AdvertTest, WatchedToTheEndFinishesThenCloses) {
    VideoAdverts adverts(40ms);
    Watch(adverts);
    EXPECT_TRUE(adverts.IsLoaded());
    // Before Show the full length is reported, in seconds: 40 ms is 0.04.
    EXPECT_DOUBLE_EQ(adverts.Remaining(), 0.04);
    adverts.Show();
    EXPECT_EQ(adverts.CurrentState(), VideoAdverts::State::Playing);
    EXPECT_GT(adverts.Remaining(), 0);
    EXPECT_LE(adverts.Remaining(), 0.04);

    EXPECT_EQ(NextOutcome(), Outcome::Finished);
    EXPECT_EQ(adverts.CurrentState(), VideoAdverts::State::Watched);
    EXPECT_EQ(adverts.Remaining(), 0);
    EXPECT_EQ(reports.Size(), 0u) << "closed only when the close button is pressed";
    adverts.Close();
    EXPECT_EQ(NextOutcome(), Outcome::Closed);

    // The next clip is a new countdown.
    adverts.Show();
    EXPECT_EQ(NextOutcome(), Outcome::Finished);
    adverts.Close();
    EXPECT_EQ(NextOutcome(), Outcome::Closed);
}

TEST_F(AdvertTest, ClosedEarlyGivesNoReward) {
    {
        VideoAdverts adverts(10s);
        Watch(adverts);
        adverts.Show();
        adverts.Show();  // ignored while showing
        adverts.Close();
        EXPECT_EQ(NextOutcome(), Outcome::Closed);
        adverts.Close();  // nothing is showing any more
    }
    // Counted after the object is destroyed, so a late report from its thread would be seen. The
    // second Show and the second Close added nothing, and Finished never came.
    EXPECT_EQ(reports.Size(), 0u);
}

TEST_F(AdvertTest, DestroyingStopsTheClipSilently) {
    auto start = std::chrono::steady_clock::now();
    {
        VideoAdverts adverts(10s);
        Watch(adverts);
        adverts.Show();
    }
    // The clip had about 10 s left, so finishing within 2 s shows that the destructor stops the
    // clip instead of waiting for its end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(reports.Size(), 0u);
}

}  // namespace
}  // namespace platform
