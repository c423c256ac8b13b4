// A new player's road through the menus, by pointer only, kept over a restart of the application.
#include <gtest/gtest.h>

#include "data/metrics_types.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "kit/widgets.h"
#include "menus_fixture.h"
#include "screens/collection/companions_store.h"
#include "screens/menu/services.h"

using menus_test::kMenu;
using menus_test::kPopups;
using menus_test::Phone;

namespace {

// Until the card table is part of the game, "SinglePlayer" is a table with one button: back to the menu, as
// the table's exit does.
void StandInTable(Phone& phone) {
    if (phone->World().HasScene("SinglePlayer")) return;
    phone->World().RegisterScene("SinglePlayer", [](engine::SceneObject& root) {
        auto& canvas = root.AddChild("Canvas");
        canvas.Add<engine::Canvas>().Fit();
        auto& leave = kit::TextButton(canvas, "Leave", "Leave", {300, 120});
        leave.OnTap([] { tarvik::menus::LoadScene("MainMenu"); });
    });
}

void WaitFor(Phone& phone, const std::string& path) {
    ASSERT_TRUE(phone->RunUntilVisible(path, 5)) << path;
    phone->Run(0.5);  // the window has finished opening
}

void CloseWindow(Phone& phone, const std::string& window) {
    phone->Tap(window + "/Content/Panel/Close");
    phone->Run(0.5);
}

}  // namespace

TEST(Road, NewPlayerThroughTheMenusAndBackAfterARestart) {
    const auto folder = menus_test::FreshFolder("road");
    const std::string panel = "MainMenu/Canvas/WindowSinglePlayer/Frame";
    std::int64_t keysAfterChest = 0;
    {
        Phone phone("road", {1280, 720}, folder);
        StandInTable(phone);
        ASSERT_TRUE(phone->Visible(kMenu + "/Play"));
        const std::int64_t startKeys = phone.P().keys;

        // Choose a variant, a difficulty and the seats; the table loads.
        phone->Tap(kMenu + "/Play");
        phone->Run(0.5);
        phone->Tap(panel + "/DiffSelector/Option2");
        phone->Tap(panel + "/Lists/TabTarvik/List/Viewport/Content/Game1/StartButton");
        WaitFor(phone, kPopups + "/SelectPlayers");
        phone->Tap(kPopups + "/SelectPlayers/Content/Panel/Body/Players2");
        ASSERT_TRUE(phone->RunUntil([&] { return phone->World().ActiveScene() == "SinglePlayer"; }, 3));
        EXPECT_EQ(phone.P().gameTypeDiffLevel, 2);
        EXPECT_EQ(phone.P().playersCount, 2);

        // Back in the menu: the starter bonus.
        phone->Run(1);
        if (phone->Find("SinglePlayer/Canvas/Leave")) {
            phone->Tap("SinglePlayer/Canvas/Leave");
        } else {
            // The card table's exit window does not take a headless tap yet; the table's own way home is
            // the scene loader's load of the menu.
            phone.In([] { tarvik::menus::LoadScene("MainMenu"); });
        }
        WaitFor(phone, kPopups + "/BonusesWindow");
        EXPECT_EQ(phone.P().keys, startKeys + 10);
        CloseWindow(phone, kPopups + "/BonusesWindow");

        // A chest.
        phone->Tap(kMenu + "/KeysBlock/Chest");
        WaitFor(phone, kPopups + "/AwardWindow");
        phone->Run(2.5);
        phone->Tap(kPopups + "/AwardWindow/Content/ButtonGet");
        phone->Run(0.5);
        keysAfterChest = phone.P().keys;
        EXPECT_EQ(keysAfterChest, startKeys + 10 - 5);
        EXPECT_EQ(phone.Var("chest_open"), 1);

        // What chests and the server hand out over time: an avatar, a card back, gadget uses, crystals.
        phone.Db().AddRowData(tarvik::MetricsTypes::avatars{.dict_avatar_id = 4});
        phone.Db().AddRowData(tarvik::MetricsTypes::covers{.dict_cover_id = 2});
        phone.Db().AddRowData(tarvik::MetricsTypes::gadgets{.dict_gadget_id = 3, .number = 2});
        phone.Crystals(20);

        // The profile, then an avatar, a card back and a gadget.
        phone->Tap(kMenu + "/UserBlock/Profile");
        const std::string profile = kPopups + "/ProfileWindowNew";
        WaitFor(phone, profile);
        phone->Tap(profile + "/Content/Panel/Body/userBG/Avatar");
        WaitFor(phone, kPopups + "/SelectAvatar");
        phone->Tap(kPopups + "/SelectAvatar/Content/Panel/Body/List/Viewport/Content/Avatar4/Button");
        EXPECT_EQ(phone.P().currentAvatar, 4);
        CloseWindow(phone, kPopups + "/SelectAvatar");
        phone->Tap(profile + "/Content/Panel/Body/Covers");
        WaitFor(phone, kPopups + "/SelectCover");
        phone->Tap(kPopups + "/SelectCover/Content/Panel/Body/List/Viewport/Content/Cover2");
        EXPECT_EQ(phone.P().currentCover, 2);
        CloseWindow(phone, kPopups + "/SelectCover");
        phone->Tap(profile + "/Content/Panel/Body/Gadgets");
        WaitFor(phone, kPopups + "/SelectGadget");
        phone->Tap(kPopups + "/SelectGadget/Content/Panel/Body/GadgetItem3");
        EXPECT_EQ(phone.P().currentGadget, 3);
        CloseWindow(phone, kPopups + "/SelectGadget");

        // A companion from the store: the first card, the cat.
        phone->Tap(profile + "/Content/Panel/Body/Companions");
        WaitFor(phone, kPopups + "/CompanionsStore");
        const std::string cat =
            kPopups + "/CompanionsStore/Content/Panel/Body/Cards/List/Viewport/Content/CompanionBlock";
        phone->Tap(cat + "/Card/BuyBlock/BuyButton");
        EXPECT_EQ(phone.P().currentCompanion, 1);
        EXPECT_EQ(phone.P().crystals, 20 - 5);
        CloseWindow(phone, kPopups + "/CompanionsStore");
        EXPECT_NE(phone->Text(profile + "/Content/Panel/Body/Companions/CompanionsCount").find(">1<"),
                  std::string::npos);
        CloseWindow(phone, profile);

        // The settings: bot phrases off.
        phone->Tap(kMenu + "/BottomBar/Settings");
        WaitFor(phone, kPopups + "/SettingsWindow");
        phone->Tap(kPopups + "/SettingsWindow/Content/Panel/Body/SettingItem2");
        EXPECT_EQ(phone.Var("bot_replicas"), 0);
        CloseWindow(phone, kPopups + "/SettingsWindow");
        EXPECT_EQ(phone->Faults(), 0);
    }
    // Quit and start again: everything is kept, and the bonus is not given twice.
    Phone again("road", {1280, 720}, folder);
    EXPECT_EQ(again.P().currentAvatar, 4);
    EXPECT_EQ(again.P().currentCover, 2);
    EXPECT_EQ(again.P().currentGadget, 3);
    EXPECT_EQ(again.P().currentCompanion, 1);
    EXPECT_EQ(again.P().crystals, 15);
    EXPECT_EQ(again.P().keys, keysAfterChest);
    EXPECT_EQ(again.Var("bot_replicas"), 0);
    EXPECT_EQ(again.Var("starter_bonus"), 1);
    EXPECT_EQ(again.Db().GetTableData<tarvik::MetricsTypes::purchased_companions>().size(), 1u);
    EXPECT_EQ(again->Get(kMenu + "/UserBlock/Profile")
                  .FindDescendant("ProfileAvatar")
                  ->Get<engine::Image>()
                  ->sprite,
              "avatars/" + again.Content().GetRowData<tarvik::DictTypes::avatars>(4)->pic);
    EXPECT_EQ(again->Faults(), 0);
}
