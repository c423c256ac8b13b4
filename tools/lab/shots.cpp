// `shots`: a picture of every scene in mid-game and of every window, by the real renderer, with the
// faults a player would see: a missing picture or text, a text outside its box, a button off the screen.

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "app/device.h"
#include "core/windows/window.h"
#include "engine/draw.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "lab.h"
#include "platform/renderer.h"
#include "platform/sdl_media.h"

namespace lab {

namespace {

std::string FileName(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (c == '/') c = '-';
    return out + ".png";
}

void Inspect(engine::World& world, const std::string& shot, Report& report, const std::string& replay) {
    engine::World::Scope scope(world);
    engine::Vec2 screen = world.ScreenSize();
    for (auto& root : world.Roots()) {
        std::vector<engine::Label*> labels;
        root->GetAllInChildren(labels);
        for (auto* label : labels) {
            if (!label->Owner().ActiveInHierarchy() || label->Text().empty()) continue;
            if (label->Overflows())
                report.Fault(shot + ": text outside its box at " + label->Owner().Path(), replay);
        }
        std::vector<engine::Button*> buttons;
        root->GetAllInChildren(buttons);
        for (auto* button : buttons) {
            if (!button->Owner().ActiveInHierarchy()) continue;
            engine::Vec2 c[4];
            button->Owner().WorldCorners(c);
            for (auto& p : c)
                if (p.x < -1 || p.y < -1 || p.x > screen.x + 1 || p.y > screen.y + 1) {
                    report.Fault(shot + ": button off the screen at " + button->Owner().Path(), replay);
                    break;
                }
        }
    }
    for (auto& line : world.ExceptionLog()) report.Fault(shot + ": exception: " + line, replay);
}

}  // namespace

int Shots(const ShotsOptions& options) {
    Report report;
    std::filesystem::create_directories(options.folder);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_Init(0);
    const char* assetsEnv = std::getenv("TARVIK_ASSETS");
    std::string assets = assetsEnv ? assetsEnv : "";
    auto atlas = std::make_shared<platform::Atlas>();
    auto images = std::make_shared<platform::SdlImages>(atlas, assets + "/images");
    auto fonts = std::make_shared<platform::SdlFonts>(atlas);
    engine::Vec2 size{static_cast<float>(options.width), static_cast<float>(options.height)};
    std::string replayBase = "tarvik-lab shots " + options.folder + " --size " +
                             std::to_string(options.width) + "x" + std::to_string(options.height) +
                             " --lang " + options.language;
    auto data = std::filesystem::temp_directory_path() / ("tarvik-shots-" + std::to_string(::getpid()));

    std::vector<std::string> scenes, templates;
    {
        tarvik::Device probe({.dataFolder = (data / "probe").string(),
                              .assetFolder = assets,
                              .screen = size,
                              .images = images,
                              .fonts = fonts});
        scenes = probe.World().SceneNames();
        templates = probe.World().TemplatePaths();
    }
    platform::Offscreen target(options.width, options.height, atlas);
    engine::DrawList list;
    for (auto& scene : scenes) {
        if (scene == "Main" || scene == "First") continue;
        report.Run();
        std::filesystem::remove_all(data / scene);
        tarvik::Device device({.dataFolder = (data / scene).string(),
                               .assetFolder = assets,
                               .screen = size,
                               .scene = scene,
                               .language = options.language == "ru" ? "Russian" : "English",
                               .images = images,
                               .fonts = fonts});
        device.Run(3);
        list.Clear();
        device.World().Draw(list);
        target.Render(list, size);
        std::string file = (std::filesystem::path(options.folder) / FileName(scene)).string();
        if (!target.SavePng(file)) report.Fault("cannot write " + file, replayBase);
        Inspect(device.World(), scene, report, replayBase);
    }
    // Every window template, opened over the menu: a template without a window component (a tile, a row) is
    // a part of something else and has no picture of its own.
    for (auto& path : templates) {
        std::filesystem::remove_all(data / "window");
        tarvik::Device device({.dataFolder = (data / "window").string(),
                               .assetFolder = assets,
                               .screen = size,
                               .language = options.language == "ru" ? "Russian" : "English",
                               .images = images,
                               .fonts = fonts});
        device.Run(0.5);
        engine::SceneObject* window = nullptr;
        {
            engine::World::Scope scope(device.World());
            auto* layer = device.World().Find("PopupLayer");
            if (!layer) break;
            window = &device.World().Instantiate(path, *layer);
            if (!window->Get<tarvik::Window>() && !window->Get<tarvik::WindowUIE>()) continue;
        }
        report.Run();
        device.Run(2);
        list.Clear();
        device.World().Draw(list);
        target.Render(list, size);
        std::string file = (std::filesystem::path(options.folder) / FileName(path)).string();
        if (!target.SavePng(file)) report.Fault("cannot write " + file, replayBase);
        Inspect(device.World(), path, report, replayBase);
    }
    for (auto& [path, count] : images->Missing()) report.Fault("missing picture '" + path + "'", replayBase);
    std::filesystem::remove_all(data);
    return report.Finish();
}

}  // namespace lab
