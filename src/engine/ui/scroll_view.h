#pragma once
// A scrolling view: a masked viewport over a larger content object, moved by dragging (with inertia),
// by the mouse wheel or from code, within elastic or clamped bounds.

#include "engine/component.h"
#include "engine/geometry.h"
#include "engine/object.h"
#include "engine/signal.h"

namespace engine {

class SceneObject;

class ScrollView : public Component {
  public:
    enum class Bounds { Elastic, Clamped };

    ScrollView() { pointerEvents = kBeginDrag | kDrag | kEndDrag | kScroll; }

    bool horizontal = false;
    bool vertical = true;
    Bounds bounds = Bounds::Elastic;
    // Elastic: the time the content takes to spring back inside its bounds.
    float elasticity = 0.1f;
    bool inertia = true;
    // The fraction of the speed kept after one second of gliding.
    float decelerationRate = 0.135f;
    // Local units moved per wheel step.
    float wheelStep = 40;

    // The viewport (a child "Viewport" with a Mask, made when missing) and the content inside it (its child
    // "Content", made when missing: anchored at the viewport's top left, as large as the viewport). Made on
    // waking, or earlier by MakeParts, so that a list can be laid out and filled before the view wakes.
    void MakeParts();
    SceneObject& Viewport() const { return *viewport_; }
    SceneObject& Content() const { return *content_; }

    // 0 at the left or bottom, 1 at the right or top; a content no larger than the viewport reads 0 across
    // and 1 up (it rests at the top left).
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    void SetVerticalPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }
    void SetHorizontalPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().y}); }
    Vec2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {0, 0}; }
    // Raised with the normalized position whenever the content moves.
    Signal<Vec2> onScroll;

    bool HitArea(Rect& local) const override;
    void OnBeginDrag(PointerData& data) override;
    void OnDrag(PointerData& data) override;
    void OnEndDrag(PointerData& data) override;
    void OnScroll(PointerData& data) override;

  protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    // How far the content, moved by delta, would stand outside its bounds (what must be added to bring it
    // back), in viewport units.
    Vec2 Overshoot(Vec2 delta) const;
    Rect ContentRect() const;
    Vec2 PointerInViewport(Vec2 world) const;
    bool HeldInside() const;
    void MoveContent(Vec2 anchoredPosition);

    Ref<SceneObject> viewport_, content_;
    bool dragging_ = false;
    Vec2 pointerStart_{0, 0}, contentStart_{0, 0};
    Vec2 velocity_{0, 0};
    Vec2 lastPosition_{0, 0};
};

// Critically damped smoothing toward a target, as a spring that settles in about smoothTime seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

}  // namespace engine
