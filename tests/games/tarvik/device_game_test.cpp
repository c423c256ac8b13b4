// A whole game at the table of the real application, headless, played with the pointer as a person
// plays it: cards dragged to the table or onto the card they beat, the done and take buttons tapped. The
// result must land in the player's database once the result window shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/device.h"
#include "core/global.h"
#include "core/global_component.h"
#include "data/data_manager.h"
#include "data/metrics_types.h"
#include "engine/ui/label.h"
#include "games/tarvik/table_by_pointer.h"
#include "profile/player_data.h"
#include "temp_folder.h"

namespace tarvik {
namespace {

using table_test::TableByPointer;

// A thrifty player: the lowest card that will do, trumps kept back, taking only when nothing else is left.
Move Thrifty(const TableState& table, const std::vector<Move>& legal) {
    auto cost = [&](const Move& move) {
        if (move.kind == MoveKind::Take) return 1000;
        if (move.kind == MoveKind::Pass) return 60;
        const int card = move.cards.front();
        return table.Card(card).value + (table.IsTrump(card) ? 40 : 0);
    };
    return *std::min_element(legal.begin(), legal.end(),
                             [&](const Move& a, const Move& b) { return cost(a) < cost(b); });
}

// A seed at which the thrifty player wins the two-seat game against the bot.
constexpr std::uint64_t kWinningSeed = 1;

TEST(TableDevice, AGamePlayedWithThePointerIsBookedInThePlayersDatabase) {
    const testing::TempFolder data;
    Device device({.dataFolder = data.Path(), .seed = 5, .scene = "SinglePlayer", .frameSeconds = 1.0 / 30});
    TableByPointer person(device);
    ASSERT_TRUE(device.RunUntil([&] { return person.Table() != nullptr; }, 5));
    GameManager* table = person.Table();
    int personMoves = 0;
    ASSERT_TRUE(person.PlayToTheEnd(*table, table_test::FirstLegalMove, 1800, &personMoves))
        << "the game did not end within half an hour of play";
    ASSERT_FALSE(::testing::Test::HasFailure());
    EXPECT_GT(personMoves, 3);
    ASSERT_TRUE(device.RunUntilVisible("GameOverWindow", 10));

    engine::World::Scope scope(device.World());
    const int typeId = G::O().PlayerData->gameTypeID;
    int wins = 0, loses = 0, neutrals = 0;
    for (auto& row : G::O().Metrics->GetTableData<MetricsTypes::single_stats>())
        if (row->dict_gametype_id == typeId) {
            wins += row->wins;
            loses += row->loses;
            neutrals += row->neutrals;
        }
    EXPECT_EQ(wins, table->table.winner == 1 ? 1 : 0);
    EXPECT_EQ(loses, table->table.loser == 1 ? 1 : 0);
    EXPECT_EQ(wins + loses + neutrals, 1);
    EXPECT_EQ(device.Faults(), 0) << device.World().ExceptionLog().front();
}

// The way back from a won game, as the player takes it: from the menu to the table through the selection,
// the game played out, then Menu in the result window. The return is a scene change like any other: the
// menu's opening is counted, and on its turn the free-keys window opens over the menu.
TEST(TableDevice, MenuAfterAWonGameCountsTheMenuAndOffersTheFreeKeysOnTheirTurn) {
    const testing::TempFolder data;
    Device device({.dataFolder = data.Path(), .seed = kWinningSeed, .frameSeconds = 1.0 / 30});
    ASSERT_TRUE(device.RunUntil([&] { return device.World().ActiveScene() == "MainMenu"; }, 5));
    device.Run(0.5);
    auto menuOpenings = [&] {
        engine::World::Scope scope(device.World());
        return G::O().Metrics->GetRowData<MetricsTypes::SceneOpeningNumber>(2)->openings;
    };
    ASSERT_EQ(menuOpenings(), 1);
    {
        // Free keys every second return to the menu, so the first return is their turn.
        engine::World::Scope scope(device.World());
        G::O().Metrics->SetVariable("repeat_reward_video", 2);
    }
    const std::string frame = "MainMenu/Canvas/WindowSinglePlayer/Frame";
    device.Tap("MainMenu/Canvas/MainMenu/Play");
    device.Run(0.5);
    device.Tap(frame + "/Lists/TabTarvik/List/Viewport/Content/Game2/StartButton");
    device.Run(0.5);
    device.Tap("MainMenu/Canvas/PopupLayer/SelectPlayers/Content/Panel/Body/Players2");
    TableByPointer person(device);
    ASSERT_TRUE(device.RunUntil([&] { return person.Table() != nullptr; }, 5));
    GameManager* table = person.Table();
    ASSERT_TRUE(person.PlayToTheEnd(*table, Thrifty, 1800));
    ASSERT_EQ(table->table.winner, 1) << "the seed no longer gives the person the win";
    ASSERT_TRUE(device.RunUntilVisible("GameOverWindow", 10));
    EXPECT_FALSE(device.Visible("FreeKeyWindow"));

    device.Tap(device.Get("GameOverWindow").FindDescendant("Menu")->Path());
    ASSERT_TRUE(device.RunUntil([&] { return device.World().ActiveScene() == "MainMenu"; }, 5));
    EXPECT_EQ(menuOpenings(), 2);
    EXPECT_TRUE(device.RunUntilVisible("FreeKeyWindow", 2));
    EXPECT_EQ(device.Faults(), 0);
}

// The bots' names come from the bot group's text in the player's language, not from the content row.
TEST(TableDevice, BotNamesAreInThePlayersLanguage) {
    const testing::TempFolder data;
    Device device({.dataFolder = data.Path(),
                   .seed = 3,
                   .scene = "SinglePlayer",
                   .language = "Russian",
                   .frameSeconds = 1.0 / 30});
    TableByPointer person(device);
    ASSERT_TRUE(device.RunUntil([&] { return person.Table() != nullptr; }, 5));
    engine::World::Scope scope(device.World());
    const SeatInfo& bot = person.Table()->seats[1];
    // Every Russian name is written in Cyrillic, whose letters take two bytes in UTF-8.
    ASSERT_FALSE(bot.playerName.empty());
    EXPECT_GE(static_cast<unsigned char>(bot.playerName.front()), 0xD0) << bot.playerName;
    ASSERT_NE(bot.username, nullptr);
    EXPECT_EQ(bot.username->Text(), bot.playerName);
}

// The table sounds the person's done and take itself; the buttons do not sound the same tap again.
TEST(TableDevice, DoneAndTakeSoundOnceATap) {
    const testing::TempFolder data;
    Device device({.dataFolder = data.Path(), .seed = 5, .scene = "SinglePlayer", .frameSeconds = 1.0 / 30});
    TableByPointer person(device);
    ASSERT_TRUE(device.RunUntil([&] { return person.Table() != nullptr; }, 5));
    GameManager* table = person.Table();
    auto& played = device.Ports().audio->played;
    auto presses = [&] { return std::count(played.begin(), played.end(), "button-press"); };
    auto isButton = [](const Move& m) { return m.kind == MoveKind::Pass || m.kind == MoveKind::Take; };
    // Each kind once: the first done and the first take that the person may press.
    bool pressed[2] = {false, false};
    const bool both = device.RunUntil(
        [&] {
            if (table->table.finished || ::testing::Test::HasFatalFailure()) return true;
            if (!person.Settled(*table)) return false;
            std::vector<Move> legal;
            {
                engine::World::Scope scope(device.World());
                legal = LegalMoves(table->table);
            }
            auto button = std::find_if(legal.begin(), legal.end(), [&](const Move& m) {
                return isButton(m) && !pressed[m.kind == MoveKind::Take];
            });
            if (button == legal.end()) {
                person.Move(*table, [&](const TableState&, const std::vector<Move>& l) {
                    auto other =
                        std::find_if(l.begin(), l.end(), [&](const Move& m) { return !isButton(m); });
                    return other != l.end() ? *other : l.front();
                });
                return false;
            }
            const Move chosen = *button;
            const auto before = presses();
            person.Move(*table, [&](const TableState&, const std::vector<Move>&) { return chosen; });
            device.Run(0.5);
            EXPECT_EQ(presses(), before + 1) << (chosen.kind == MoveKind::Take ? "take" : "done");
            pressed[chosen.kind == MoveKind::Take] = true;
            return pressed[0] && pressed[1];
        },
        1800);
    EXPECT_TRUE(both && pressed[0] && pressed[1]) << "the game gave no done or no take to press";
    EXPECT_EQ(device.Faults(), 0);
}

// A card the person drags but may not play flies home to its own place in the hand: it is drawn under its
// right neighbour again, not over it.
TEST(TableDevice, ARefusedCardGoesBackUnderItsRightNeighbour) {
    const testing::TempFolder data;
    Device device({.dataFolder = data.Path(), .seed = 5, .scene = "SinglePlayer", .frameSeconds = 1.0 / 30});
    TableByPointer person(device);
    ASSERT_TRUE(device.RunUntil([&] { return person.Table() != nullptr; }, 5));
    GameManager& table = *person.Table();
    // A card of the person's that no legal move plays, with a neighbour to its right; -1 while there is none.
    auto unplayable = [&] {
        const auto& hand = table.table.Seat(1).cards;
        const auto legal = LegalMoves(table.table);
        for (int id : hand) {
            const auto& object = table.cards.at(static_cast<size_t>(id))->Owner();
            const bool played = std::any_of(legal.begin(), legal.end(), [&](const Move& m) {
                return std::find(m.cards.begin(), m.cards.end(), id) != m.cards.end();
            });
            if (!played && object.SiblingIndex() + 1 < static_cast<int>(object.Parent()->ChildCount()))
                return id;
        }
        return -1;
    };
    int card = -1;
    ASSERT_TRUE(device.RunUntil(
        [&] {
            if (table.table.finished) return true;
            if (!person.Settled(table)) return false;
            engine::World::Scope scope(device.World());
            card = unplayable();
            if (card < 0) person.Move(table);
            return card >= 0 || ::testing::Test::HasFatalFailure();
        },
        600));
    ASSERT_GE(card, 0) << "the person never held a card it could not play";
    engine::SceneObject* parent = nullptr;
    int place = 0;
    {
        engine::World::Scope scope(device.World());
        const auto& object = table.cards.at(static_cast<size_t>(card))->Owner();
        parent = object.Parent();
        place = object.SiblingIndex();
    }
    person.DragCard(table, card, table_test::CenterOf(*table.Canvas()->FindChild("Active Zone")));
    ASSERT_TRUE(device.RunUntil([&] { return !table.cards.at(static_cast<size_t>(card))->Flying(); }, 2));
    engine::World::Scope scope(device.World());
    const auto& object = table.cards.at(static_cast<size_t>(card))->Owner();
    EXPECT_EQ(object.Parent(), parent);
    EXPECT_EQ(object.SiblingIndex(), place);
}

}  // namespace
}  // namespace tarvik
