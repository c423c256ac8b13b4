#pragma once
// A World owns everything that would otherwise be global: scenes, clock, random generator, dispatcher,
// tween events, the service registry and shared flags. Several worlds can run interleaved in one process.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/dispatcher.h"
#include "engine/geometry.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/ports.h"
#include "engine/random.h"
#include "engine/scene_object.h"
#include "engine/signal.h"

namespace engine {

struct DrawList;
class Button;
class InputSystem;

using Builder = std::function<void(SceneObject& root)>;

class World {
  public:
    World(Ports ports, std::uint64_t seed);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world being stepped on this thread; valid inside Step, Draw and input handling.
    static World& Current();
    static World* CurrentOrNull();
    // Makes this world current for the lifetime of the guard (tests and tools that act outside Step).
    class Scope {
      public:
        explicit Scope(World& world);
        ~Scope();

      private:
        World* previous_;
    };

    // Defers destruction and scene loads to the end of a batch of work done outside Step (input events).
    class Batch {
      public:
        explicit Batch(World& world);
        ~Batch();

      private:
        World& world_;
    };
    bool Deferring() const { return stepping_ || deferDepth_ > 0; }

    // Scenes and templates by name, registered once by the application in one visible list.
    void RegisterScene(const std::string& name, Builder builder);
    void RegisterTemplate(const std::string& path, Builder builder);
    bool HasScene(const std::string& name) const { return scenes_.contains(name); }
    bool HasTemplate(const std::string& path) const { return templates_.contains(path); }
    std::vector<std::string> SceneNames() const;
    std::vector<std::string> TemplatePaths() const;
    // Replaces the current scene at the end of this frame (now, when not stepping).
    void LoadScene(const std::string& name);
    const std::string& ActiveScene() const { return activeScene_; }
    Signal<const std::string&>& SceneLoaded() { return sceneLoaded_; }
    // Creates an object from a template under a parent; the object is named after the path's last part.
    SceneObject& Instantiate(const std::string& path, SceneObject& parent);
    // A new object at the top of the tree, in the current scene.
    SceneObject& CreateRoot(std::string name);
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
    // The first active object with this name anywhere, searching roots in order, depth first.
    SceneObject* Find(std::string_view name) const;
    SceneObject* FindPath(std::string_view path) const;

    // One frame of dt seconds of game time.
    void Step(double dt);
    void Draw(DrawList& out);
    InputSystem& Input() { return *input_; }

    // Clock.
    double Time() const { return time_; }
    float DeltaTime() const { return static_cast<float>(deltaTime_); }
    long Frame() const { return frame_; }
    float timeScale = 1;
    int targetFrameRate = 60;

    // The screen the current scene was laid out for.
    Vec2 ScreenSize() const { return screen_; }
    void SetScreenSize(Vec2 size) { screen_ = size; }

    Random& Rand() { return random_; }
    Dispatcher& MainThread() { return dispatcher_; }
    Ports& GetPorts() { return ports_; }

    // The registry of services, set by the application's resident scene.
    void SetRegistry(Object* registry) { registry_ = registry; }
    Object* Registry() const { return registry_; }
    // Shared flags: small named values that outlive scenes.
    std::map<std::string, std::string> flags;
    // What the application gives every generic button (its tap animation and sound), set by its resident
    // scene; in a world without it buttons answer a tap at once.
    std::function<void(Button&)> buttonFeel;

    // Tween events: every tween of this world raises into the same pair.
    Signal<const std::string&, SceneObject*> tweenStarted;
    Signal<const std::string&, SceneObject*> tweenCompleted;

    // Logging and faults. An exception ends its step, is logged with the object's path, and the frame goes
    // on.
    std::function<void(LogLevel, const std::string&)> logSink;
    void ReportException(const std::string& where, const std::string& what);
    int ExceptionCount() const { return exceptions_; }
    const std::vector<std::string>& ExceptionLog() const { return exceptionLog_; }
    // Runs fn; an exception is reported against the component's path and swallowed.
    void Guard(const Component* where, const std::function<void()>& fn);
    void Guard(const std::string& where, const std::function<void()>& fn);

    // Quitting, as the application asks for it.
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

  private:
    friend class SceneObject;
    friend class Component;
    void CollectComponents(std::vector<Ref<Component>>& out) const;
    // Any change of the tree (an object or component added, moved, switched on or off, destroyed) makes the
    // world collect its components again before the next frame; until then the list of the last frame
    // stands, and every object on it is still alive and active.
    void TreeChanged() { ++treeVersion_; }
    bool TreeUnchangedSince(std::uint64_t version) const { return treeVersion_ == version; }
    // Guard without a std::function, for the calls of every frame.
    template <class F>
    void GuardCall(const Component* where, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            ReportComponentException(where, e.what());
        }
    }
    void ReportComponentException(const Component* where, const char* what);
    void EndOfFrame();
    void DoLoadScene(const std::string& name);

    Ports ports_;
    Random random_;
    Dispatcher dispatcher_;
    std::unique_ptr<InputSystem> input_;
    std::map<std::string, Builder> scenes_;
    std::map<std::string, Builder> templates_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::uint64_t treeVersion_ = 0;
    std::uint64_t stepListVersion_ = ~std::uint64_t{0};
    std::vector<Ref<Component>> stepList_;
    std::string activeScene_;
    std::string pendingScene_;
    Signal<const std::string&> sceneLoaded_;
    Object* registry_ = nullptr;
    double time_ = 0, deltaTime_ = 0;
    long frame_ = 0;
    bool stepping_ = false;
    int deferDepth_ = 0;
    bool doomedAny_ = false;
    bool quitRequested_ = false;
    Vec2 screen_{1280, 720};
    int exceptions_ = 0;
    std::vector<std::string> exceptionLog_;
};

}  // namespace engine
