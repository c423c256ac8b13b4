#pragma once
// A vertical wheel of equal items (digits, say) under a mask: dragged, flicked or wheeled, it comes to rest
// with one item in the middle, and items fade toward the edges and beyond.

#include <string>

#include "engine/component.h"
#include "engine/geometry.h"
#include "engine/object.h"
#include "engine/signal.h"

namespace engine {

class SceneObject;

class PickerWheel : public Component {
  public:
    PickerWheel() { pointerEvents = kBeginDrag | kDrag | kEndDrag | kScroll; }

    float itemHeight = 60;
    // Past the last item comes the first again.
    bool wrap = false;
    // How long the wheel takes to settle on an item.
    float snapTime = 0.1f;
    // A flick carries the wheel on by its release speed times this many seconds.
    float flickSeconds = 0.2f;
    // The alpha of an item at the wheel's edge; beyond it items fade out within one item's height.
    float edgeAlpha = 0.3f;

    // The items are the children of "Content" (made when missing), in order.
    SceneObject& Content() const { return *content_; }
    // A new item at the end: as wide as the wheel, itemHeight high. The caller fills it.
    SceneObject& AddItem(std::string name);
    int Count() const;
    SceneObject* Item(int index) const;

    // The item nearest the middle now; -1 for an empty wheel.
    int Selected() const;
    SceneObject* SelectedItem() const { return Item(Selected()); }
    // Turns to an item, at once or gliding; raises nothing (onSelected is the player's choice).
    void SetSelected(int index, bool animate = false);
    // Where the wheel stands, in items (0: the first item in the middle).
    float Position() const { return offset_; }
    bool Settled() const { return !dragging_ && !gliding_; }
    // Raised when the wheel comes to rest on another item than before.
    Signal<int> onSelected;

    bool HitArea(Rect& local) const override;
    void OnBeginDrag(PointerData& data) override;
    void OnDrag(PointerData& data) override;
    void OnEndDrag(PointerData& data) override;
    void OnScroll(PointerData& data) override;

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    float PointerY(Vec2 world) const;
    float Limit(float offset) const;
    void GlideTo(float target);
    void Place();

    Ref<SceneObject> content_;
    float offset_ = 0, target_ = 0, speed_ = 0, velocity_ = 0, lastOffset_ = 0;
    float dragStartOffset_ = 0, dragStartY_ = 0;
    bool dragging_ = false, gliding_ = false;
    int reported_ = 0;
};

}  // namespace engine
