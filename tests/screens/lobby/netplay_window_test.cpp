#include <gtest/gtest.h>

#include "../menus/menus_fixture.h"
#include "engine/ui/picker_wheel.h"
#include "net/online_context.h"
#include "screens/lobby/netplay_wnd.h"

using menus_test::kMenu;
using menus_test::Phone;

TEST(NetplayWindow, OpensFromTheMenuAndItsTwoPlayerButtonStartsASearch) {
    Phone phone("netplay");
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
