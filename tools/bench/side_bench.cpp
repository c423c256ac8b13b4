// The cost of a Spider frame while a long run is dragged: the pointer moves, the world steps and the frame
// becomes its list of triangles (everything before the rasteriser). Reports the 99th percentile.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/device.h"
#include "core/global.h"
#include "core/global_component.h"
#include "core/scenes/scene_loader.h"
#include "engine/draw.h"
#include "engine/input.h"
#include "engine/world.h"
#include "games/spider/spider_solitaire.h"
#include "profile/player_data.h"

namespace {

// Five face-down cards under a King-to-Ace run in the first column; the other cards spread over the rest.
spider::Game LongRun() {
    spider::Game game;
    game.difficulty = 4;
    auto deck = spider::GenerateDeck(4);
    std::vector<spider::SpiderCard> rest(deck.begin(), deck.end());
    auto& first = game.table.columns[0];
    for (int i = 0; i < 5; ++i) first.push_back(rest[i]);
    for (int n = spider::kKing; n >= 1; --n) first.push_back(deck[13 + n - 1]);
    first.push_back(deck[13 + spider::kAce - 1]);
    // The first five cards keep the face state they were dealt with; index 5 is where the run
    // starts, and the same index finds the King again in SpiderDragFrame.
    for (std::size_t i = 5; i < first.size(); ++i) first[i].isShowed = true;
    std::vector<spider::SpiderCard> others;
    for (int i = 26; i < spider::kCards; ++i) others.push_back(deck[i]);
    for (int i = 5; i < 13; ++i) others.push_back(deck[i]);
    // Column 0 is left alone: i = 0 goes to column 1, i = 8 to column 9 and i = 9 back to column
    // 1. Each of these columns gets a card, which back() below relies on.
    for (std::size_t i = 0; i < others.size(); ++i) game.table.columns[1 + i % 9].push_back(others[i]);
    for (int c = 1; c < spider::kColumns; ++c) game.table.columns[c].back().isShowed = true;
    return game;
}

// Setup, the press and a first move stay outside the timed loop; the percentiles come from the
// per-frame times collected here, since the library itself reports averages.
void SpiderDragFrame(benchmark::State& state) {
    // The whole application headless, on the game selection's way into Spider.
    auto data = std::filesystem::temp_directory_path() / ("tarvik-bench-side-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    tarvik::Device device({.dataFolder = data.string(), .assetFolder = TARVIK_ASSET_DIR, .seed = 3});
    auto& world = device.World();
    {
        engine::World::Scope scope(world);
        tarvik::G::O().PlayerData->gameTypeDiffLevel = 4;
        tarvik::G::O().SceneLoader->Load("Spider");
    }
    // The scene needs some frames to come up before Find can return its object, which is
    // dereferenced unchecked.
    device.Run(0.2);
    auto& manager = *world.Find("Spider")->Get<tarvik::SpiderSolitaire>();
    manager.Prepare(LongRun());
    // One simulated second passes before the corners are read, so that movement still under way
    // does not spoil the grip point.
    for (int i = 0; i < 60; ++i) world.Step(1.0 / 60);
    auto& king = manager.CardObject(manager.Model().table.columns[0][5].cardIndex)->Owner();
    engine::Vec2 c[4];
    king.WorldCorners(c);
    engine::Vec2 grip{(c[0].x + c[2].x) / 2, c[2].y - 5};
    world.Input().PointerDown(grip);
    world.Step(1.0 / 60);
    world.Input().PointerMove(grip + engine::Vec2{20, -20});

    engine::DrawList list;
    std::vector<double> frames;
    int frame = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // The pointer sweeps out over 240 frames and jumps back: frame 120 gives t = 0.5, an
        // offset of (200, -100), and frame 240 starts again at 0.
        float t = static_cast<float>(frame++ % 240) / 240;
        world.Input().PointerMove(grip + engine::Vec2{400 * t, -200 * t});
        world.Step(1.0 / 60);
        list.Clear();
        world.Draw(list);
        benchmark::DoNotOptimize(list.vertices.data());
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // Without a held run the loop would have timed a still table, so the result is marked as an
    // error.
    if (!world.Input().Dragging()) state.SkipWithError("the run is not being dragged");
    std::filesystem::remove_all(data);
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        // With 2000 sorted frames this is index 1980, leaving 19 slower ones.
        state.counters["p99_ms"] = frames[static_cast<std::size_t>(frames.size() * 0.99)];
        state.counters["median_ms"] = frames[frames.size() / 2];
        state.counters["triangles"] = static_cast<double>(list.indices.size() / 3);
    }
}
// The fixed count spares repeated setups while the library searches for one.
BENCHMARK(SpiderDragFrame)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
