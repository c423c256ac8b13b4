#include <gtest/gtest.h>

#include "menus_fixture.h"
#include "screens/prompts/prompts.h"

using menus_test::Phone;
using tarvik::menus::VideoStatus;

namespace {

// Opens a free-key window over the menu; the video's outcome is whatever the test raises.
struct KeyWindow {
    Phone phone;
    std::string path;
    int videosAsked = 0;
    KeyWindow(const std::string& name, const std::string& templ) : phone(name) {
        auto& s = phone.S();
        s.showRewardedVideo = [this] { ++videosAsked; };
        s.today = [] { return std::string("20260305"); };
        engine::World::Scope scope(phone->World());
        auto* w = s.OpenPopup(templ);
        path = w->Path();
        phone->Run(0.5);
    }
    tarvik::menus::FreeKeyWindow& W() { return *phone->Get(path).Get<tarvik::menus::FreeKeyWindow>(); }
    void Video(VideoStatus status) {
        engine::World::Scope scope(phone->World());
        phone.S().videoEvents.Invoke(status);
    }
    std::int64_t Keys() { return phone.S().profile.keys; }
};

}  // namespace

TEST(FreeKeys, PlainVariantGrantsOneKeyAfterTheVideoOnceEvenWhenTappedTwice) {
    KeyWindow k("plain", "Windows/FreeKeyWindow");
    auto keys = k.Keys();
    k.phone->Tap(k.path + "/Content/Panel/Body/ButtonShow");
    EXPECT_EQ(k.videosAsked, 1);
    k.Video(VideoStatus::RewardVideoFinished);
    k.Video(VideoStatus::RewardVideoClosed);  // not heard: the first status decided
    EXPECT_EQ(k.phone.S().Integer("repeat_reward_video"), 3);
    ASSERT_TRUE(k.phone->Visible(k.path + "/Content/Panel/Body/ButtonGet"));
    k.phone->Tap(k.path + "/Content/Panel/Body/ButtonGet");
    k.phone->Tap(k.path + "/Content/Panel/Body/ButtonGet");  // inside the 0.3 s before it closes
    EXPECT_EQ(k.Keys(), keys + 1);
    k.phone->Run(0.5);
    EXPECT_EQ(k.phone->Find(k.path), nullptr);
}

TEST(FreeKeys, ClosedVideoClosesThePlainVariantAndKeepsTheOthersOpen) {
    KeyWindow plain("closed-plain", "Windows/FreeKeyWindow");
    plain.phone->Tap(plain.path + "/Content/Panel/Body/ButtonShow");
    plain.Video(VideoStatus::RewardVideoClosed);
    plain.Video(VideoStatus::RewardVideoFinished);
    plain.phone->Run(0.5);
    EXPECT_EQ(plain.phone.S().Integer("repeat_reward_video"), 30);
    EXPECT_EQ(plain.phone->Find(plain.path), nullptr);

    KeyWindow starter("closed-starter", "Windows/BonusesWindow");
    auto keys = starter.Keys();
    starter.phone->Tap(starter.path + "/Content/Panel/Body/ButtonShow");
    starter.Video(VideoStatus::RewardVideoClosed);
    EXPECT_EQ(starter.Keys(), keys);
    EXPECT_TRUE(starter.phone->Visible(starter.path));
    // Another try works, and pays once.
    starter.phone->Tap(starter.path + "/Content/Panel/Body/ButtonShow");
    starter.Video(VideoStatus::RewardVideoFinished);
    starter.phone->Tap(starter.path + "/Content/Panel/Body/ButtonShow");
    starter.Video(VideoStatus::RewardVideoFinished);
    EXPECT_EQ(starter.Keys(), keys + 20);
}

TEST(FreeKeys, DailyBonusIsOnePerDateAndWindowsDoNotStack) {
    KeyWindow k("daily", "Windows/DailyBonusesWindow");
    auto keys = k.Keys();
    {
        // A second profile reply asks for the window again while the first is open.
        engine::World::Scope scope(k.phone->World());
        k.phone.S().OpenPopup("Windows/DailyBonusesWindow");
    }
    k.phone->Run(0.5);
    EXPECT_EQ(k.phone->Get("MainMenu/Canvas/PopupLayer").ChildCount(), 1u);
    k.phone->Tap(k.path + "/Content/Panel/Body/ButtonPlain");
    k.phone->Tap(k.path + "/Content/Panel/Body/ButtonPlain");
    EXPECT_EQ(k.Keys(), keys + 3);
    EXPECT_EQ(k.phone.S().TextVar("last_daily_bonus"), "20260305");
    k.phone->Run(0.5);
    {
        engine::World::Scope scope(k.phone->World());
        k.phone.S().OpenPopup("Windows/DailyBonusesWindow");
    }
    k.phone->Run(0.5);
    EXPECT_EQ(k.phone->Get("MainMenu/Canvas/PopupLayer").ChildCount(), 0u);
    EXPECT_EQ(k.Keys(), keys + 3);
}

TEST(FreeKeys, DailyVideoGivesTwelveAndAWindowClosedDuringItLeavesNoListener) {
    KeyWindow k("daily-video", "Windows/DailyBonusesWindow");
    auto keys = k.Keys();
    k.phone->Tap(k.path + "/Content/Panel/Body/ButtonShow");
    EXPECT_EQ(k.phone.S().videoEvents.Count(), 1u);
    k.Video(VideoStatus::RewardVideoFinished);
    EXPECT_EQ(k.Keys(), keys + 12);

    KeyWindow gone("gone", "Windows/BonusesWindow");
    gone.phone->Tap(gone.path + "/Content/Panel/Body/ButtonShow");
    gone.phone->Tap(gone.path + "/Content/Panel/Close");
    gone.phone->Run(0.5);
    EXPECT_EQ(gone.phone.S().videoEvents.Count(), 0u);
    auto before = gone.Keys();
    gone.Video(VideoStatus::RewardVideoFinished);
    EXPECT_EQ(gone.Keys(), before);
    EXPECT_EQ(gone.phone->Faults(), 0);
}
