/*
 * Checks the path of an advert outcome: the port reports it on its own thread, AdsAgent queues it,
 * and a later world step raises OnAdsEvent on the test's thread, where heard collects it. Tests
 * therefore set script, call ShowRewardedVideo, Join the port so the reports are in, and then
 * Step. The clip tests add a view whose Close button goes back to the port and starts the same
 * path again. The last test covers AnalyticsStarter in a plain ServiceWorld.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/ads/ads_agent.h"
#include "core/ads/rewarded_clip.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "fixture.h"

using namespace tarvik;
using Outcome = engine::AdvertPort::Outcome;

namespace {

// An advert service that reports from a thread of its own, as the real ones do: Show plays the script of
// outcomes on that thread; Close (the clip's button) plays the closing one.
class ThreadedAdverts : public engine::AdvertPort {
  public:
    // A std::thread destroyed while still joinable ends the program, so it is joined first.
    ~ThreadedAdverts() override { Join(); }
    void Initialize(const std::string&, std::function<void(Outcome)> report) override {
        report_ = std::move(report);
    }
    bool IsLoaded() override { return loaded; }
    void Show() override {
        ++shown;
        Play(script);
    }
    void Close() {
        ++closed;
        Play({Outcome::Closed});
    }
    void Play(std::vector<Outcome> outcomes) {
        // Assigning over a joinable thread would end the program too; waiting also keeps the
        // reports of successive scripts in order.
        Join();
        // outcomes is copied because the thread can outlive this call.
        thread_ = std::thread([this, outcomes] {
            for (Outcome o : outcomes) report_(o);
        });
    }
    // Waits until every report of the thread has been made (no sleeping: the thread simply ends).
    void Join() {
        // join throws on a thread that never started or was already joined, as in the destructor
        // after a test's own Join.
        if (thread_.joinable()) thread_.join();
    }
    std::vector<Outcome> script;
    bool loaded = true;
    int shown = 0, closed = 0;

  private:
    std::function<void(Outcome)> report_;
    std::thread thread_;
};

struct Ads : tarvik::testing::ServiceWorld {
    std::shared_ptr<ThreadedAdverts> port;
    AdsAgent* agent = nullptr;
    std::vector<AdsStatus> heard;

    explicit Ads(AdvertClip clip = {},
                 std::shared_ptr<ThreadedAdverts> adverts = std::make_shared<ThreadedAdverts>())
        : ServiceWorld(adverts), port(adverts) {
        world.RegisterTemplate("Clip", [](engine::SceneObject& root) {
            root.AddChild("Countdown").Add<engine::Label>("");
            root.AddChild("Close").Add<engine::Button>();
            root.AddChild("Reward").SetActive(false);
            root.Add<RewardedVideoClip>();
        });
        auto& o = world.CreateRoot("Ads");
        agent = &o.Add<AdsAgent>();
        // Set before the first step, and that step comes before the test's own calls, so the agent
        // starts with its clip.
        agent->clip = std::move(clip);
        agent->OnAdsEvent.Add([this](AdsStatus s) { heard.push_back(s); });
        Step();
    }
};

}  // namespace

TEST(AdsAgent, WatchedVideoReportsFinishedBeforeClosed) {
    Ads a;
    a.port->script = {Outcome::Finished, Outcome::Closed};
    a.agent->ShowRewardedVideo();
    // Once the thread has ended both reports are in, so the empty list shows they are held back
    // and not merely late.
    a.port->Join();
    EXPECT_TRUE(a.heard.empty()) << "outcomes wait for the main thread's frame";
    a.Step();
    EXPECT_EQ(a.heard,
              (std::vector<AdsStatus>{AdsStatus::RewardVideoFinished, AdsStatus::RewardVideoClosed}));
    EXPECT_EQ(a.Logged("Rewarded Video Called. Is loaded: True"), 1);
    EXPECT_EQ(a.Logged("Rewarded Video status: Finished"), 1);
}

TEST(AdsAgent, EveryOtherEndIsClosedWithoutReward) {
    for (Outcome end : {Outcome::Closed, Outcome::FailedToLoad, Outcome::FailedToShow, Outcome::Expired}) {
        Ads a;
        a.port->loaded = false;
        a.port->script = {end};
        a.agent->ShowRewardedVideo();
        a.port->Join();
        a.Step();
        EXPECT_EQ(a.port->shown, 1) << "asked to show even when nothing is ready";
        EXPECT_EQ(a.heard, (std::vector<AdsStatus>{AdsStatus::RewardVideoClosed})) << static_cast<int>(end);
        EXPECT_EQ(a.Logged("Is loaded: False"), 1);
    }
}

TEST(AdsAgent, StatusesOfOtherKindsRaiseNothing) {
    Ads a;
    for (auto s : {RewardVideoStatus::Loaded, RewardVideoStatus::Shown, RewardVideoStatus::Clicked,
                   RewardVideoStatus::NoStatus})
        a.agent->Report(s);
    a.Step();
    EXPECT_TRUE(a.heard.empty());
    EXPECT_EQ(a.Logged("Rewarded Video status: Loaded"), 1);
    EXPECT_EQ(a.Logged("Rewarded Video status: NoStatus"), 0);
}

// A status that comes while the frame's update runs is taken in the next frame, never lost.
TEST(AdsAgent, StatusQueuedDuringTheStepWaitsForTheNextFrame) {
    Ads a;
    int calls = 0;
    a.agent->OnAdsEvent.Add([&](AdsStatus) {
        // Reports once; without the counter each Closed would queue another for the next frame.
        if (calls++ == 0) a.agent->Report(RewardVideoStatus::Closed);
    });
    a.agent->Report(RewardVideoStatus::Finished);
    a.Step();
    EXPECT_EQ(a.heard, (std::vector<AdsStatus>{AdsStatus::RewardVideoFinished}));
    a.Step();
    EXPECT_EQ(a.heard,
              (std::vector<AdsStatus>{AdsStatus::RewardVideoFinished, AdsStatus::RewardVideoClosed}));
}

TEST(AdsAgent, ManyReportsFromAnotherThreadKeepTheirOrder) {
    Ads a;
    // Even reports are Finished and odd ones Closed, so a swap or a loss shows in the final
    // comparison.
    std::thread reporter([&] {
        for (int i = 0; i < 500; ++i)
            a.agent->Report(i % 2 ? RewardVideoStatus::Closed : RewardVideoStatus::Finished);
    });
    // Frames run while the other thread reports.
    for (int frame = 0; a.heard.size() < 500 && frame < 1000000; ++frame) a.Step();
    // The loop above ends at 500 events or at its frame cap, so a lost report fails the size check
    // instead of hanging. The extra step takes in reports made after the last frame.
    reporter.join();
    a.Step();
    ASSERT_EQ(a.heard.size(), 500u);
    for (std::size_t i = 0; i < a.heard.size(); ++i)
        ASSERT_EQ(a.heard[i], i % 2 ? AdsStatus::RewardVideoClosed : AdsStatus::RewardVideoFinished) << i;
}

// The clip counts down the port's time; its close button closes the video, and closing early gives no reward.
TEST(RewardedVideoClip, ClosingEarlyGivesNoReward) {
    double remaining = 15;
    // The close action needs the port, which is known once Ads is built, so it captures this empty
    // pointer by reference and the pointer is filled in afterwards. It and remaining are declared
    // before Ads so they outlive it.
    std::shared_ptr<ThreadedAdverts> port;
    AdvertClip clip{"Clip", 15, [&] { return remaining; }, [&] { port->Close(); }};
    Ads a(clip);
    port = a.port;
    a.port->script = {};  // nothing until it is closed
    a.agent->ShowRewardedVideo();
    a.Step();
    auto* layer = a.agent->ClipObject();
    ASSERT_NE(layer, nullptr);
    auto* view = layer->GetInChildren<RewardedVideoClip>();
    EXPECT_EQ(view->SecondsShown(), 15);
    // 7.2 seconds are shown as 8: the display rounds up.
    remaining = 7.2;
    a.Step();
    EXPECT_EQ(view->SecondsShown(), 8);
    EXPECT_EQ(layer->FindDescendant("Countdown")->Get<engine::Label>()->Text(), "8");
    EXPECT_FALSE(layer->FindDescendant("Reward")->ActiveSelf());

    layer->FindDescendant("Close")->Get<engine::Button>()->Press();
    // Press calls port->Close, which reports on the thread; joining before the step makes sure
    // this frame has the outcome.
    a.port->Join();
    a.Step();
    EXPECT_EQ(a.heard, (std::vector<AdsStatus>{AdsStatus::RewardVideoClosed}));
    EXPECT_EQ(a.agent->ClipObject(), nullptr) << "the clip goes with the video";
    a.Step();
    EXPECT_EQ(a.port->closed, 1);
}

TEST(RewardedVideoClip, WatchedClipShowsTheRewardUntilClosed) {
    double remaining = 15;
    std::shared_ptr<ThreadedAdverts> port;
    AdvertClip clip{"Clip", 15, [&] { return remaining; }, [&] { port->Close(); }};
    Ads a(clip);
    port = a.port;
    // Finished without Closed leaves the clip up between the reward and the press on Close.
    a.port->script = {Outcome::Finished};
    a.agent->ShowRewardedVideo();
    remaining = 0;
    a.port->Join();
    a.Step();
    EXPECT_EQ(a.heard, (std::vector<AdsStatus>{AdsStatus::RewardVideoFinished}));
    auto* layer = a.agent->ClipObject();
    ASSERT_NE(layer, nullptr) << "a watched clip stays until it is closed";
    EXPECT_TRUE(layer->FindDescendant("Reward")->ActiveSelf());
    EXPECT_FALSE(layer->FindDescendant("Countdown")->ActiveSelf());
    layer->FindDescendant("Close")->Get<engine::Button>()->Press();
    a.port->Join();
    a.Step();
    EXPECT_EQ(a.heard,
              (std::vector<AdsStatus>{AdsStatus::RewardVideoFinished, AdsStatus::RewardVideoClosed}));
    EXPECT_EQ(a.agent->ClipObject(), nullptr);
}

TEST(AnalyticsStarter, SwitchesCollectionOnAfterTheCheck) {
    tarvik::testing::ServiceWorld w;
    // Object returns it asleep, so the component does not run until SetActive.
    auto& o = w.Object("Analytics");
    auto& starter = o.Add<AnalyticsStarter>();
    o.SetActive(true);
    w.Step();
    EXPECT_FALSE(starter.collecting) << "the answer is handled in the next frame";
    w.Step();
    EXPECT_TRUE(starter.collecting);
    // The port's own flag is checked too, as the component's alone would not show that the request
    // went through.
    EXPECT_TRUE(w.ports.analytics->collecting);
}
