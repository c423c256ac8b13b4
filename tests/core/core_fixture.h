// A headless world with the resident scene "Main" composed of the interface services and the sound service,
// and optionally a player database on a temporary file.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/events_server.h"
#include "core/global_component.h"
#include "core/scenes/scene_loader.h"
#include "core/sound/simple_audio_manager.h"
#include "core/widgets/notice.h"
#include "core/windows/scene_popups.h"
#include "data/data_manager.h"
#include "data/test_files.h"
#include "engine/headless/headless_ports.h"
#include "engine/input.h"
#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"

namespace tarvik::testing {

// Builds a headless world for tests: the constructor registers the scenes and, when asked, opens a
// player database, while the services come into being when StartMain loads "Main". Until then
// global, bus, loader, invoker, informer and audio are null; afterwards they point at components
// the world owns. A test sets composeMain before StartMain to add services of its own, then drives
// time with Run. Without a database, metrics and Global's Metrics stay null.
struct CoreWorld {
    explicit CoreWorld(bool withDatabase = false) {
        world.logSink = [this](engine::LogLevel level, const std::string& line) {
            log.push_back(line);
            if (level == engine::LogLevel::Error) errors.push_back(line);
        };
        if (withDatabase) {
            // The folder has to exist before the manager is given a path in it.
            folder = std::make_unique<TestFolder>();
            metrics = std::make_unique<DataManager>(PlayerSettings(folder->File("metrics.bytes"), 1,
                                                                   {{"game_rate", 0, std::nullopt},
                                                                    {"left_review", 0, std::nullopt},
                                                                    {"repeat_reward_video", 0, std::nullopt},
                                                                    {"saved_game", 0, ""},
                                                                    {"saved_game_block", 0, ""},
                                                                    {"coins", 0, ""}}));
        }
        // The body runs when the scene is loaded, not here, so it sees the composeMain a test
        // assigns after construction.
        world.RegisterScene("Main", [this](engine::SceneObject& root) {
            // Keeps the services alive when a test loads another scene, so the raw pointers taken
            // below stay usable.
            root.DontDestroyOnLoad();
            auto& services = root.AddChild("Services");
            global = &services.Add<Global>();
            global->Metrics = metrics.get();
            auto& events = root.AddChild("Events");
            bus = &events.Add<EventsServer>();
            events.Add<PlayerEventHost>("profile");
            global->EventsServer = bus;
            loader = &root.AddChild("SceneLoader").Add<SceneLoader>();
            global->SceneLoader = loader;
            invoker = &root.AddChild("WindowsInvoker").Add<WindowsInvoker>();
            informer = &root.AddChild("Informer").Add<Informer>();
            global->Informer = informer;
            // The sound service, asleep until its effects are named.
            auto& audioObject = root.AddChild("Audio");
            audioObject.SetActive(false);
            audio = &audioObject.Add<SimpleAudioManager>();
            audio->audioClips = {"round", "button-press"};
            audioObject.SetActive(true);
            global->SimpleAudioManager = audio;
            // Comes last so the hook can use global, loader and the other pointers.
            if (composeMain) composeMain(root);
        });
        // Plain scenes with the layers windows go under.
        for (const char* name : {"MainMenu", "SinglePlayer", "2048", "PuzzleBlock", "Spider"}) {
            world.RegisterScene(name, [](engine::SceneObject& root) {
                auto& canvas = root.AddChild("Canvas");
                canvas.Fill();
                canvas.Add<engine::Canvas>();
                canvas.AddChild("PopupLayer").Fill();
            });
        }
    }

    void StartMain() {
        world.LoadScene("Main");
        world.Step(0.016);
    }

    // Steps the virtual clock in frames of 16 ms.
    void Run(double seconds) {
        // Time is rounded up to whole frames: Run(0.25) makes 16 steps, 0.256 s. The 1e-9 keeps
        // rounding in the sum from adding a frame when seconds is an exact multiple, as in
        // Run(0.4), 25 steps.
        for (double t = 0; t < seconds - 1e-9; t += 0.016) world.Step(0.016);
    }

    engine::SceneObject* Find(const std::string& path) { return world.FindPath(path); }

    engine::headless::HeadlessPorts ports;
    // Declared after ports, which its initialiser reads, and before scope, which must end first.
    engine::World world{ports.Make(), 7};
    engine::World::Scope scope{world};
    std::unique_ptr<TestFolder> folder;
    // Declared after folder so that it is destroyed before the folder that holds its file.
    std::unique_ptr<DataManager> metrics;
    std::function<void(engine::SceneObject&)> composeMain;
    Global* global = nullptr;
    EventsServer* bus = nullptr;
    SceneLoader* loader = nullptr;
    WindowsInvoker* invoker = nullptr;
    Informer* informer = nullptr;
    SimpleAudioManager* audio = nullptr;
    std::vector<std::string> log, errors;
};

}  // namespace tarvik::testing
