#pragma once
// A whole application without a window, on the virtual clock: taps, drags and typing reach objects by path
// through the real pointer events, so a tap fails when something covers its target. Tests and the lab use it.

#include <functional>
#include <memory>
#include <string>

#include "engine/headless/headless_ports.h"
#include "engine/world.h"

namespace tarvik {

class Device {
  public:
    struct Options {
        std::string dataFolder;   // required: the player's data lives here
        std::string assetFolder;  // empty: TARVIK_ASSETS
        engine::Vec2 screen{1280, 720};
        std::uint64_t seed = 1;
        std::string scene;  // the first scene; empty: the usual start
        std::string language = "English";
        double frameSeconds = 1.0 / 60;
        // Real pictures and fonts in place of the headless ones (for pictures of the screen).
        std::shared_ptr<engine::ImagePort> images;
        std::shared_ptr<engine::FontPort> fonts;
        // Called before the world is made: a scripted server must answer from the very first request.
        std::function<void(engine::headless::HeadlessPorts&)> preparePorts;
    };

    explicit Device(Options options);
    ~Device();

    engine::World& World() { return *world_; }
    engine::headless::HeadlessPorts& Ports() { return ports_; }

    // Frames of the configured length.
    void Step(int frames = 1);
    void Run(double seconds);
    // Steps until the condition holds; false when the time ran out.
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds = 30);
    bool RunUntilVisible(const std::string& path, double maxSeconds = 30);

    // The object at a path ("MainMenu/Canvas/Play") or, failing that, the first object of that name.
    engine::SceneObject* Find(const std::string& path) const;
    engine::SceneObject& Get(const std::string& path) const;
    // Active in the tree and not faded out.
    bool Visible(const std::string& path) const;
    std::string Text(const std::string& path) const;

    // A real press and release at the object's centre; throws when another object would catch it. A tap on
    // an animated button returns once the button has answered, after its dip.
    void Tap(const std::string& path);
    void TapAt(engine::Vec2 point);
    // A press at from, `steps` moves in a straight line, and a release at to, a frame after each.
    void DragAt(engine::Vec2 from, engine::Vec2 to, int steps = 8);
    void Drag(const std::string& fromPath, engine::Vec2 to, int steps = 8);
    void Drag(const std::string& fromPath, const std::string& toPath, int steps = 8);
    // Taps the field and types the text.
    void Type(const std::string& path, const std::string& text);

    int Faults() const { return world_->ExceptionCount(); }
    // The centre of the object's rectangle on the screen.
    engine::Vec2 Center(const engine::SceneObject& object) const;

  private:
    Options options_;
    engine::headless::HeadlessPorts ports_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace tarvik
