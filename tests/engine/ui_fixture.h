#pragma once
// A headless world with a 1280 × 720 screen, and calls that touch, drag and wheel as a person does.

#include <string>

#include "engine/headless/headless_ports.h"
#include "engine/input.h"
#include "engine/world.h"

namespace engine::uitest {

struct UiFixture {
    headless::HeadlessPorts ports;
    World world{ports.Make(), 11};
    SceneObject& root = world.CreateRoot("root");

    static constexpr double kFrame = 1.0 / 60;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    void Tap(Vec2 at) {
        world.Input().PointerDown(at);
        world.Input().PointerUp(at);
    }
    // Presses at `from`, moves to `to` in `steps` equal moves, one frame apart, and releases there.
    void Drag(Vec2 from, Vec2 to, int steps = 10, bool release = true) {
        world.Input().PointerDown(from);
        world.Step(kFrame);
        for (int i = 1; i <= steps; ++i) {
            world.Input().PointerMove(from + (to - from) * (static_cast<float>(i) / steps));
            world.Step(kFrame);
        }
        if (release) world.Input().PointerUp(to);
    }
    void Wheel(Vec2 at, Vec2 delta) { world.Input().Scroll(at, delta); }
};

}  // namespace engine::uitest
