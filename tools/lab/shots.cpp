// `shots`: a picture of every scene in mid-game and of every window, by the real renderer, with the
// faults a player would see: a missing picture or text, a text outside its box, a button off the screen.

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/device.h"
#include "core/windows/popups.h"
#include "core/windows/window.h"
#include "engine/draw.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "lab.h"
#include "platform/renderer.h"
#include "platform/sdl_media.h"
#include "screens/sample_data.h"

namespace lab {

namespace {

std::string FileName(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (c == '/') c = '-';
    return out + ".png";
}

// The part of an object that can be seen: inside every mask above it (a scrolling list's viewport).
// Returns false when nothing of it shows (scrolled away, not lost).
bool VisibleCorners(const engine::SceneObject& object, engine::Vec2& low, engine::Vec2& high) {
    engine::Vec2 c[4];
    object.WorldCorners(c);
    low = c[0];
    high = c[2];
    for (auto* p = object.Parent(); p; p = p->Parent()) {
        if (!p->Get<engine::Mask>()) continue;
        engine::Vec2 m[4];
        p->WorldCorners(m);
        low = {std::max(low.x, m[0].x), std::max(low.y, m[0].y)};
        high = {std::min(high.x, m[2].x), std::min(high.y, m[2].y)};
    }
    return low.x < high.x && low.y < high.y;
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
            engine::Vec2 low, high;
            if (!button->Owner().ActiveInHierarchy() || !VisibleCorners(button->Owner(), low, high)) continue;
            const engine::Vec2 c[4] = {low, {high.x, low.y}, high, {low.x, high.y}};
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

    std::vector<std::string> scenes, windows;
    {
        tarvik::Device probe({.dataFolder = (data / "probe").string(),
                              .assetFolder = assets,
                              .screen = size,
                              .images = images,
                              .fonts = fonts});
        scenes = probe.World().SceneNames();
        engine::World::Scope scope(probe.World());
        auto& bench = probe.World().CreateRoot("TemplateProbe");
        for (auto& path : probe.World().TemplatePaths()) {
            auto& object = probe.World().Instantiate(path, bench);
            if (object.Get<tarvik::Window>() || object.Get<tarvik::WindowUIE>()) windows.push_back(path);
            object.Destroy();
        }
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
    // Every window template, opened with the window base over a menu with a seasoned player, run until it
    // has opened, with the data it would show. A template without a window (a tile, a row, a model) is a
    // part of something else and has no picture of its own.
    auto windowDevice = [&](const std::string& folder) {
        std::filesystem::remove_all(data / folder);
        auto device = std::make_unique<tarvik::Device>(
            tarvik::Device::Options{.dataFolder = (data / folder).string(),
                                    .assetFolder = assets,
                                    .screen = size,
                                    .language = options.language == "ru" ? "Russian" : "English",
                                    .images = images,
                                    .fonts = fonts});
        device->Run(0.5);
        tarvik::menus::SeedSampleProfile(device->World());
        device->World().LoadScene("MainMenu");
        device->Run(0.5);
        return device;
    };
    auto shoot = [&](tarvik::Device& device, const std::string& name) {
        list.Clear();
        device.World().Draw(list);
        target.Render(list, size);
        std::string file = (std::filesystem::path(options.folder) / FileName(name)).string();
        if (!target.SavePng(file)) report.Fault("cannot write " + file, replayBase);
        Inspect(device.World(), name, report, replayBase);
    };
    for (auto& path : windows) {
        report.Run();
        auto device = windowDevice("window");
        engine::SceneObject* window = nullptr;
        {
            engine::World::Scope scope(device->World());
            auto* layer = device->World().Find("PopupLayer");
            if (!layer) {
                report.Fault(path + ": the menu has no PopupLayer", replayBase);
                continue;
            }
            window = tarvik::OpenWindow(device->World(), path, *layer);
        }
        device->Step();
        {
            engine::World::Scope scope(device->World());
            if (window && window->IsAlive()) tarvik::menus::FillSampleWindow(*window);
        }
        // The opening takes 0.4 s; the chest's award shows after about 2 s.
        device->Run(3);
        shoot(*device, path);
    }
    // The game selection in both of its layouts, whatever the screen.
    for (const char* panel : {"WindowSinglePlayer", "WindowSinglePlayerNarrow"}) {
        report.Run();
        auto device = windowDevice("panel");
        {
            engine::World::Scope scope(device->World());
            auto* menu = device->World().FindPath("MainMenu/Canvas/MainMenu");
            auto* object = device->World().FindPath(std::string("MainMenu/Canvas/") + panel);
            if (!menu || !object) {
                report.Fault(std::string("no selection panel ") + panel, replayBase);
                continue;
            }
            object->SetActive(true);
            menu->SetActive(false);
        }
        device->Run(1.5);
        shoot(*device, std::string("MainMenu/") + panel);
    }
    for (auto& [path, count] : images->Missing()) report.Fault("missing picture '" + path + "'", replayBase);
    std::filesystem::remove_all(data);
    return report.Finish();
}

}  // namespace lab
