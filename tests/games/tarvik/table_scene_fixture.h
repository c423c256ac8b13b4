// The card table scene in a headless world: the host's next-game choice set before the scene starts,
// frames on the virtual clock, and the person's moves made through the table as its input makes them.
#pragma once

#include <algorithm>

#include <gtest/gtest.h>

#include <functional>

#include "engine/headless/headless_ports.h"
#include "engine/world.h"
#include "games/common/result_book.h"
#include "games/tarvik/card_view.h"
#include "games/tarvik/game_manager.h"
#include "games/tarvik/table_host.h"
#include "games/tarvik/table_view.h"

namespace tarvik::testing {

struct TableScene {
    engine::headless::HeadlessPorts ports;
    engine::World world;
    GameManager* table = nullptr;
    int moves = 0;
    int gamesOver = 0;
    int movesAfterEnd = 0;

    // `before` runs once the host is set, before the scene loads (templates, the person's choices).
    explicit TableScene(int variant, int seats = 2, int difficulty = 4, std::uint64_t seed = 3,
                        engine::Vec2 screen = {1280, 720}, std::function<void(engine::World&)> before = {})
        : world(ports.Make(), seed) {
        ports.device->screen = screen;
        world.SetScreenSize(screen);
        RegisterCardTableScenes(world);
        engine::World::Scope scope(world);
        LocalTableHost& host = LocalTableHostOf(world);
        SetTableHost(world, &host);
        SetResultBook(world, &LocalResultBookOf(world));
        host.next.players = seats;
        host.next.difficulty = difficulty;
        host.next.gameTypeId = variant;
        host.next.gameTypeName = std::string(FindVariant(variant)->typeName.substr(5));
        Book().difficulty = difficulty;
        Book().players = seats;
        host.onTable = [this](GameManager& started) {
            table = &started;
            started.onMove = [this](const TableState& state, const Move&) {
                ++moves;
                if (state.finished) ++movesAfterEnd;
            };
            started.onGameOver = [this](const TableState&) { ++gamesOver; };
        };
        if (before) before(world);
        world.LoadScene("SinglePlayer");
        Frames(2);
    }

    LocalTableHost& Host() { return LocalTableHostOf(world); }
    LocalResultBook& Book() { return LocalResultBookOf(world); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0 / 30);
    }
    bool Settled() {
        if (!table->PersonToMove()) return false;
        for (const auto& card : table->cards)
            if (card->Flying()) return false;
        return true;
    }
    // Runs until the person is to move with a settled hand, or the game is over.
    bool UntilPersonMoves(double seconds = 120) {
        for (double t = 0; t < seconds; t += 1.0 / 30) {
            {
                engine::World::Scope scope(world);
                if (Settled() || gamesOver > 0) return Settled();
            }
            Frames(1);
        }
        return false;
    }
    // Plays games to their ends with the person's first legal move each time.
    void PlayToEnd(int games = 1, double seconds = 4000) {
        const int target = gamesOver + games;
        for (double t = 0; t < seconds && gamesOver < target; t += 1.0 / 30) {
            {
                engine::World::Scope scope(world);
                if (Settled()) {
                    auto legal = LegalMoves(table->table);
                    ASSERT_FALSE(legal.empty());
                    // The person takes only when nothing else is left: a person who always took
                    // could keep a game going for ever, which is theirs to do.
                    const auto kept = std::find_if(legal.begin(), legal.end(),
                                                   [](const Move& m) { return m.kind != MoveKind::Take; });
                    table->PlayMove(kept != legal.end() ? *kept : legal.back());
                }
            }
            Frames(1);
        }
    }
    engine::SceneObject* Window(const std::string& name) {
        auto* gui = world.Find("GUI Layer");
        for (auto& child : gui->Children())
            if (child->IsAlive() && child->Name() == name) return child.get();
        return nullptr;
    }
};

}  // namespace tarvik::testing
