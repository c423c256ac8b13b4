#pragma once
// A headless device on the main menu with a fresh player, and short ways to the real services of its
// registry: the profile, the player's database, the requests the HTTP port saw, stub game scenes.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/device.h"
#include "core/global_component.h"
#include "core/sound/simple_audio_manager.h"
#include "data/data_manager.h"
#include "engine/world.h"
#include "profile/player_data.h"

namespace menus_test {

inline std::string FreshFolder(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("tarvik-menus-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

struct Phone {
    explicit Phone(const std::string& name, engine::Vec2 screen = {1280, 720}, std::string folder = "")
        : device(std::make_unique<tarvik::Device>(tarvik::Device::Options{
              .dataFolder = folder.empty() ? FreshFolder(name) : folder, .screen = screen})) {
        device->Run(0.5);
    }
    tarvik::Global& G() {
        engine::World::Scope scope(device->World());
        return tarvik::G::O();
    }
    tarvik::PlayerData& P() { return *G().PlayerData; }
    tarvik::DataManager& Db() { return *G().Metrics; }
    tarvik::DataManager& Content() { return *G().Dictionary; }
    tarvik::SimpleAudioManager& Audio() { return *G().SimpleAudioManager; }
    int Var(const std::string& key) { return static_cast<int>(Db().GetVariable(key).number); }
    void SetVar(const std::string& key, double value) { Db().SetVariable(key, value); }
    // Sets the keys (or crystals) to a value through the profile's own operation.
    void Keys(std::int64_t value) {
        engine::World::Scope scope(device->World());
        P().changeKeys(value - P().keys);
    }
    void Crystals(std::int64_t value) {
        engine::World::Scope scope(device->World());
        P().changeCrystals(value - P().crystals);
    }
    // The "action" fields (or, without one, the method addresses) of the requests sent so far.
    std::vector<std::string> Actions() {
        std::vector<std::string> out;
        for (auto& r : device->Ports().http->sent) {
            std::string action;
            for (auto& [k, v] : r.fields)
                if (k == "action") action = v;
            out.push_back(action.empty() ? r.url : action);
        }
        return out;
    }
    // Game scenes that are not built yet stand as empty scenes, so that a load can be seen.
    void StubScenes() {
        for (const char* name : {"SinglePlayer", "MultiPlayer", "2048", "PuzzleBlock", "Klondike", "Spider"})
            if (!device->World().HasScene(name))
                device->World().RegisterScene(name, [](engine::SceneObject&) {});
    }
    template <class Fn>
    decltype(auto) In(Fn fn) {
        engine::World::Scope scope(device->World());
        return fn();
    }
    tarvik::Device& operator*() { return *device; }
    tarvik::Device* operator->() { return device.get(); }
    std::unique_ptr<tarvik::Device> device;
};

inline const std::string kMenu = "MainMenu/Canvas/MainMenu";
inline const std::string kPopups = "MainMenu/Canvas/PopupLayer";

}  // namespace menus_test
