#include <gtest/gtest.h>

#include "../menus/menus_fixture.h"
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
