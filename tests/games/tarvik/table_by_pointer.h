#pragma once
// The person at the card table of a headless application, playing with the pointer as a person plays:
// cards dragged to the table or onto the card they beat, the done and take buttons tapped, and the table's
// questions (transfer or beat, one card or several) answered. Which move to make is the caller's choice.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "app/device.h"
#include "engine/input.h"
#include "engine/scene_object.h"
#include "games/tarvik/card_view.h"
#include "games/tarvik/game_manager.h"
#include "games/tarvik/rules.h"
#include "games/tarvik/table_windows.h"

namespace tarvik::table_test {

inline engine::Vec2 CenterOf(const engine::SceneObject& o) {
    engine::Vec2 c[4];
    o.WorldCorners(c);
    return (c[0] + c[2]) * 0.5f;
}

// Chooses the person's move among the legal ones (never empty).
using MoveChoice = std::function<Move(const TableState&, const std::vector<Move>& legal)>;

inline Move FirstLegalMove(const TableState&, const std::vector<Move>& legal) {
    return legal.front();
}

class TableByPointer {
  public:
    explicit TableByPointer(Device& device) : device_(device), world_(device.World()) {}

    GameManager* Table() {
        engine::World::Scope scope(world_);
        return FindTable(world_);
    }

    // The person may move now: nothing flies, no window waits.
    bool Settled(GameManager& table) {
        bool settled = table.PersonToMove() && !table.WindowOpen();
        for (const auto& card : table.cards) settled = settled && !card->Flying();
        return settled;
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
            at = CenterOf(*object);
            auto* hit = world_.Input().HitTest(at);
            ASSERT_TRUE(hit && (hit == object || hit->IsDescendantOf(*object)))
                << object->Path() << " is covered by " << (hit ? hit->Path() : "nothing");
        }
        device_.TapAt(at);
    }

    // The person's move, as `choose` picks it; a move of several cards lays its first card alone.
    void Move(GameManager& table, const MoveChoice& choose = FirstLegalMove) {
        std::vector<tarvik::Move> legal;
        tarvik::Move move;
        {
            engine::World::Scope scope(world_);
            legal = LegalMoves(table.table);
            ASSERT_FALSE(legal.empty());
            move = choose(table.table, legal);
        }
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
                DragCard(table, move.cards.front(), CenterOf(*canvas->FindChild("Active Zone")));
                break;
            case MoveKind::Beat: {
                engine::Vec2 at;
                {
                    engine::World::Scope scope(world_);
                    at = CenterOf(table.cards.at(static_cast<size_t>(move.target))->Owner());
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

    // Plays the person's moves until the game is over; false when it did not end in `maxSeconds` or a
    // move of the pointer did not reach the table.
    bool PlayToTheEnd(GameManager& table, const MoveChoice& choose = FirstLegalMove, double maxSeconds = 1800,
                      int* personMoves = nullptr) {
        int tableMoves = 0, moves = 0;
        table.onMove = [&](const TableState&, const tarvik::Move&) { ++tableMoves; };
        bool stuck = false;
        const bool ended = device_.RunUntil(
            [&] {
                if (table.table.finished) return true;
                if (!Settled(table)) return false;
                const int movesBefore = tableMoves;
                Move(table, choose);
                ++moves;
                // Every move the pointer made reaches the table.
                if (tableMoves == movesBefore) ADD_FAILURE() << "move " << moves << " was not taken";
                stuck = ::testing::Test::HasFatalFailure() || tableMoves == movesBefore;
                return stuck;
            },
            maxSeconds);
        table.onMove = nullptr;
        if (personMoves) *personMoves = moves;
        return ended && !stuck && table.table.finished;
    }

  private:
    Device& device_;
    engine::World& world_;
};

}  // namespace tarvik::table_test
