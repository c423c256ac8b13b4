#pragma once
// The base of everything that gives a scene object behaviour: lifecycle steps, routines, delayed calls,
// pointer events and drawing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

class SceneObject;
class World;
struct PointerData;
struct DrawContext;

// The pointer events a component can take; a component names those it handles in pointerEvents.
enum PointerEventMask : unsigned {
    kPointerNone = 0,
    kPointerDown = 1u << 0,
    kPointerUp = 1u << 1,
    kPointerClick = 1u << 2,
    kPointerEnter = 1u << 3,
    kPointerExit = 1u << 4,
    kBeginDrag = 1u << 5,
    kDrag = 1u << 6,
    kEndDrag = 1u << 7,
    kDrop = 1u << 8,
    kScroll = 1u << 9,
};

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    SceneObject& Owner() const { return *owner_; }
    SceneObject& object() const { return *owner_; }
    World& GetWorld() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool ActiveAndEnabled() const;

    // A routine that runs to its first wait now and is stepped every frame while this component is active.
    struct RoutineHandle {
        std::weak_ptr<RoutineRunner> runner;
        bool Running() const { return !runner.expired() && !runner.lock()->Done(); }
    };
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();
    std::size_t RoutineCount() const;

    // Delayed calls by name, measured in game time.
    void Invoke(const std::string& name, float delaySeconds, std::function<void()> action);
    void InvokeRepeating(const std::string& name, float delaySeconds, float rateSeconds,
                         std::function<void()> action);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // Pointer events: the input system calls these on the nearest component, at or above the hit object,
    // whose pointerEvents has the event's bit.
    unsigned pointerEvents = kPointerNone;
    virtual void OnPointerDown(PointerData&) {}
    virtual void OnPointerUp(PointerData&) {}
    virtual void OnPointerClick(PointerData&) {}
    virtual void OnPointerEnter(PointerData&) {}
    virtual void OnPointerExit(PointerData&) {}
    virtual void OnBeginDrag(PointerData&) {}
    virtual void OnDrag(PointerData&) {}
    virtual void OnEndDrag(PointerData&) {}
    virtual void OnDrop(PointerData&) {}
    virtual void OnScroll(PointerData&) {}
    // Keyboard, for the component that holds the input focus.
    virtual void OnTextInput(const std::string& utf8) {}
    virtual void OnKey(int key) {}
    virtual void OnFocusLost() {}

    // Drawing: components that show something append triangles here, in tree order.
    virtual void Draw(DrawContext&) {}
    // Raycast target: the area, in the object's local space, that catches the pointer. False: it does not.
    virtual bool HitArea(struct Rect& local) const { return false; }
    // Around the drawing of the object's subtree (fades, masks): change the context, then restore it.
    virtual void EnterSubtree(DrawContext&) {}
    virtual void LeaveSubtree(DrawContext&) {}

  protected:
    // Lifecycle, in the order the engine calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A component without an Update or LateUpdate of its own runs the base one once; the world then stops
    // calling it.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class SceneObject;
    friend class World;
    struct Delayed {
        std::string name;
        double at;
        float rate;  // 0: once
        std::function<void()> action;
        bool cancelled = false;
    };
    void StepRoutines(double now, long frame);
    void StepDelayed(double now);

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool noUpdate_ = false, noLateUpdate_ = false;
    std::vector<std::shared_ptr<RoutineRunner>> routines_;
    std::vector<std::shared_ptr<Delayed>> delayed_;
};

}  // namespace engine
