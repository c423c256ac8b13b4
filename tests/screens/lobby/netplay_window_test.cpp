#include <gtest/gtest.h>

#include "../menus/menus_fixture.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/picker_wheel.h"
#include "net/online_context.h"
#include "screens/lobby/netplay_wnd.h"

using menus_test::kMenu;
using menus_test::Phone;

TEST(NetplayWindow, OpensFromTheMenuAndItsTwoPlayerButtonStartsASearch) {
    Phone phone("netplay");
    phone.In([&] { phone.P().gameTypeName = "perevodnoy"; });  // the last game offline
    phone->Tap(kMenu + "/Online");
    phone->Run(0.5);
    auto* window = phone->World().Find("NetplayWnd");
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->Get<tarvik::NetplayWnd>(), nullptr);
    phone->Tap(window->FindDescendant("2PlayerGameBtn")->Path());
    phone->Run(0.5);
    EXPECT_NE(phone->World().Find("AwaitingPlayers"), nullptr);
    auto* context = tarvik::OnlineContext::Find(phone->World());
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->choice.playersCount, 2);
    EXPECT_EQ(context->choice.isPrivate, 0);
    // Online tables play the variant of row 2, whatever was played offline.
    EXPECT_EQ(phone.P().gameTypeID, 2);
    EXPECT_EQ(phone.P().gameTypeName, "obychniy");
    EXPECT_FALSE(context->choice.transfer);
    EXPECT_EQ(phone->Faults(), 0);
}

TEST(FriendWindows, TheCreateWindowStartsAPrivateSearchWithTheWheelsPin) {
    Phone phone("friends");
    phone->Tap(kMenu + "/Online");
    phone->Run(0.5);
    phone->Tap(phone->World().Find("FriedsGameBtn")->Path());
    phone->Run(0.5);
    phone->Tap(phone->World().Find("ShowCreate")->Path());
    phone->Run(0.5);
    auto* create = phone->World().Find("GameWithFriends");
    ASSERT_NE(create, nullptr);
    // The wheels stand level: the panel slides in as the window opens, not the items of a wheel.
    auto wheelAt = [&](int i) {
        auto* wheel = create->FindDescendant("pickerWheel" + std::to_string(i))->Get<engine::PickerWheel>();
        return wheel->SelectedItem()->WorldMatrix().Apply({0, 0}).y;
    };
    EXPECT_FLOAT_EQ(wheelAt(3), wheelAt(1));
    EXPECT_FLOAT_EQ(wheelAt(2), wheelAt(1));
    phone->Tap(create->FindDescendant("button4")->Path());
    phone->Tap(create->FindDescendant("privateBlock")->Path());
    for (int i = 1; i <= 3; ++i)
        create->FindDescendant("pickerWheel" + std::to_string(i))
            ->Get<engine::PickerWheel>()
            ->SetSelected(i + 4);
    phone->Tap(create->FindDescendant("StartGame")->Path());
    phone->Run(0.5);
    auto* context = tarvik::OnlineContext::Find(phone->World());
    EXPECT_EQ(context->choice.isPrivate, 1);
    EXPECT_EQ(context->choice.pin_code, 567);
    EXPECT_EQ(context->choice.playersCount, 4);
    EXPECT_NE(phone->World().Find("AwaitingPlayers"), nullptr);
    EXPECT_EQ(phone->Faults(), 0);
}

TEST(NetplayWindow, ShowsTheDivisionGaugeTheRunningCupAndItsAward) {
    Phone phone("netplay-gauge");
    phone.In([&] {
        auto& p = phone.P();
        p.divisionThreshold1 = 2;
        p.divisionThreshold2 = 6;
        p.divisionThreshold3 = 8;
        p.divisionWins = 4;
        p.divisionGames = 5;
        p.cupCurrent = 2;
        p.cupStage = 2;
        p.cupEnd = static_cast<long long>(phone->World().GetPorts().device->UnixTime()) + 3725;
    });
    phone->Tap(kMenu + "/Online");
    phone->Run(0.5);
    auto* window = phone->World().Find("NetplayWnd");
    ASSERT_NE(window, nullptr);
    auto y = [&](const char* name) { return window->FindDescendant(name)->LocalPosition().y; };
    auto text = [&](const char* name) { return window->FindDescendant(name)->Get<engine::Label>()->Text(); };
    const float bottom = y("GaugeMin"), top = y("GaugeMax");
    EXPECT_FLOAT_EQ(y("ThresholdObject3"), top);
    EXPECT_FLOAT_EQ(y("ThresholdObject1"), bottom + (top - bottom) / 4);
    EXPECT_FLOAT_EQ(y("YourResultObject"), bottom + (top - bottom) / 2);
    EXPECT_EQ(text("ThresholdValue2"), "6");
    EXPECT_EQ(text("gamesCounter"), "<color=#FDC15F>5</color>/10 games");
    EXPECT_TRUE(window->FindDescendant("TournamentActiveSection")->ActiveSelf());
    EXPECT_EQ(text("StageName"), "Semi-final");
    EXPECT_EQ(window->FindDescendant("AwardCup")->Get<engine::Image>()->sprite, "cups/2");
    EXPECT_EQ(text("FinishTimeValue").substr(0, 5), "0 d, ");
    EXPECT_EQ(phone->Faults(), 0);
}
