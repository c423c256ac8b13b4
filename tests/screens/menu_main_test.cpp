#include <gtest/gtest.h>

#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "menus/menus_fixture.h"
#include "screens/menu/main_menu.h"

using menus_test::kMenu;
using menus_test::Phone;

TEST(MainMenu, ChestOpensWithEnoughKeysAndAsksForKeysOtherwise) {
    Phone phone("chest");
    auto& s = phone.S();
    s.changeKeys(4 - s.profile.keys);
    phone->Tap(kMenu + "/KeysBlock/Chest");
    phone->Run(0.5);
    EXPECT_TRUE(phone->Visible(kMenu + "/FreeKeyWindow"));
    EXPECT_EQ(s.profile.keys, 4);
    EXPECT_EQ(s.Integer("chest_open"), 0);
    EXPECT_EQ(phone->Get(kMenu + "/KeysBlock/KeyImage").Get<engine::Animator>()->State(), "ErrorShake");

    phone->Tap(kMenu + "/FreeKeyWindow/Content/Panel/Close");
    s.changeKeys(1);
    phone->Tap(kMenu + "/KeysBlock/Chest");
    phone->Run(0.5);
    EXPECT_EQ(s.profile.keys, 0);
    EXPECT_EQ(phone->Text(kMenu + "/KeysBlock/KeysValueMenu"), "0/5");
    EXPECT_EQ(s.Integer("chest_open"), 1);
    EXPECT_EQ(phone->Faults(), 0);
}

TEST(MainMenu, CupGreyedAtZeroLightsUpWhenAReplyRaisesItsCount) {
    Phone phone("cups");
    auto& s = phone.S();
    s.profile.cupsCount1 = 0;
    s.profile.cupsCount2 = 3;
    s.profile.cupsCount3 = 0;
    s.profileChanged.Invoke();
    auto sprite = [&](int i) {
        return phone->Get(kMenu + "/UserBlock/Cup" + std::to_string(i)).Get<engine::Image>()->sprite;
    };
    EXPECT_EQ(sprite(1), "cups/off/1");
    EXPECT_EQ(sprite(2), "cups/2");
    EXPECT_EQ(sprite(3), "cups/off/3");
    auto grey = phone->Get(kMenu + "/UserBlock/CupCount1").Get<engine::Label>()->color;
    s.profile.cupsCount1 = 2;
    s.profileChanged.Invoke();
    EXPECT_EQ(sprite(1), "cups/1");
    EXPECT_EQ(phone->Text(kMenu + "/UserBlock/CupCount1"), "2");
    EXPECT_NE(phone->Get(kMenu + "/UserBlock/CupCount1").Get<engine::Label>()->color, grey);
}

TEST(MainMenu, SoundCyclesThroughItsThreeStatesAndIgnoresAnUnknownOne) {
    Phone phone("sound");
    auto& s = phone.S();
    std::vector<std::pair<bool, bool>> applied;
    s.setSound = [&](bool effects, bool music) { applied.emplace_back(effects, music); };
    phone->Tap(kMenu + "/BottomBar/Sound");  // 1 -> 2, music only
    phone->Tap(kMenu + "/BottomBar/Sound");  // 2 -> 0, all off
    phone->Tap(kMenu + "/BottomBar/Sound");  // 0 -> 1, all on
    ASSERT_EQ(applied.size(), 3u);
    EXPECT_EQ(applied[0], std::make_pair(false, true));
    EXPECT_EQ(applied[1], std::make_pair(false, false));
    EXPECT_EQ(applied[2], std::make_pair(true, true));
    EXPECT_EQ(s.Integer("sound_state"), 1);
    engine::World::Scope scope(phone->World());
    auto* menu = phone->Get(kMenu).Get<tarvik::menus::MainMenuController>();
    menu->soundState = 7;
    applied.clear();
    menu->buttonToggleSound(false);
    EXPECT_TRUE(applied.empty());
    menu->buttonToggleSound(true);
    EXPECT_EQ(menu->soundState, 0);
}

TEST(MainMenu, StarterBonusComesOnTheSecondOpeningOnceAndIsKept) {
    auto folder = menus_test::FreshFolder("starter");
    {
        Phone phone("starter", {1280, 720}, folder);
        auto& s = phone.S();
        std::int64_t keys = s.profile.keys;
        EXPECT_EQ(s.Integer("starter_bonus"), 0);
        phone->World().LoadScene("MainMenu");
        phone->Run(0.5);
        EXPECT_EQ(s.profile.keys, keys + 10);
        EXPECT_EQ(s.Integer("starter_bonus"), 1);
        EXPECT_TRUE(phone->Visible("MainMenu/Canvas/PopupLayer/BonusesWindow"));
        phone->World().LoadScene("MainMenu");
        phone->Run(0.5);
        EXPECT_EQ(s.profile.keys, keys + 10);
    }
    // A new run of the application keeps the keys and grants nothing again.
    Phone again("starter", {1280, 720}, folder);
    auto& s = again.S();
    std::int64_t keys = s.profile.keys;
    again->World().LoadScene("MainMenu");
    again->Run(0.5);
    EXPECT_EQ(s.profile.keys, keys);
}

TEST(MainMenu, NarrowCanvasesOpenTheNarrowSelection) {
    struct Case {
        engine::Vec2 screen;
        const char* panel;
    };
    for (auto c : {Case{{1280, 720}, "WindowSinglePlayer"}, Case{{1024, 768}, "WindowSinglePlayerNarrow"},
                   Case{{2400, 1080}, "WindowSinglePlayer"}}) {
        Phone phone(c.panel, c.screen);
        phone->Tap(kMenu + "/Play");
        phone->Run(0.3);
        EXPECT_TRUE(phone->Visible(std::string("MainMenu/Canvas/") + c.panel)) << c.screen.x;
        EXPECT_FALSE(phone->Visible(kMenu));
    }
}

TEST(MainMenu, EmptyMakerLinksHideTheirButtonsAndNoServerShowsNoError) {
    Phone phone("links");
    EXPECT_FALSE(phone->Visible(kMenu + "/BottomBar/VK"));
    EXPECT_FALSE(phone->Visible(kMenu + "/BottomBar/OurGames"));
    phone->Run(6);  // the profile request fails quietly, the identifier is not sent off Android
    EXPECT_EQ(phone->Get("MainMenu/Canvas/PopupLayer").ChildCount(), 0u);
    EXPECT_EQ(phone->Faults(), 0);
}
