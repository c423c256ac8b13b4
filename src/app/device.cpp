/*
 * Runs the application in a world whose frames are stepped by hand, and plays the person's part in
 * it: finding objects, reading their text, tapping, dragging and typing. The constructor fills the
 * ports, creates the world and steps it through the start towards the first scene. From then on
 * the waits and gestures here advance time through Step, so their limits are in world seconds and
 * not clock time.
 */
#include "app/device.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "app/main_scene.h"
#include "app/scenes.h"
#include "engine/input.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace tarvik {

Device::Device(Options options) : options_(std::move(options)) {
    // The environment is consulted only when the options name no folder.
    if (options_.assetFolder.empty())
        if (const char* env = std::getenv("TARVIK_ASSETS")) options_.assetFolder = env;
    std::filesystem::create_directories(options_.dataFolder);
    ports_.device->dataFolder = options_.dataFolder;
    ports_.device->assetFolder = options_.assetFolder;
    ports_.device->screen = options_.screen;
    ports_.device->language = options_.language;
    // Called after the defaults are filled in, so it can override them, and before Make, so its
    // changes reach the world. Images and fonts from the options then replace those Make gave.
    if (options_.preparePorts) options_.preparePorts(ports_);
    engine::Ports ports = ports_.Make();
    if (options_.images) ports.images = options_.images;
    if (options_.fonts) ports.fonts = options_.fonts;
    world_ = std::make_unique<engine::World>(ports, options_.seed);
    // The whole start, as a player's: the first scene, the resident services of "Main", then the first scene
    // a player sees.
    StartConfig start;
    start.settings = LoadShippedSettings(options_.assetFolder);
    // Must come before the name is copied and the scenes are registered, since both read it.
    if (!options_.scene.empty()) start.settings->firstScene = options_.scene;
    const std::string first = start.settings->firstScene;
    app::RegisterScenes(*world_, start);
    world_->LoadScene(app::kFirstScene);
    RunUntil([&] { return world_->ActiveScene() == first; }, 5);
    Step();
}

Device::~Device() = default;

void Device::Step(int frames) {
    for (int i = 0; i < frames; ++i) world_->Step(options_.frameSeconds);
}

void Device::Run(double seconds) {
    // Rounds to whole frames and runs at least one: with frames of 0.02 s, 0.5 s gives 25 frames,
    // while 0.001 s rounds to 0 and is raised to 1.
    int frames = static_cast<int>(std::lround(seconds / options_.frameSeconds));
    Step(std::max(1, frames));
}

// The condition is tested before the first step, so one that already holds costs no time, and once
// more after the limit, so a limit of 0 still tests it once.
bool Device::RunUntil(const std::function<bool()>& condition, double maxSeconds) {
    double until = world_->Time() + maxSeconds;
    while (world_->Time() < until) {
        {
            engine::World::Scope scope(*world_);
            if (condition()) return true;
        }
        // Of the methods here only this wait flushes the HTTP port; Step, Run and the gestures
        // leave it alone.
        ports_.http->Flush();
        Step();
    }
    engine::World::Scope scope(*world_);
    return condition();
}

bool Device::RunUntilVisible(const std::string& path, double maxSeconds) {
    return RunUntil([&] { return Visible(path); }, maxSeconds);
}

engine::SceneObject* Device::Find(const std::string& path) const {
    if (auto* o = world_->FindPath(path)) return o;
    // A bare name that is no path itself is searched for by name; anything with a slash must match
    // as a path.
    if (path.find('/') == std::string::npos) return world_->Find(path);
    return nullptr;
}

engine::SceneObject& Device::Get(const std::string& path) const {
    auto* o = Find(path);
    if (!o) throw std::runtime_error("no object at '" + path + "'");
    return *o;
}

bool Device::Visible(const std::string& path) const {
    auto* o = Find(path);
    if (!o || !o->ActiveInHierarchy()) return false;
    // Each fade group up to the root is judged alone, without multiplying: one at 0.01 hides the
    // object, but two nested at 0.05 do not.
    for (auto* at = o; at; at = at->Parent())
        if (auto* fade = at->Get<engine::FadeGroup>(); fade && fade->alpha <= 0.01f) return false;
    return true;
}

std::string Device::Text(const std::string& path) const {
    auto& o = Get(path);
    if (auto* label = o.Get<engine::Label>()) return label->Text();
    if (auto* label = o.GetInChildren<engine::Label>()) return label->Text();
    throw std::runtime_error("no text at '" + path + "'");
}

engine::Vec2 Device::Center(const engine::SceneObject& object) const {
    engine::Vec2 corners[4];
    object.WorldCorners(corners);
    return (corners[0] + corners[2]) * 0.5f;
}

void Device::Tap(const std::string& path) {
    auto& target = Get(path);
    engine::Vec2 at = Center(target);
    auto* hit = world_->Input().HitTest(at);
    // A hit on a child, such as a button's caption, or on a parent still counts as the target.
    // Anything else, such as a window lying over it, makes the tap fail instead of pressing the
    // wrong thing.
    if (!hit || (hit != &target && !hit->IsDescendantOf(target) && !target.IsDescendantOf(*hit)))
        throw std::runtime_error("tap on '" + path + "' is caught by '" + (hit ? hit->Path() : "nothing") +
                                 "'");
    TapAt(at);
}

void Device::TapAt(engine::Vec2 point) {
    engine::Ref<engine::Button> button;
    // Finds the nearest button at or above the hit before pressing, since the tap may change the
    // scene. The reference turns false if the button is destroyed, which ends the wait below.
    for (auto* o = world_->Input().HitTest(point); o && !button; o = o->Parent())
        button = o->Get<engine::Button>();
    world_->Input().PointerDown(point);
    Step();
    world_->Input().PointerUp(point);
    Step();
    // An animated button answers once its dip has played, as the person sees it.
    // Replies still on their way stay there.
    for (double until = world_->Time() + 1; button && button->Holding() && world_->Time() < until;) Step();
}

void Device::Drag(const std::string& fromPath, engine::Vec2 to, int steps) {
    DragAt(Center(Get(fromPath)), to, steps);
}

void Device::DragAt(engine::Vec2 from, engine::Vec2 to, int steps) {
    auto& input = world_->Input();
    input.PointerDown(from);
    Step();
    for (int i = 1; i <= steps; ++i) {
        // The last move lands exactly on the end point: 4 steps stop at 25, 50, 75 and 100 percent
        // of the way, one frame each.
        input.PointerMove(from + (to - from) * (static_cast<float>(i) / steps));
        Step();
    }
    input.PointerUp(to);
    Step();
}

void Device::Drag(const std::string& fromPath, const std::string& toPath, int steps) {
    Drag(fromPath, Center(Get(toPath)), steps);
}

void Device::Type(const std::string& path, const std::string& text) {
    Tap(path);
    // The text goes to the input and not to a named object, so the tap has to come first to pick
    // the field.
    world_->Input().TextInput(text);
    Step();
}

}  // namespace tarvik
