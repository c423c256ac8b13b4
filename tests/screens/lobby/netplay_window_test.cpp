/*
 * Drives the lobby windows as a player would: a Phone runs the application, taps go to the paths
 * of scene objects, and the tests read back labels, positions, dimming and the choice kept in
 * OnlineContext. All tests but the last start from the menu's Online button; the last opens the
 * MultiPlayer scene directly. After a tap that opens a window the world has to run for a moment
 * before that window is looked up by name.
 */
#include <gtest/gtest.h>

#include "../menus/menus_fixture.h"
#include "core/windows/popups.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/picker_wheel.h"
#include "net/online_context.h"
#include "screens/lobby/friend_games.h"
#include "screens/lobby/friend_games_view.h"
#include "screens/lobby/netplay_wnd.h"

using menus_test::kMenu;
using menus_test::Phone;

TEST(NetplayWindow, OpensFromTheMenuAndItsTwoPlayerButtonStartsASearch) {
    Phone phone("netplay");
    // Set to a variant other than the one expected below, so the checks of the game type fail if
    // the search keeps the offline choice.
    phone.In([&] { phone.P().gameTypeName = "perevodnoy"; });  // the last game offline
    phone->Tap(kMenu + "/Online");
    phone->Run(0.5);
    auto* window = phone->World().Find("NetplayWnd");
    // The check is fatal because the lines below read through the pointer.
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
        // The selected item's own origin is taken to world space, because the wheel's position
        // alone would not show an item shifted inside it.
        auto* wheel = create->FindDescendant("pickerWheel" + std::to_string(i))->Get<engine::PickerWheel>();
        return wheel->SelectedItem()->WorldMatrix().Apply({0, 0}).y;
    };
    EXPECT_FLOAT_EQ(wheelAt(3), wheelAt(1));
    EXPECT_FLOAT_EQ(wheelAt(2), wheelAt(1));

    // What the window shows: the chosen count marked and lit, the other dimmed; while the game is open
    // the PIN block is dimmed and its wheels take no touch.
    auto shown = [&](const std::string& name) { return create->FindDescendant(name)->ActiveInHierarchy(); };
    // A node without a FadeGroup counts as fully opaque, so its look can be compared before
    // anything has dimmed it.
    auto alpha = [&](const std::string& name) {
        auto* fade = create->FindDescendant(name)->Get<engine::FadeGroup>();
        return fade ? fade->alpha : 1.f;
    };
    auto* wheel1 = create->FindDescendant("pickerWheel1")->Get<engine::PickerWheel>();
    // Drags from the wheel's centre over two and a half item heights, enough to leave the selected
    // item, then runs 1.5 s so that the wheel can come to rest before the name is read.
    auto turnWheel1 = [&] {
        const auto centre = wheel1->Owner().WorldMatrix().Apply({0, 0});
        phone->Drag(wheel1->Owner().Path(), engine::Vec2{centre.x, centre.y + 2.5f * wheel1->itemHeight});
        phone->Run(1.5);
        return wheel1->SelectedItem()->Name();
    };
    // One expected state of the window. The same checks run for several states, so step goes into
    // the failure message to tell which of them broke.
    struct Look {
        const char* step;
        bool check2, check4;
        float alpha2, alpha4;
        bool blocker, tick;
        float pinAlpha;
    };
    auto expect = [&](const Look& look) {
        SCOPED_TRACE(look.step);
        EXPECT_EQ(shown("button2check"), look.check2);
        EXPECT_EQ(shown("button4check"), look.check4);
        EXPECT_FLOAT_EQ(alpha("button2"), look.alpha2);
        EXPECT_FLOAT_EQ(alpha("button4"), look.alpha4);
        EXPECT_EQ(shown("clickBlocker"), look.blocker);
        EXPECT_EQ(shown("Tick"), look.tick);
        EXPECT_FLOAT_EQ(alpha("privateBlock"), look.pinAlpha);
    };
    expect({"opened", true, false, 1, 0.5f, true, false, 0.5f});
    // The same drag is compared with this name twice: it must change nothing while the blocker is
    // active, and must turn the wheel once the PIN is switched on. Without the second half, a drag
    // that never worked would pass.
    const std::string before = wheel1->SelectedItem()->Name();
    EXPECT_EQ(turnWheel1(), before);  // the blocker took the drag
    phone->Tap(create->FindDescendant("button4")->Path());
    phone->Tap(create->FindDescendant("privateToggle")->Path());
    expect({"four players, closed by a PIN", false, true, 0.5f, 1, false, true, 1});
    EXPECT_NE(turnWheel1(), before);
    // Wheels 1 to 3 are set to 5, 6 and 7, whatever the drag left on wheel 1. Read as hundreds,
    // tens and units they give the 567 expected below.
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
        // The highest threshold, 8, is the full gauge: the first mark then stands at 2/8, a
        // quarter of the height, and the 4 wins at half of it.
        p.divisionThreshold1 = 2;
        p.divisionThreshold2 = 6;
        p.divisionThreshold3 = 8;
        p.divisionWins = 4;
        p.divisionGames = 5;
        p.cupCurrent = 2;
        p.cupStage = 2;
        // Counted from the device's own clock, so that the cup is still running when the window
        // opens; 3725 s is a little over an hour and gives 0 whole days.
        p.cupEnd = static_cast<long long>(phone->World().GetPorts().device->UnixTime()) + 3725;
    });
    phone->Tap(kMenu + "/Online");
    phone->Run(0.5);
    auto* window = phone->World().Find("NetplayWnd");
    ASSERT_NE(window, nullptr);
    auto y = [&](const char* name) { return window->FindDescendant(name)->LocalPosition().y; };
    auto text = [&](const char* name) { return window->FindDescendant(name)->Get<engine::Label>()->Text(); };
    // The ends are read from the window itself, so the expected heights hold for whatever length
    // the gauge has there.
    const float bottom = y("GaugeMin"), top = y("GaugeMax");
    EXPECT_FLOAT_EQ(y("ThresholdObject3"), top);
    EXPECT_FLOAT_EQ(y("ThresholdObject1"), bottom + (top - bottom) / 4);
    EXPECT_FLOAT_EQ(y("YourResultObject"), bottom + (top - bottom) / 2);
    EXPECT_EQ(text("ThresholdValue2"), "6");
    EXPECT_EQ(text("gamesCounter"), "<color=#FDC15F>5</color>/10 games");
    EXPECT_TRUE(window->FindDescendant("TournamentActiveSection")->ActiveSelf());
    EXPECT_EQ(text("StageName"), "Semi-final");
    EXPECT_EQ(window->FindDescendant("AwardCup")->Get<engine::Image>()->sprite, "cups/2");
    // Only the day part is compared: the rest depends on the seconds that pass while the window
    // opens, and its colon blinks.
    EXPECT_EQ(text("FinishTimeValue").substr(0, 5), "0 d, ");
    EXPECT_EQ(phone->Faults(), 0);
}

TEST(FriendWindows, ThePinWindowsJoinButtonDimsAndTakesOnePress) {
    Phone phone("friends-pin");
    phone->Tap(kMenu + "/Online");
    phone->Run(0.5);
    phone->Tap(phone->World().Find("FriedsGameBtn")->Path());
    phone->Run(0.5);
    phone->Tap(phone->World().Find("ShowJoin")->Path());
    phone->Run(0.5);
    // Opens the PIN window directly with a made-up row, so no server has to list a game first. The
    // row carries PIN 321, and JoinController points at the list window that is already open.
    auto* pin = phone.In([&] {
        auto* list = phone->World().Find("FriendJoin")->Get<tarvik::FriendGamesController>();
        auto& window = *tarvik::OpenWindow(phone->World(), "Windows/FriendJoinCheckPin",
                                           *phone->World().Find("PopupLayer"));
        auto* popup = window.Get<tarvik::FriendGamePopup>();
        popup->row = {.lobbyId = 9, .pinCode = 321};
        popup->JoinController = list;
        return &window;
    });
    phone->Run(0.5);
    auto* join = pin->FindDescendant("JoinButton");
    phone->Tap(join->Path());  // the wheels stand at 000: a wrong PIN
    // The button must carry a FadeGroup by now; the check is fatal because the next line reads
    // alpha through it.
    ASSERT_NE(join->Get<engine::FadeGroup>(), nullptr);
    EXPECT_FLOAT_EQ(join->Get<engine::FadeGroup>()->alpha, 0.5f);
    EXPECT_TRUE(pin->FindDescendant("pinNOTOK")->ActiveSelf());
    phone->Tap(join->Path());  // no second answer
    EXPECT_FALSE(pin->FindDescendant("pinOK")->ActiveSelf());
    phone->Run(1.5);
    // Looked up by name, because pin and join point into a window that has closed by now and must
    // not be used any more.
    EXPECT_EQ(phone->World().Find("FriendJoinCheckPin"), nullptr);
    EXPECT_NE(phone->World().Find("FriendJoin"), nullptr);
    EXPECT_EQ(phone->Faults(), 0);
}

// With the API and the relay both out of reach the search window stays with its timer: the timer counts
// every second on the screen, and alone for over a minute the search gives up for the bots' table.
TEST(NetplayWindow, ASearchWithNoServerCountsEverySecondAndGivesUpAfterAMinute) {
    Phone phone("netplay-offline");
    phone.StubScenes();
    phone->Tap(kMenu + "/Online");
    phone->Run(0.5);
    phone->Tap(phone->World().Find("NetplayWnd")->FindDescendant("2PlayerGameBtn")->Path());
    ASSERT_TRUE(phone->RunUntilVisible("AwaitingPlayers", 1));
    const std::string timer = phone->Get("AwaitingPlayers").FindDescendant("timerText")->Path();
    // The search is timed from the moment its window is seen; all limits below are offsets from
    // this one.
    const double opened = phone->World().Time();
    std::vector<std::string> shown;
    for (int second = 1; second <= 59; ++second) {
        // Each sample is taken 0.02 s past the full second, so that a tick due on the second is
        // already on the screen: the fifth sample must read 0:05.
        phone->RunUntil([&] { return phone->World().Time() - opened >= second + 0.02; }, 2);
        shown.push_back(phone->Text(timer));
    }
    for (int second = 1; second <= 59; ++second)
        EXPECT_EQ(shown[static_cast<std::size_t>(second - 1)], fmt::format("0:{:02}", second));
    EXPECT_NE(phone->World().ActiveScene(), "SinglePlayer");
    auto* context = tarvik::OnlineContext::Find(phone->World());
    // The limit is checked from both sides: at 60.02 s the timer reads 1:00 and no bots are drawn,
    // at 61.02 s they are. A rule that fired at exactly 60 s would fail the first look.
    ASSERT_TRUE(phone->RunUntil([&] { return phone->World().Time() - opened >= 60.02; }, 2));
    EXPECT_EQ(phone->Text(timer), "1:00");
    EXPECT_EQ(context->choice.botGroup, 0) << "alone for 60 s is not yet over a minute";
    ASSERT_TRUE(phone->RunUntil([&] { return phone->World().Time() - opened >= 61.02; }, 2));
    EXPECT_NE(context->choice.botGroup, 0) << "the 60 s rule has drawn the bots";
    // No reply to the abort: the bots' game comes 21 s after it anyway.
    EXPECT_TRUE(phone->RunUntil([&] { return phone->World().ActiveScene() == "SinglePlayer"; }, 21.5));
    EXPECT_EQ(phone->Faults(), 0);
}

// The online table's own Menu button speaks the player's language, as every other button does.
TEST(OnlineTableView, TheMenuButtonSpeaksThePlayersLanguage) {
    // Each language gets a data folder and a device of its own, so nothing saved in the first
    // round reaches the second.
    for (const auto& [language, caption] : {std::pair{"Russian", "Меню"}, std::pair{"English", "Menu"}}) {
        tarvik::Device device({.dataFolder = menus_test::FreshFolder(std::string("online-menu-") + language),
                               .scene = "MultiPlayer",
                               .language = language});
        ASSERT_TRUE(device.RunUntil([&] { return device.Find("Menu Button") != nullptr; }, 2)) << language;
        EXPECT_EQ(device.Get("Menu Button").FindDescendant("Text")->Get<engine::Label>()->Text(), caption);
    }
}
