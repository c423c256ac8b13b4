/*
 * Checks the single-player selection panel: the figures on its tiles, the order of variants, the
 * difficulty selector, the tabs, and how a choice starts a game. After one test of the plain
 * helpers, each test opens the panel from the main menu on a Phone. Some then go by taps alone,
 * while the selector test also calls the components directly to pass values no button offers.
 * Choices are followed into stored variables, the player's values and the active scene, which
 * changes only after some more time has run.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "kit/theme.h"
#include "menus_fixture.h"
#include "screens/selection/selection.h"

using menus_test::kMenu;
using menus_test::Phone;
using namespace tarvik::menus;

TEST(Selection, FiguresReadAsTheTilesShowThem) {
    EXPECT_EQ(FormatStat1(0), "---");
    EXPECT_EQ(FormatStat1(12), "12");
    EXPECT_EQ(FormatStat2(0, true), "--");
    // With the flag set the value reads as minutes and seconds: 125 = 2 * 60 + 5 gives "2:5", with
    // no leading zero on the seconds.
    EXPECT_EQ(FormatStat2(125, true), "2:5");
    EXPECT_EQ(FormatStat2(7, false), "7");
    std::vector<GameType> list{
        {.id = 1, .lockLevel = 9}, {.id = 2, .lockLevel = 1}, {.id = 3, .lockLevel = 3}};
    // Ascending by lockLevel: levels 9, 1, 3 become 1, 3, 9, so the ids end up as 2, 3, 1.
    SortByLevel(list);
    EXPECT_EQ(list[0].id, 2);
    EXPECT_EQ(list[2].id, 1);
}

TEST(Selection, VariantDifficultyAndSeatsGoIntoTheNextGameAndLoadTheTable) {
    Phone phone("road");
    // Comes before the taps, since this test goes on to load the table's scene.
    phone.StubScenes();
    phone->Tap(kMenu + "/Play");
    phone->Run(0.5);
    const std::string panel = "MainMenu/Canvas/WindowSinglePlayer/Frame";
    phone->Tap(panel + "/DiffSelector/Option3");
    // One tap has to reach both places: the stored variable that remembers the choice and the
    // player value for the next game.
    EXPECT_EQ(phone.Var("diff_level"), 3);
    EXPECT_EQ(phone.P().gameTypeDiffLevel, 3);
    // Variant 4 opens at level 9: its tile shows the lock in place of the start button.
    EXPECT_FALSE(phone->Visible(panel + "/Lists/TabTarvik/List/Viewport/Content/Game4/StartButton"));
    EXPECT_TRUE(phone->Visible(panel + "/Lists/TabTarvik/List/Viewport/Content/Game4/LockedButton"));
    phone->Tap(panel + "/Lists/TabTarvik/List/Viewport/Content/Game2/StartButton");
    phone->Run(0.5);
    ASSERT_TRUE(phone->Visible("MainMenu/Canvas/PopupLayer/SelectPlayers"));
    // The number of seats is the last choice, so this tap also starts the game; variant and seats
    // are checked at once, the scene after a short run.
    phone->Tap("MainMenu/Canvas/PopupLayer/SelectPlayers/Content/Panel/Body/Players3");
    EXPECT_EQ(phone.P().gameTypeID, 2);
    EXPECT_EQ(phone.P().gameTypeName, "obychniy");
    EXPECT_EQ(phone.P().playersCount, 3);
    auto actions = phone.Actions();
    // Searches the whole list, because other actions may have been sent before or after this one.
    EXPECT_NE(std::find(actions.begin(), actions.end(), "gameStartStats"), actions.end());
    phone->Run(0.2);
    EXPECT_EQ(phone->World().ActiveScene(), "SinglePlayer");
    EXPECT_EQ(phone->Faults(), 0);
}

TEST(Selection, OtherGamesSelectOnTheFirstPressAndStartOnTheSecond) {
    Phone phone("other");
    phone.StubScenes();
    phone->Tap(kMenu + "/OtherGames");
    phone->Run(0.5);
    const std::string list = "MainMenu/Canvas/WindowSinglePlayer/Frame/Lists/TabOther/List/Viewport/Content/";
    // 2048, chosen last time, is selected again when the tab opens: one press starts it.
    EXPECT_EQ(phone->Text("MainMenu/Canvas/WindowSinglePlayer/Frame/DiffSelector/Option1/Label"), "8x8");
    // The first press only selects: the scene stays, the choice is stored, and the selector goes
    // from the board sizes of 2048 back to difficulty names.
    phone->Tap(list + "GameOther2/StartButton");
    phone->Run(0.2);
    EXPECT_EQ(phone->World().ActiveScene(), "MainMenu");
    EXPECT_EQ(phone.Var("last_selected_other"), 2);
    EXPECT_TRUE(phone->Visible("MainMenu/Canvas/WindowSinglePlayer/Frame/InfoButton"));
    EXPECT_EQ(phone->Text("MainMenu/Canvas/WindowSinglePlayer/Frame/DiffSelector/Option1/Label"), "Devil");
    phone->Tap(list + "GameOther2/StartButton");
    // The other-games tab is never stored.
    EXPECT_EQ(phone.Var("last_single_tab"), 1);
    phone->Run(0.2);
    EXPECT_EQ(phone->World().ActiveScene(), "PuzzleBlock");
}

TEST(Selection, SelectorMarksTheLastOptionForAnyOtherValueAndTabsRelabelIt) {
    Phone phone("selector");
    phone->Tap(kMenu + "/Play");
    phone->Run(0.5);
    const std::string frame = "MainMenu/Canvas/WindowSinglePlayer/Frame";
    auto& selector = *phone->Get(frame + "/DiffSelector").Get<DiffSelector>();
    auto& select = *phone->Get("MainMenu/Canvas/WindowSinglePlayer").Get<SinglePlayerSelect>();
    // Reads the sprite afresh on every call, as it changes with each selection.
    auto marker = [&] { return selector.SelectorObject->Get<engine::Image>()->sprite; };
    phone.In([&] {
        selector.selectOption(2);
        EXPECT_EQ(marker(), "ui/diff-2");
        // The options run from 1 to 4, and all three values lie outside that range.
        for (int value : {0, 5, -1}) {
            selector.selectOption(value);
            EXPECT_EQ(selector.targetOption, 4) << value;
            EXPECT_EQ(marker(), "ui/diff-4") << value;
        }
    });
    // Only the marker falls back to option 4. The value is stored as it was given, here the -1
    // that ended the loop.
    EXPECT_EQ(phone.Var("diff_level"), -1);

    // A tap on an option glides the marker there: on its way a frame later, on the option soon after.
    phone->Run(1);
    auto x = [&](const std::string& name) {
        return phone->Get(frame + "/DiffSelector/" + name).LocalPosition().x;
    };
    ASSERT_FLOAT_EQ(x("SelectorObject"), x("Option4"));
    phone->Tap(frame + "/DiffSelector/Option1");
    EXPECT_EQ(marker(), "ui/diff-1");
    // A single frame must leave the marker strictly between the two options, which rules out both
    // a jump and a marker that has not started.
    phone->Step();
    EXPECT_LT(x("SelectorObject"), x("Option4"));
    EXPECT_GT(x("SelectorObject"), x("Option1"));
    phone->Run(1);
    EXPECT_NEAR(x("SelectorObject"), x("Option1"), 0.5);  // it stops once it rounds to its target
    EXPECT_EQ(phone.Var("diff_level"), 1);
    phone.In([&] { selector.selectOption(-1); });  // as before, for what follows

    // The labels follow the board sizes of 2048 and come back with any tab, even one that shows nothing.
    phone.In([&] { select.updateRules(1); });
    EXPECT_EQ(phone->Text(frame + "/DiffSelector/Option1/Label"), "8x8");
    // No list belongs to tab 5, so the shown tab remains 1, yet the difficulty names return.
    phone.In([&] { select.showTab(5); });
    EXPECT_EQ(phone->Text(frame + "/DiffSelector/Option1/Label"), "Devil");
    EXPECT_EQ(phone->Text(frame + "/DiffSelector/Option4/Label"), "Noob");
    // Relabelling leaves the stored difficulty alone: it is still the -1 set above.
    EXPECT_EQ(phone.Var("diff_level"), -1);
    EXPECT_EQ(select.ShownTab(), 1);
}

TEST(Selection, APanelReopenedOnTheSolitairesKeepsEveryTabCaptionReadable) {
    Phone phone("tabs");
    // Stored before the panel opens, so that the solitaires are its first showing and no tab has
    // been tapped yet.
    phone.SetVar("last_single_tab", 2);
    phone->Tap(kMenu + "/Play");
    phone->Run(0.5);
    const std::string tabs = "MainMenu/Canvas/WindowSinglePlayer/Frame/Tabs/Tab";
    // The lit tab has the dark caption, the others the light one, from the first showing on.
    for (int i = 0; i < 3; ++i) {
        auto& tab = phone->Get(tabs + std::to_string(i));
        // The stored tab number counts from 1 and the tab objects from 0, so the stored 2 lights
        // Tab1.
        const bool lit = i == 1;
        EXPECT_EQ(tab.Get<engine::Image>()->sprite, lit ? kit::sprites::kTabOn : kit::sprites::kTab) << i;
        EXPECT_TRUE(tab.FindChild("Text")->Get<engine::Label>()->color ==
                    (lit ? kit::colors::kWalnutDark : kit::colors::kCream))
            << i;
    }
    EXPECT_TRUE(phone->Visible("MainMenu/Canvas/WindowSinglePlayer/Frame/Lists/TabSolitaire"));
}
