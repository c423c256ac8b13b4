// A frame of 300 moving pictures and 50 labels: processor time before the rasteriser, and draw calls.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include <SDL.h>

#include "engine/draw.h"
#include "engine/headless/headless_ports.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "platform/sdl_media.h"

namespace {

// Keeps its owner moving and turning, so that no two frames of the benchmark are alike. The sine
// and cosine bound the path to 600 units sideways and 300 up and down.
struct Mover : engine::Component {
    float phase = 0;
    void Update() override {
        phase += GetWorld().DeltaTime();
        Owner().layout.anchoredPosition = {std::sin(phase * 1.3f) * 600, std::cos(phase * 0.7f) * 300};
        Owner().localRotation = phase * 20;
    }
};

// Real pictures and glyphs in real atlas pages, as the window draws them.
struct Scene {
    // Members are destroyed in reverse order, so the world goes before the atlas and the headless
    // ports it was built on.
    engine::headless::HeadlessPorts headless;
    std::shared_ptr<platform::Atlas> atlas = std::make_shared<platform::Atlas>();
    std::unique_ptr<engine::World> world;
    engine::DrawList list;

    Scene() {
        // No subsystem is asked for, so no video driver or window is needed.
        SDL_Init(0);
        const char* assets = std::getenv("TARVIK_ASSETS");
        // The fallback is a relative path and depends on the working directory.
        std::string folder = assets ? assets : "build/release/assets";
        engine::Ports ports = headless.Make();
        ports.images = std::make_shared<platform::SdlImages>(atlas, folder + "/images");
        ports.fonts = std::make_shared<platform::SdlFonts>(atlas);
        world = std::make_unique<engine::World>(ports, 1);
        auto& root = world->CreateRoot("Bench");
        root.Add<engine::Canvas>();
        const char* faces[] = {"covers/Cards/1-a", "covers/Cards/2-k", "covers/Cards/3-q",
                               "covers/Cards/4-j"};
        // Four faces shared by 300 cards make 75 of each. The phase step of 0.1 spreads the cards
        // along the path; card 10 starts at 1.0.
        for (int i = 0; i < 300; ++i) {
            auto& o = root.AddChild("Card" + std::to_string(i));
            o.SetSize({120, 168});
            o.Add<engine::Image>(faces[i % 4]);
            o.Add<Mover>().phase = static_cast<float>(i) * 0.1f;
        }
        for (int i = 0; i < 50; ++i) {
            auto& o = root.AddChild("Label" + std::to_string(i));
            o.SetSize({400, 60});
            o.Add<engine::Label>("Player " + std::to_string(i) + " takes the cards", 30);
            o.Add<Mover>().phase = static_cast<float>(i) * 0.3f;
        }
        // Work that only the first frames do is done here, outside the timed loop.
        for (int i = 0; i < 3; ++i) Frame();
    }
    void Frame() {
        world->Step(1.0 / 60);
        // Emptied before drawing, so the list holds one frame and the draw call count is not a
        // running sum.
        list.Clear();
        world->Draw(list);
    }
};

void BM_Frame300Pictures50Labels(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.Frame();
        benchmark::DoNotOptimize(scene.list.vertices.data());
    }
    // Read after the loop, so it is the count of the last frame drawn.
    state.counters["draw_calls"] = static_cast<double>(scene.list.DrawCalls());
}
BENCHMARK(BM_Frame300Pictures50Labels)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
