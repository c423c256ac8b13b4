// `memory`: every scene loaded again and again, with the real pictures and fonts in real atlas pages. A
// fault is a scene after whose last load more objects, components or atlas pages live than after its
// tenth, or a resident set that grew by more than a few megabytes over the loads.

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/device.h"
#include "app/main_scene.h"
#include "core/app/startup.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "lab.h"
#include "platform/atlas.h"
#include "platform/sdl_media.h"

namespace lab {

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Census {
    long objects = 0, components = 0;
    std::size_t pages = 0;
    long residentKiB = 0;
};

void Count(const engine::SceneObject& object, Census& census) {
    ++census.objects;
    census.components += static_cast<long>(object.Components().size());
    for (auto& child : object.Children()) Count(*child, census);
}

// The stand-in ports hold each request until told to answer it and keep every request, sound and link
// they were given, for tests to read. Here every request is answered as with no server, as the real
// transport would, and the records are emptied, so only the game's own memory is measured.
void Settle(tarvik::Device& device) {
    auto& ports = device.Ports();
    ports.http->Flush();
    device.Step();
    ports.http->sent.clear();
    ports.http->sent.shrink_to_fit();
    ports.audio->played.clear();
    ports.audio->played.shrink_to_fit();
    ports.links->opened.clear();
}

Census Take(engine::World& world, const platform::Atlas& atlas) {
    Census census;
    for (auto& root : world.Roots()) Count(*root, census);
    census.pages = atlas.Pages().size();
    census.residentKiB = ResidentKiB();
    return census;
}

}  // namespace

int Memory(const MemoryOptions& options) {
    Report report;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_Init(0);
    const char* assetsEnv = std::getenv("TARVIK_ASSETS");
    std::string assets = assetsEnv ? assetsEnv : "";
    auto atlas = std::make_shared<platform::Atlas>();
    auto data = std::filesystem::temp_directory_path() / ("tarvik-memory-" + std::to_string(::getpid()));
    const std::string replay = "tarvik-lab memory --loads " + std::to_string(options.loads);
    {
        tarvik::Device device({.dataFolder = data.string(),
                               .assetFolder = assets,
                               .images = std::make_shared<platform::SdlImages>(atlas, assets + "/images"),
                               .fonts = std::make_shared<platform::SdlFonts>(atlas)});
        auto& world = device.World();
        const long startKiB = ResidentKiB();
        long warmKiB = 0;
        for (const auto& scene : world.SceneNames()) {
            if (scene == tarvik::kStartScene || scene == tarvik::kMainScene) continue;
            Census warm, last;
            for (int i = 1; i <= options.loads; ++i) {
                // The same draws each time (the bots' companions, the deal), so the loads are alike.
                world.Rand().Seed(1);
                world.LoadScene(scene);
                device.Run(0.25);
                Settle(device);
                if (i == 10) warm = Take(world, *atlas);
            }
            last = Take(world, *atlas);
            report.Run();
            std::printf(
                "%-12s objects %ld -> %ld, components %ld -> %ld, atlas pages %zu -> %zu, resident %ld -> "
                "%ld KiB (loads 10 -> %d)\n",
                scene.c_str(), warm.objects, last.objects, warm.components, last.components, warm.pages,
                last.pages, warm.residentKiB, last.residentKiB, options.loads);
            if (last.objects > warm.objects || last.components > warm.components || last.pages > warm.pages)
                report.Fault(scene + ": more lives after load " + std::to_string(options.loads) +
                                 " than after load 10",
                             replay);
            if (!warmKiB) warmKiB = warm.residentKiB;
        }
        // Each window opened over the menu and closed again as many times.
        world.LoadScene("MainMenu");
        device.Run(0.5);
        for (const auto& path : world.TemplatePaths()) {
            Census warm, last;
            bool isWindow = true;
            for (int i = 1; i <= options.loads && isWindow; ++i) {
                auto* layer = world.Find("PopupLayer");
                if (!layer) break;
                engine::Ref<engine::SceneObject> window;
                {
                    engine::World::Scope scope(world);
                    window = engine::Ref<engine::SceneObject>(world.Instantiate(path, *layer));
                    isWindow = IsWindow(*window);
                }
                device.Run(0.1);
                {
                    engine::World::Scope scope(world);
                    if (window) window->Destroy();
                }
                device.Run(0.05);
                Settle(device);
                if (i == 10) warm = Take(world, *atlas);
            }
            if (!isWindow || !warm.objects) continue;
            last = Take(world, *atlas);
            report.Run();
            std::printf(
                "%-12s objects %ld -> %ld, components %ld -> %ld, atlas pages %zu -> %zu (openings 10 -> "
                "%d)\n",
                path.c_str(), warm.objects, last.objects, warm.components, last.components, warm.pages,
                last.pages, options.loads);
            if (last.objects > warm.objects || last.components > warm.components || last.pages > warm.pages)
                report.Fault(path + ": more lives after opening " + std::to_string(options.loads) +
                                 " than after opening 10",
                             replay);
        }
        const long endKiB = ResidentKiB();
        std::printf(
            "resident set: %ld KiB after start, %ld KiB after the first scene's warm-up, %ld KiB at the "
            "end\n",
            startKiB, warmKiB, endKiB);
        // The allocator keeps some pages; a leak of a few kilobytes a load over hundreds of loads shows well
        // above this. AddressSanitizer keeps freed memory in its quarantine, so there the lives alone count.
        if (kAddressSanitizer)
            std::printf("resident set not judged: AddressSanitizer's quarantine holds freed memory\n");
        else if (endKiB - warmKiB > options.growthKiB)
            report.Fault(
                "the resident set grew by " + std::to_string(endKiB - warmKiB) + " KiB over the loads",
                replay);
        for (auto& line : world.ExceptionLog()) report.Fault("exception: " + line, replay);
    }
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return report.Finish();
}

}  // namespace lab
