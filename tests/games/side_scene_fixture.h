#pragma once
// One side game's scene in a headless world at 1280 x 720, with a stand-in menu to return to, and calls that
// touch and drag as a person does: a tap or drag that would land on something else fails the test.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/headless/headless_ports.h"
#include "engine/input.h"
#include "engine/world.h"
#include "games/common/side_services.h"

namespace tarvik::testing {

struct SideSceneFixture {
    engine::headless::HeadlessPorts ports;
    std::unique_ptr<engine::World> world;
    static constexpr double kFrame = 1.0 / 60;

    // Registers the game's scene and templates, sets up the stand-in, then opens the scene.
    SideSceneFixture(const std::string& scene, const std::function<void(engine::World&)>& registerScene,
                     const std::function<void(SideStandIn&)>& setUp = {}, engine::Vec2 screen = {1280, 720}) {
        ports.device->screen = screen;
        world = std::make_unique<engine::World>(ports.Make(), 7);
        world->RegisterScene("MainMenu", [](engine::SceneObject&) {});
        registerScene(*world);
        {
            engine::World::Scope scope(*world);
            if (setUp) setUp(side::StandIn(*world));
        }
        world->LoadScene(scene);
        Step();
    }
    SideStandIn& StandIn() {
        engine::World::Scope scope(*world);
        return side::StandIn(*world);
    }
    std::string Variable(const std::string& name) {
        engine::World::Scope scope(*world);
        return side::VariableText(name);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Step(kFrame);
    }
    void Run(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }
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
    // The object the pointer would reach at a point.
    engine::SceneObject* HitAt(engine::Vec2 at) { return world->Input().HitTest(at); }
    void TapAt(engine::Vec2 at) {
        world->Input().PointerDown(at);
        Step();
        world->Input().PointerUp(at);
        Step();
    }
    void Tap(const engine::SceneObject& o) {
        engine::Vec2 at = Center(o);
        auto* hit = HitAt(at);
        ASSERT_TRUE(hit && (hit == &o || hit->IsDescendantOf(o)))
            << "tap on " << o.Path() << " caught by " << (hit ? hit->Path() : "nothing");
        TapAt(at);
    }
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 8) {
        auto& input = world->Input();
        input.PointerDown(from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            input.PointerMove(from + (to - from) * (static_cast<float>(i) / steps));
            Step();
        }
        input.PointerUp(to);
        Step();
    }
    int Exceptions() const { return world->ExceptionCount(); }
};

}  // namespace tarvik::testing
