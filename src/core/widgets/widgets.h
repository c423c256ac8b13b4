#pragma once
// Small components that interface objects of every scene carry: the animated button, pointer-event relays,
// dragging, a list of pictures, the catalogue of picture folders, a text that shows a stored value, a smooth
// mover, a spinner, a glare, an option picker relay and a few holders.

#include <optional>
#include <string>
#include <vector>

#include "core/base/vexa_behavior.h"
#include "core/windows/window.h"
#include "engine/input.h"
#include "engine/signal.h"

namespace tarvik {

// A button whose tap plays "ButtonTap" and then raises OnTap (see AnimatedButton).
class ButtonController : public AnimatedButton<VexaObject> {
  public:
    engine::Signal<> OnTap;

  protected:
    void RaiseTap() override { OnTap.Invoke(); }
};

// Pointer-event relays: each passes nothing on while disableHandler is set.
class ClickHandler : public engine::Component {
  public:
    ClickHandler() { pointerEvents = engine::kPointerClick; }
    bool disableHandler = false;
    engine::Signal<engine::PointerData&> onClick;
    void OnPointerClick(engine::PointerData& data) override {
        if (!disableHandler) onClick.Invoke(data);
    }
};

enum class DragPhase { Initialize = 0, Begin = 1, Drag = 2, End = 3 };

class DraggHandler : public engine::Component {
  public:
    DraggHandler() {
        pointerEvents = engine::kPointerDown | engine::kBeginDrag | engine::kDrag | engine::kEndDrag;
    }
    bool disableHandler = false;
    engine::Signal<engine::PointerData&, DragPhase> onDrag;
    void OnPointerDown(engine::PointerData& d) override { Relay(d, DragPhase::Initialize); }
    void OnBeginDrag(engine::PointerData& d) override { Relay(d, DragPhase::Begin); }
    void OnDrag(engine::PointerData& d) override { Relay(d, DragPhase::Drag); }
    void OnEndDrag(engine::PointerData& d) override { Relay(d, DragPhase::End); }

  private:
    void Relay(engine::PointerData& d, DragPhase phase) {
        if (!disableHandler) onDrag.Invoke(d, phase);
    }
};

class DropHandler : public engine::Component {
  public:
    DropHandler() { pointerEvents = engine::kDrop; }
    bool disableHandler = false;
    engine::Signal<engine::PointerData&> onDrop;
    void OnDrop(engine::PointerData& d) override {
        if (!disableHandler) onDrop.Invoke(d);
    }
};

// Follows the pointer while dragged, drawn over its siblings; its fade group lets the pointer through
// meanwhile, so that what lies below can take the drop.
class Draggable : public engine::Component {
  public:
    Draggable() { pointerEvents = engine::kBeginDrag | engine::kDrag | engine::kEndDrag; }
    void OnBeginDrag(engine::PointerData&) override;
    void OnDrag(engine::PointerData& d) override;
    void OnEndDrag(engine::PointerData&) override;
};

// Pictures by index and by name (the last part of the picture's path).
class SpritesCollection : public engine::Component {
  public:
    std::vector<std::string> sprites;
    std::optional<std::string> GetSprite(int index) const;
    std::optional<std::string> GetSprite(const std::string& name) const;
};

// The folders of pictures named in the content database.
namespace SpritesCatalog::Folders {
inline constexpr const char* avatars = "avatars/";
inline constexpr const char* avatarsNew = "avatars/new/";
inline constexpr const char* covers = "covers/";
inline constexpr const char* gadgets = "gadgets/";
inline constexpr const char* smiles = "smiles/";
}  // namespace SpritesCatalog::Folders

// Shows prefix + a `Variables` value + postfix in its object's label, each time the object shows.
class SimpleTextFill : public engine::Component {
  public:
    enum class varType { Auto = 0, Number = 1, String = 2 };
    std::string VariablesKey, prefix, postfix;
    varType VariableType = varType::Auto;
    void forceUpdate();

  protected:
    void OnEnable() override { forceUpdate(); }
};

// Glides its object toward the non-zero targets each frame, critically damped.
class SimpleObjectMove : public engine::Component {
  public:
    int targetX = 0, targetY = 0;            // anchored position
    int targetLocalX = 0, targetLocalY = 0;  // local position
    float targetLocalScaleX = 0, targetLocalScaleY = 0;
    float smoothTime = 0.2f, smoothTimeScale = 0.2f;
    bool selfDestroyOnComplete = false;
    std::string selfDestroyType;
    bool selfDestroyFade = false;
    int needMove = 0, actionsCompleted = 0, actionsCompletedLast = 0;

    // One critically damped step toward a target (speed unlimited), as the movers use it.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

  protected:
    void Update() override;

  private:
    bool Complete(const std::string& type);
    engine::Vec2 anchoredVelocity_{0, 0}, localVelocity_{0, 0}, scaleVelocity_{0, 0};
};

// Turns clockwise, one turn every two seconds, while its object is active.
class Spinner : public engine::Component {
  protected:
    void Update() override;
};

// Turns slowly after a random delay; swings back at 90 degrees either side of where it started.
class GlareAnimator : public engine::Component {
  public:
    float startRotation = 0;
    int direction = 1;
    float startDelay = 0;

  protected:
    void Start() override;
    void Update() override;
};

// Raises touchEvent on a press, and when the held pointer enters: a finger drawn across options picks each.
class OptionTouch : public engine::Component {
  public:
    OptionTouch() { pointerEvents = engine::kPointerDown | engine::kPointerEnter; }
    engine::Signal<> touchEvent;
    int targetOption = 0;
    bool isPointerDown = false;
    void OnPointerDown(engine::PointerData&) override { touchEvent.Invoke(); }
    void OnPointerEnter(engine::PointerData&) override;
};

// Fits its object's picture to "GUI Layer", or to the scene's first canvas, when the scene starts.
class ImageScaler : public engine::Component {
  protected:
    void Start() override;
};

class Size2D : public engine::Component {
  public:
    float width = 0, height = 0;
    engine::RectLayout* rectTransform = nullptr;

  protected:
    void Awake() override { rectTransform = &Owner().layout; }
};

// A marker for dimming layers.
class Dimmer : public engine::Component {};

}  // namespace tarvik
