#pragma once
// Pointer input with true hit-testing: down, up, enter, exit, click with tap count, drag, drop and scroll.
// Focus, hover and the dragged object are weak references; a drag cut short still gets its end event.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/draw.h"
#include "engine/geometry.h"
#include "engine/object.h"

namespace engine {

class World;
class SceneObject;

struct PointerData {
    Vec2 position{0, 0};
    Vec2 delta{0, 0};
    Vec2 pressPosition{0, 0};
    Vec2 scroll{0, 0};
    int clickCount = 0;
    bool dragging = false;
    bool cancelled = false;    // the drag was cut short
    Ref<SceneObject> pressed;  // the object whose handler took the press
    Ref<SceneObject> hit;      // the object under the pointer now
    Ref<SceneObject> dragged;  // the object whose handler took the drag
    bool used = false;
};

class InputSystem {
  public:
    explicit InputSystem(World& world) : world_(world) {}

    void PointerDown(Vec2 position);
    void PointerMove(Vec2 position);
    void PointerUp(Vec2 position);
    void Scroll(Vec2 position, Vec2 delta);
    // The pointer left the window: ends a drag and a hover.
    void PointerLeft();
    // Ends a drag that is under way (a window opened, the scene changes).
    void CancelDrag();
    void TextInput(const std::string& utf8);
    void Key(int key);

    void SetFocus(Component* component);
    Component* Focus() const { return focus_.Get() && focus_.Valid() ? focus_.Get() : nullptr; }
    bool Dragging() const { return static_cast<bool>(dragHandler_); }
    bool Pressed() const { return pressed_; }
    // The pointer as the last event left it (where it was pressed, where it is).
    const PointerData& Pointer() const { return data_; }

    // The topmost object under a point that catches the pointer, ignoring a subtree when given.
    SceneObject* HitTest(Vec2 position, const SceneObject* ignore = nullptr);
    std::vector<HitTarget> Targets();

    float dragThreshold = 10;
    float multiTapSeconds = 0.3f;
    bool multiTouch = false;

  private:
    Component* HandlerFor(SceneObject* from, unsigned bit) const;
    void EndDrag(Vec2 position, bool cancelled);

    World& world_;
    PointerData data_;
    bool pressed_ = false;
    Ref<Component> downHandler_, clickHandler_, dragHandler_, hoverHandler_;
    Ref<Component> focus_;
    Ref<Component> lastClick_;
    double lastClickTime_ = -10;
    int clickCount_ = 0;
};

// Keys the text field understands; the platform maps its own codes to these.
enum KeyCode : int {
    kKeyBackspace = 8,
    kKeyReturn = 13,
    kKeyDelete = 127,
    kKeyLeft = 1000,
    kKeyRight,
    kKeyHome,
    kKeyEnd,
    kKeyPaste
};

}  // namespace engine
