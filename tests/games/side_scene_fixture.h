#pragma once
// One side game's scene in the whole application, headless, at 1280 x 720: a fresh player, the game chosen in
// the profile as the game selection chooses it, then the scene loaded through the scene loader. Calls that
// touch and drag as a person does: a tap or drag that would land on something else fails the test. The
// player's database, the profile and the requests sent are the real ones, so the bookings are read there.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/device.h"
#include "core/global.h"
#include "core/global_component.h"
#include "core/scenes/scene_loader.h"
#include "data/data_manager.h"
#include "data/metrics_types.h"
#include "engine/input.h"
#include "engine/world.h"
#include "games/common/side_services.h"
#include "profile/player_data.h"

namespace tarvik::testing {

// A data folder named after the running test; `fresh` empties it first.
inline std::string TestDataFolder(const std::string& suffix = "", bool fresh = true) {
    auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::temp_directory_path() /
               ("tarvik-side-" + std::string(test->test_suite_name()) + "-" + test->name() + suffix + "-" +
                std::to_string(::getpid()));
    if (fresh) std::filesystem::remove_all(dir);
    return dir.string();
}

struct SideSceneFixture {
    using SetUp = std::function<void(PlayerData&, DataManager&)>;
    std::string folder;
    std::unique_ptr<Device> device;
    engine::World* world = nullptr;

    // Starts the application on the main menu in `folder` (a fresh one when empty), lets the set-up choose
    // the game and write the player's variables, then opens the scene.
    SideSceneFixture(const std::string& scene, const SetUp& setUp, engine::Vec2 screen = {1280, 720},
                     std::string dataFolder = "")
        : folder(dataFolder.empty() ? TestDataFolder() : std::move(dataFolder)) {
        device = std::make_unique<Device>(
            Device::Options{.dataFolder = folder, .screen = screen, .seed = 7, .scene = "MainMenu"});
        world = &device->World();
        {
            engine::World::Scope scope(*world);
            if (setUp) setUp(*G::O().PlayerData, *G::O().Metrics);
            G::O().SceneLoader->Load(scene);
        }
        Step(2);
        EXPECT_EQ(world->ActiveScene(), scene);
    }

    // Back in the main menu, the menu reopens the game selection by itself (the flag the game raised).
    bool MenuReopenedTheSelection() {
        Step(60);
        engine::World::Scope scope(*world);
        for (const char* name : {"WindowSinglePlayer", "WindowSinglePlayerNarrow"})
            if (auto* window = world->Find(name); window && window->ActiveInHierarchy()) return true;
        return false;
    }

    PlayerData& Profile() {
        engine::World::Scope scope(*world);
        return *G::O().PlayerData;
    }
    DataManager& Metrics() {
        engine::World::Scope scope(*world);
        return *G::O().Metrics;
    }
    std::string Variable(const std::string& name) {
        engine::World::Scope scope(*world);
        return side::VariableText(name);
    }
    template <class T>
    std::vector<std::shared_ptr<T>> Rows() {
        engine::World::Scope scope(*world);
        return G::O().Metrics->GetTableData<T>();
    }
    // The requests sent with this "action" field.
    std::vector<engine::HttpRequest> Sent(const std::string& action) {
        std::vector<engine::HttpRequest> out;
        for (auto& request : device->Ports().http->sent)
            for (auto& [name, value] : request.fields)
                if (name == "action" && value == action) out.push_back(request);
        return out;
    }
    static std::string Field(const engine::HttpRequest& request, const std::string& name) {
        for (auto& [key, value] : request.fields)
            if (key == name) return value;
        return "";
    }

    void Step(int frames = 1) { device->Step(frames); }
    void Run(double seconds) { device->Run(seconds); }
    engine::SceneObject& Get(const std::string& name) {
        auto* o = world->Find(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    static engine::Vec2 Center(const engine::SceneObject& o) {
        engine::Vec2 c[4];
        o.WorldCorners(c);
        return (c[0] + c[2]) * 0.5f;
    }
    // The object's height on the screen.
    static float Height(const engine::SceneObject& o) {
        engine::Vec2 c[4];
        o.WorldCorners(c);
        return c[2].y - c[0].y;
    }
    // The object the pointer would reach at a point.
    engine::SceneObject* HitAt(engine::Vec2 at) { return world->Input().HitTest(at); }
    void TapAt(engine::Vec2 at) { device->TapAt(at); }
    void Tap(const engine::SceneObject& o) {
        engine::Vec2 at = Center(o);
        auto* hit = HitAt(at);
        ASSERT_TRUE(hit && (hit == &o || hit->IsDescendantOf(o)))
            << "tap on " << o.Path() << " caught by " << (hit ? hit->Path() : "nothing");
        TapAt(at);
    }
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 8) { device->DragAt(from, to, steps); }
    int Exceptions() const { return world->ExceptionCount(); }
};

}  // namespace tarvik::testing
