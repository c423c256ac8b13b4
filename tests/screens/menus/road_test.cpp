// A new player's road through the menus and a series at the card table, by pointer only, kept over a
// restart of the application.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/l10n_types.h"
#include "data/metrics_types.h"
#include "engine/ui/image.h"
#include "games/tarvik/bots.h"
#include "games/tarvik/table_by_pointer.h"
#include "menus_fixture.h"
#include "screens/collection/companions_store.h"
#include "screens/menu/services.h"

using menus_test::kMenu;
using menus_test::kPopups;
using menus_test::Phone;

namespace {

using tarvik::table_test::TableByPointer;

// The person plays as a careful player would: the move the table's own bots would make in the seat, one
// card at a time.
tarvik::Move CarefulMove(const tarvik::TableState& table, const std::vector<tarvik::Move>& legal) {
    if (auto pick = tarvik::BotMove(table, [](int lo, int) { return lo; })) {
        tarvik::Move move = *pick;
        if (move.kind == tarvik::MoveKind::Attack && move.cards.size() > 1)
            move = tarvik::Move::Attack(move.cards.front());
        if (std::find(legal.begin(), legal.end(), move) != legal.end()) return move;
    }
    return legal.front();
}

engine::SceneObject& Child(Phone& phone, const std::string& window, const std::string& name) {
    auto* o = phone->Get(window).FindDescendant(name);
    if (!o) throw std::runtime_error(window + " has no " + name);
    return *o;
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
        ASSERT_TRUE(phone->Visible(kMenu + "/Play"));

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

        // The series goes on until the person wins a game: the first quest is a won game of Tarvik.
        TableByPointer person(*phone);
        ASSERT_TRUE(phone->RunUntil([&] { return person.Table() != nullptr; }, 5));
        EXPECT_EQ(phone.Var("level"), 1);
        const std::int64_t keysAtTable = phone.P().keys;
        bool won = false;
        for (int game = 1; game <= 8 && !won; ++game) {
            tarvik::GameManager* table = person.Table();
            ASSERT_TRUE(person.PlayToTheEnd(*table, CarefulMove)) << "game " << game;
            ASSERT_TRUE(phone->RunUntilVisible("GameOverWindow", 10)) << "game " << game;
            won = table->table.winner == 1;
            if (won) break;
            // A lost game starts the quest again and opens no next-level window.
            EXPECT_EQ(phone.Var("level"), 1);
            EXPECT_EQ(phone.Var("level_progress"), 0);
            phone->Run(0.6);
            EXPECT_EQ(phone->Find("NextLevelWindow"), nullptr);
            phone->Tap(Child(phone, "GameOverWindow", "Continue").Path());
            ASSERT_TRUE(phone->RunUntil(
                [&] { return !table->table.finished && !phone->Find("GameOverWindow"); }, 10));
        }
        ASSERT_TRUE(won) << "the person won none of eight games";

        // The win completes the quest: level 2, progress from 0, and 3 keys beside the 2 of a win at expert.
        EXPECT_EQ(phone.P().level, 2);
        EXPECT_EQ(phone.Var("level"), 2);
        EXPECT_EQ(phone.Var("level_progress"), 0);
        EXPECT_EQ(phone.P().keys, keysAtTable + 2 + 3);
        ASSERT_TRUE(phone->RunUntilVisible("Notice", 1));
        EXPECT_EQ(phone->Text(Child(phone, "Notice", "DigitsLabel").Path()), "2");
        // Half a second later the next-level window shows the new quest, which has no count to show.
        ASSERT_TRUE(phone->RunUntilVisible("NextLevelWindow", 1));
        phone->Run(0.5);
        const std::string next = phone->Get("NextLevelWindow").Path();
        EXPECT_NE(phone->Text(Child(phone, next, "Title").Path()).find('2'), std::string::npos);
        EXPECT_TRUE(phone->Visible(Child(phone, next, "TaskText2").Path()));
        EXPECT_FALSE(phone->Visible(Child(phone, next, "TaskText1").Path()));
        EXPECT_EQ(phone->Text(Child(phone, "TaskText2", "TaskInfo").Path()),
                  phone.In([] { return tarvik::menus::RowText<tarvik::L10nTypes::achievements>(2); }));
        phone->Tap(Child(phone, next, "Ok").Path());
        phone->Run(0.5);

        // Back to the menu, which reopens the selection; the starter bonus comes with this second opening.
        phone->Tap(Child(phone, "GameOverWindow", "Menu").Path());
        ASSERT_TRUE(phone->RunUntil([&] { return phone->World().ActiveScene() == "MainMenu"; }, 3));
        phone->Step();  // the menu starts in its first frame
        EXPECT_EQ(phone->Text(kMenu + "/UserBlock/ProfileLevel"), "level <color=#FAD700>[2]</color>");
        WaitFor(phone, kPopups + "/BonusesWindow");
        EXPECT_EQ(phone.P().keys, keysAtTable + 5 + 10);
        // The window shows the keys its opening gave.
        EXPECT_EQ(phone->Text(Child(phone, kPopups + "/BonusesWindow", "Reward").Path()), "+10");
        CloseWindow(phone, kPopups + "/BonusesWindow");
        ASSERT_TRUE(phone->Visible(panel));
        phone->Tap(panel + "/Back");
        phone->Run(0.3);

        // A chest.
        phone->Tap(kMenu + "/KeysBlock/Chest");
        WaitFor(phone, kPopups + "/AwardWindow");
        phone->Run(2.5);
        phone->Tap(kPopups + "/AwardWindow/Content/ButtonGet");
        phone->Run(0.5);
        keysAfterChest = phone.P().keys;
        EXPECT_EQ(keysAfterChest, keysAtTable + 5 + 10 - 5);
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
