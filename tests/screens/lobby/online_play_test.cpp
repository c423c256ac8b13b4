// Online play from the lobby to the result on several devices, over the server's real API logic.

#include <gtest/gtest.h>

#include <set>

#include "core/scenes/scene_loader.h"
#include "engine/input.h"
#include "games/common/game_over_window.h"
#include "games/common/result_book.h"
#include "online_rig.h"
#include "screens/lobby/friend_games.h"

using onlinetest::Rig;

namespace {

void ExpectSameEnd(Rig& rig) {
    ASSERT_TRUE(rig.AllBooked());
    for (auto& p : rig.phones) {
        EXPECT_EQ(p->loser, rig.phones[0]->loser);
        EXPECT_EQ(p->winner, rig.phones[0]->winner);
        EXPECT_TRUE(p->Table()->Faults().empty());
        EXPECT_EQ(p->world->ExceptionCount(), 0);
    }
}

}  // namespace

TEST(OnlinePlay, AFourSeatPublicTablePlaysToTheSameEndOnEveryDevice) {
    Rig rig(4, "four");
    for (int k = 0; k < 4; ++k) {
        rig.phones[k]->context->choice.playersCount = 4;
        rig.OpenLobby(k);
    }
    rig.Run(20);
    for (auto& p : rig.phones) ASSERT_EQ(p->world->ActiveScene(), "MultiPlayer");
    // Every device got a different global seat of the same table.
    std::set<int> seats;
    for (auto& p : rig.phones) seats.insert(p->Table()->myGlobalID);
    EXPECT_EQ(seats, (std::set<int>{1, 2, 3, 4}));
    rig.Run(600);
    ExpectSameEnd(rig);
}

TEST(OnlinePlay, AFriendGameWithAPinIsJoinedFromTheListWithTheTypedPin) {
    Rig rig(3, "friends");
    {
        // The creator: two seats, closed by PIN 123.
        auto& w = *rig.phones[0]->world;
        engine::World::Scope scope(w);
        auto& create = w.CreateRoot("Create").Add<tarvik::FriendGameCreate>();
        create.selectNumber(2);
        create.togglePrivate();
        create.StartGame({"digit1", "digit2", "digit3"});
    }
    rig.Run(1);
    // The joiner's last search was for four players; the listed table has two seats.
    rig.phones[1]->context->choice.playersCount = 4;
    rig.phones[2]->context->choice.playersCount = 4;
    tarvik::FriendGamesController *list1 = nullptr, *list2 = nullptr;
    for (int k : {1, 2}) {
        auto& w = *rig.phones[k]->world;
        engine::World::Scope scope(w);
        (k == 1 ? list1 : list2) = &w.CreateRoot("List").Add<tarvik::FriendGamesController>();
    }
    rig.Run(1);
    ASSERT_EQ(list1->rows.size(), 1u);
    const auto row = list1->rows[0];
    EXPECT_EQ(row.playersNumber, 2);
    EXPECT_NE(row.pinCode, 0);
    EXPECT_FALSE(list1->JoinGameButton(row));  // closed: the PIN window asks
    EXPECT_FALSE(list2->CheckPin(row, 124));   // a wrong PIN joins nothing
    EXPECT_TRUE(list1->CheckPin(row, 123));
    rig.Run(12);
    EXPECT_EQ(rig.phones[1]->context->choice.playersCount, 2);
    EXPECT_EQ(rig.phones[0]->world->ActiveScene(), "MultiPlayer");
    EXPECT_EQ(rig.phones[1]->world->ActiveScene(), "MultiPlayer");
    EXPECT_NE(rig.phones[2]->world->ActiveScene(), "MultiPlayer");
    rig.phones.pop_back();  // the third device is not at this table
    rig.Run(400);
    ExpectSameEnd(rig);
}

TEST(OnlinePlay, TwoPlayersOfTheDailyCupMeetAtOneTableAndPlayItOut) {
    // A Monday, twenty minutes into the daily cup (18:00 to 21:00 UTC).
    Rig rig(2, "cup", 1766966400 + 18 * 3600 + 1200);
    for (auto& p : rig.phones) {
        p->context->choice.is_tournament = true;
        p->context->choice.cupCurrent = 1;
        p->context->choice.playersCount = 4;  // the cup decides: two at a table
    }
    rig.OpenLobby(0);
    rig.OpenLobby(1);
    rig.Run(20);
    for (auto& p : rig.phones) {
        ASSERT_EQ(p->world->ActiveScene(), "MultiPlayer");
        EXPECT_EQ(p->context->choice.playersCount, 2);
    }
    EXPECT_EQ(rig.phones[0]->context->choice.lobbyId, rig.phones[1]->context->choice.lobbyId);
    rig.Run(400);
    ExpectSameEnd(rig);
}

// After an online game each device analyses the quest by the online rules, which ignore the quest's
// difficulty and variant; its result window shows both players, and its Menu goes back through the scene
// loader, so that the menu's opening is counted and its pop-ups can come.
TEST(OnlinePlay, TheEndIsAnalysedOnlineAndMenuReturnsThroughTheSceneLoader) {
    Rig rig(2, "after");
    for (int k = 0; k < 2; ++k) {
        // Bound to a difficulty that no online table plays: the offline rules would never report it.
        tarvik::LocalTableHostOf(*rig.phones[k]->world).quest = {
            .id = 1, .type = 9, .number = 99, .difficulty = 4};
        tarvik::LocalResultBookOf(*rig.phones[k]->world).network = true;
        rig.OpenLobby(k);
    }
    rig.Run(400);
    ExpectSameEnd(rig);
    for (auto& p : rig.phones) {
        auto& world = *p->world;
        engine::World::Scope scope(world);
        const auto& recorded = tarvik::LocalTableHostOf(world).recorded;
        ASSERT_EQ(recorded.size(), 1u);
        EXPECT_EQ(recorded[0].first, 9);

        std::vector<std::pair<std::string, std::string>> changes;
        tarvik::G::O().SceneLoader->OnSceneChanged.Add(
            [&](const std::string& prev, const std::string& next) { changes.emplace_back(prev, next); });
        auto* window = world.FindPath("MultiPlayer")->FindDescendant("GameOverWindow");
        ASSERT_NE(window, nullptr);
        // Both halves are filled on the winner's device as on the loser's.
        EXPECT_TRUE(window->Get<tarvik::GameOverWindow>()->loserBlock->ActiveInHierarchy());
        auto* menu = window->FindDescendant("Menu");
        ASSERT_NE(menu, nullptr);
        engine::Vec2 c[4];
        menu->WorldCorners(c);
        const engine::Vec2 centre = (c[0] + c[2]) * 0.5f;
        world.Input().PointerDown(centre);
        world.Step(1.0 / 30);
        world.Input().PointerUp(centre);
        for (int i = 0; i < 10; ++i) world.Step(1.0 / 30);
        EXPECT_EQ(world.ActiveScene(), "MainMenu");
        EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{{"MultiPlayer", "MainMenu"}}));
    }
}
