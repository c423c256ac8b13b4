// A whole game at the table of the real application, headless, played with the pointer as a person
// plays it: cards dragged to the table or onto the card they beat, the done and take buttons tapped. The
// result must land in the player's database once the result window shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "app/device.h"
#include "core/global.h"
#include "core/global_component.h"
#include "data/data_manager.h"
#include "data/metrics_types.h"
#include "engine/input.h"
#include "engine/scene_object.h"
#include "games/tarvik/card_view.h"
#include "games/tarvik/game_manager.h"
#include "games/tarvik/table_windows.h"
#include "profile/player_data.h"

namespace tarvik {
namespace {

engine::Vec2 Center(const engine::SceneObject& o) {
    engine::Vec2 c[4];
    o.WorldCorners(c);
    return (c[0] + c[2]) * 0.5f;
}

class TableByPointer {
  public:
    explicit TableByPointer(Device& device) : device_(device), world_(device.World()) {}

    GameManager* Table() {
        engine::World::Scope scope(world_);
        return FindTable(world_);
    }

    // A point of the card that the pointer reaches: the cards of a hand overlap, so only a strip of each
    // shows.
    std::optional<engine::Vec2> GrabPoint(const engine::SceneObject& card) {
        engine::Vec2 c[4];
        card.WorldCorners(c);
        for (float fx : {0.5f, 0.3f, 0.15f, 0.05f})
            for (float fy : {0.5f, 0.8f}) {
                const engine::Vec2 p = c[0] + (c[1] - c[0]) * fx + (c[3] - c[0]) * fy;
                auto* hit = world_.Input().HitTest(p);
                if (hit && (hit == &card || hit->IsDescendantOf(card))) return p;
            }
        return std::nullopt;
    }

    void DragCard(GameManager& table, int card, engine::Vec2 to) {
        engine::Vec2 from, offset;
        {
            engine::World::Scope scope(world_);
            auto& object = table.cards.at(static_cast<size_t>(card))->Owner();
            auto grab = GrabPoint(object);
            ASSERT_TRUE(grab) << "no part of " << object.Path() << " can be grabbed";
            from = *grab;
            offset = object.Position() - from;
        }
        auto& input = world_.Input();
        input.PointerDown(from);
        device_.Step();
        const engine::Vec2 end = to - offset;
        for (int i = 1; i <= 6; ++i) {
            input.PointerMove(from + (end - from) * (static_cast<float>(i) / 6));
            device_.Step();
        }
        input.PointerUp(end);
        device_.Step();
    }

    // Taps the object at its centre; it must be the one the pointer reaches there.
    void Tap(engine::SceneObject* object) {
        ASSERT_NE(object, nullptr);
        engine::Vec2 at;
        {
            engine::World::Scope scope(world_);
            at = Center(*object);
            auto* hit = world_.Input().HitTest(at);
            ASSERT_TRUE(hit && (hit == object || hit->IsDescendantOf(*object)))
                << object->Path() << " is covered by " << (hit ? hit->Path() : "nothing");
        }
        device_.TapAt(at);
    }

    // The person's move: the first legal one, a plain card rather than a transfer or several at once.
    void Move(GameManager& table) {
        std::vector<tarvik::Move> legal;
        {
            engine::World::Scope scope(world_);
            legal = LegalMoves(table.table);
        }
        ASSERT_FALSE(legal.empty());
        const tarvik::Move move = legal.front();
        auto* canvas = table.Canvas();
        switch (move.kind) {
            case MoveKind::Pass:
                Tap(canvas->FindChild("Bito"));
                break;
            case MoveKind::Take:
                Tap(canvas->FindChild("Grab"));
                break;
            case MoveKind::Attack:
            case MoveKind::Transfer:
                DragCard(table, move.cards.front(), Center(*canvas->FindChild("Active Zone")));
                break;
            case MoveKind::Beat: {
                engine::Vec2 at;
                {
                    engine::World::Scope scope(world_);
                    at = Center(table.cards.at(static_cast<size_t>(move.target))->Owner());
                }
                DragCard(table, move.cards.front(), at);
                break;
            }
        }
        // A card that could beat or pass on, or lay several of one rank, asks; lay the one card, beat.
        device_.Step(2);
        engine::World::Scope scope(world_);
        if (auto* w = world_.Find("TransferWindow")) {
            Tap(w->FindPath("Content/Panel/Beat"));
        } else if (auto* several = world_.Find("MakeTurnUsingSeveralCardsWindow")) {
            Tap(several->FindPath("Content/Panel/Confirm"));
        }
    }

  private:
    Device& device_;
    engine::World& world_;
};

TEST(TableDevice, AGamePlayedWithThePointerIsBookedInThePlayersDatabase) {
    const auto data =
        std::filesystem::temp_directory_path() / ("tarvik-device-game-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    Device device(
        {.dataFolder = data.string(), .seed = 5, .scene = "SinglePlayer", .frameSeconds = 1.0 / 30});
    TableByPointer person(device);
    ASSERT_TRUE(device.RunUntil([&] { return person.Table() != nullptr; }, 5));
    GameManager* table = person.Table();
    int tableMoves = 0;
    table->onMove = [&](const TableState&, const tarvik::Move&) { ++tableMoves; };

    int personMoves = 0;
    const bool ended = device.RunUntil(
        [&] {
            if (table->table.finished) return true;
            bool settled = table->PersonToMove() && !table->WindowOpen();
            for (auto* card : table->cards) settled = settled && !card->Flying();
            if (!settled) return false;
            const int movesBefore = tableMoves;
            person.Move(*table);
            ++personMoves;
            // Every move the pointer made reached the table.
            EXPECT_NE(tableMoves, movesBefore) << "move " << personMoves << " was not taken";
            return ::testing::Test::HasFatalFailure() || tableMoves == movesBefore;
        },
        1800);
    ASSERT_TRUE(ended) << "the game did not end within half an hour of play";
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_TRUE(table->table.finished);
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
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace tarvik
