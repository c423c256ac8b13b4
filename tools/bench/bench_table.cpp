// The card table's figures: how much faster than real time a headless two-seat game runs, and what a
// frame of a four-seat table costs before the rasteriser (the steps and the draw list).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "core/companions/companion_view.h"
#include "engine/draw.h"
#include "engine/headless/headless_ports.h"
#include "engine/world.h"
#include "games/tarvik/card_view.h"
#include "games/tarvik/game_manager.h"
#include "games/tarvik/table_host.h"
#include "games/tarvik/table_view.h"

namespace {

using tarvik::GameManager;

// The build's own assets, wherever the bench is started from: the companions' models are found and drawn as
// in the game.
engine::headless::HeadlessPorts WithAssets() {
    engine::headless::HeadlessPorts ports;
    ports.device->assetFolder = TARVIK_ASSET_DIR;
    return ports;
}

struct Table {
    engine::headless::HeadlessPorts ports = WithAssets();
    engine::World world;
    GameManager* table = nullptr;
    int gamesOver = 0;

    Table(int seats, std::uint64_t seed, bool companion) : world(ports.Make(), seed) {
        tarvik::RegisterCardTableScenes(world);
        tarvik::RegisterCompanionTemplates(world, world.GetPorts().device->AssetFolder());
        engine::World::Scope scope(world);
        auto& host = tarvik::LocalTableHostOf(world);
        tarvik::SetTableHost(world, &host);
        host.next.players = seats;
        if (companion) host.person.companion = "Cat";
        host.onTable = [this](GameManager& started) {
            table = &started;
            started.onGameOver = [this](const tarvik::TableState&) { ++gamesOver; };
        };
        world.LoadScene("SinglePlayer");
        world.Step(1.0 / 60);
    }
    // One frame; the person plays the last legal move once its hand has settled.
    void Frame(double dt) {
        {
            engine::World::Scope scope(world);
            bool settled = table->PersonToMove();
            for (const auto& card : table->cards) settled = settled && !card->Flying();
            if (settled) table->PlayMove(tarvik::LegalMoves(table->table).back());
        }
        world.Step(dt);
    }
};

// A whole two-seat game at the given frames per game second (the lab steps 30); "speedup" is game
// time over wall time.
void BM_HeadlessTwoSeatGame(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        Table table(2, seed++, false);
        const auto start = std::chrono::steady_clock::now();
        const double begun = table.world.Time();
        const double dt = 1.0 / static_cast<double>(state.range(0));
        while (table.gamesOver == 0 && table.world.Time() - begun < 3600) table.Frame(dt);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += table.world.Time() - begun;
    }
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["speedup"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
BENCHMARK(BM_HeadlessTwoSeatGame)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(10);

// Frames of a four-seat table with companions: the step and the draw list, the 99th percentile. The
// frames keep real time, 60 a second as on the screen, so that what the companions draw beside the frame
// has the time it has in play; "renders" counts the companions' pictures drawn meanwhile.
void BM_FourSeatFrame(benchmark::State& state) {
    Table table(4, 17, true);
    engine::DrawList list;
    std::vector<double> frames;
    const auto frameTime = std::chrono::microseconds(16667);
    auto due = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::this_thread::sleep_until(due);
        due += frameTime;
        const auto start = std::chrono::steady_clock::now();
        table.Frame(1.0 / 60);
        list.Clear();
        table.world.Draw(list);
        frames.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(list.vertices.data());
    }
    int renders = 0;
    for (const auto& root : table.world.Roots()) {
        std::vector<tarvik::CompanionView*> views;
        root->GetAllInChildren(views);
        for (auto* view : views) renders += view->Renders();
    }
    state.counters["renders"] = renders;
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["p50_us"] = frames[frames.size() / 2];
        state.counters["p99_us"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    }
}
BENCHMARK(BM_FourSeatFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace

BENCHMARK_MAIN();
