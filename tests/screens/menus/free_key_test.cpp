/*
 * Follows the windows that give keys for a video or as a bonus, from the tap through the advert
 * port's outcome to the profile's key count. Each test opens a window through KeyWindow, taps its
 * show button where a video is wanted, and then reports the outcome by hand. The recurring rule is
 * that one offer pays once, however many taps or outcomes arrive.
 */
#include <gtest/gtest.h>

#include "menus_fixture.h"
#include "screens/menu/services.h"
#include "screens/prompts/prompts.h"

using menus_test::Phone;

namespace {

using Outcome = engine::AdvertPort::Outcome;

// Opens a free-key window over the menu; the video's outcome is whatever the test has the advert port say.
struct KeyWindow {
    Phone phone;
    std::string path;
    KeyWindow(const std::string& name, const std::string& templ) : phone(name) {
        // Set before the window opens, so the daily bonus works with a known date whatever the
        // machine's clock says.
        phone->Ports().device->unixTime = 1772700000;  // 2026-03-05
        // The path is kept instead of a pointer, so that a test can still ask for the window after
        // it has closed.
        path = phone.In([&] { return tarvik::menus::OpenPopup(templ)->Path(); });
        phone->Run(0.5);
    }
    int VideosAsked() { return phone->Ports().adverts->shown; }
    void Video(Outcome outcome) {
        phone->Ports().adverts->Report(outcome);
        phone->Step();  // the agent hands the outcome on in the next frame
    }
    std::int64_t Keys() { return phone.P().keys; }
    std::size_t Listeners() { return phone.G().AdsAgent->OnAdsEvent.Count(); }
};

}  // namespace

TEST(FreeKeys, PlainVariantGrantsOneKeyAfterTheVideoOnceEvenWhenTappedTwice) {
    KeyWindow k("plain", "Windows/FreeKeyWindow");
    auto keys = k.Keys();
    k.phone->Tap(k.path + "/Content/Panel/Body/ButtonShow");
    EXPECT_EQ(k.VideosAsked(), 1);
    k.Video(Outcome::Finished);
    k.Video(Outcome::Closed);  // not heard: the first status decided
    // A finished video stores 3 here; a closed one stores 30, as the next test shows.
    EXPECT_EQ(k.phone.Var("repeat_reward_video"), 3);
    ASSERT_TRUE(k.phone->Visible(k.path + "/Content/Panel/Body/ButtonGet"));
    k.phone->Tap(k.path + "/Content/Panel/Body/ButtonGet");
    k.phone->Tap(k.path + "/Content/Panel/Body/ButtonGet");  // inside the 0.3 s before it closes
    EXPECT_EQ(k.Keys(), keys + 1);
    k.phone->Run(1);
    EXPECT_EQ(k.phone->Find(k.path), nullptr);
}

TEST(FreeKeys, ClosedVideoClosesThePlainVariantAndKeepsTheOthersOpen) {
    KeyWindow plain("closed-plain", "Windows/FreeKeyWindow");
    plain.phone->Tap(plain.path + "/Content/Panel/Body/ButtonShow");
    // Closed comes first and decides, so the Finished that follows changes neither the stored 30
    // nor the closing of the window.
    plain.Video(Outcome::Closed);
    plain.Video(Outcome::Finished);
    plain.phone->Run(0.5);
    EXPECT_EQ(plain.phone.Var("repeat_reward_video"), 30);
    EXPECT_EQ(plain.phone->Find(plain.path), nullptr);

    KeyWindow starter("closed-starter", "Windows/BonusesWindow");
    auto keys = starter.Keys();
    starter.phone->Tap(starter.path + "/Content/Panel/Body/ButtonShow");
    starter.Video(Outcome::Closed);
    EXPECT_EQ(starter.Keys(), keys);
    EXPECT_TRUE(starter.phone->Visible(starter.path));
    // Another try works, and pays once.
    starter.phone->Tap(starter.path + "/Content/Panel/Body/ButtonShow");
    starter.Video(Outcome::Finished);
    starter.phone->Tap(starter.path + "/Content/Panel/Body/ButtonShow");
    starter.Video(Outcome::Finished);
    // Three videos in all, closed, finished and finished again, add 20 once: the closed one paid
    // nothing and did not use up the offer.
    EXPECT_EQ(starter.Keys(), keys + 20);
}

TEST(FreeKeys, DailyBonusIsOnePerDateAndWindowsDoNotStack) {
    KeyWindow k("daily", "Windows/DailyBonusesWindow");
    auto keys = k.Keys();
    {
        // A second profile reply asks for the window again while the first is open.
        k.phone.In([] { return tarvik::menus::OpenPopup("Windows/DailyBonusesWindow"); });
    }
    k.phone->Run(0.5);
    // The second request added no window: the layer still has one child.
    EXPECT_EQ(k.phone->Get("MainMenu/Canvas/PopupLayer").ChildCount(), 1u);
    k.phone->Tap(k.path + "/Content/Panel/Body/ButtonPlain");
    k.phone->Tap(k.path + "/Content/Panel/Body/ButtonPlain");
    // Two taps on the plain button add 3 keys, not 6, and the date is stored as year, month and
    // day in one text.
    EXPECT_EQ(k.Keys(), keys + 3);
    EXPECT_EQ(k.phone.Db().GetVariable("last_daily_bonus").text.value_or(""), "20260305");
    k.phone->Run(0.5);
    {
        // The date is now stored, so asking again on the same day leaves the layer empty and the
        // keys unchanged.
        k.phone.In([] { return tarvik::menus::OpenPopup("Windows/DailyBonusesWindow"); });
    }
    k.phone->Run(0.5);
    EXPECT_EQ(k.phone->Get("MainMenu/Canvas/PopupLayer").ChildCount(), 0u);
    EXPECT_EQ(k.Keys(), keys + 3);
}

TEST(FreeKeys, DailyVideoGivesTwelveAndAWindowClosedDuringItLeavesNoListener) {
    KeyWindow k("daily-video", "Windows/DailyBonusesWindow");
    auto keys = k.Keys();
    k.phone->Tap(k.path + "/Content/Panel/Body/ButtonShow");
    // The window listens to the agent while it waits for the outcome.
    EXPECT_EQ(k.Listeners(), 1u);
    k.Video(Outcome::Finished);
    EXPECT_EQ(k.Keys(), keys + 12);

    KeyWindow gone("gone", "Windows/BonusesWindow");
    gone.phone->Tap(gone.path + "/Content/Panel/Body/ButtonShow");
    // Closed between the request and the outcome. The window must take its listener with it, or
    // the outcome reported below would reach a window that is gone.
    gone.phone->Tap(gone.path + "/Content/Panel/Close");
    gone.phone->Run(0.5);
    EXPECT_EQ(gone.Listeners(), 0u);
    auto before = gone.Keys();
    gone.Video(Outcome::Finished);
    EXPECT_EQ(gone.Keys(), before);
    EXPECT_EQ(gone.phone->Faults(), 0);
}
