/*
 * Pointer events drive one pressed look that shrinks the owner and restores it, while a tap goes
 * through Press() either to `hold` or straight to onClick.
 */
#include "engine/ui/button.h"

#include "engine/input.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

void Button::SetPressedLook(bool on) {
    // Repeated calls must not read the scale again: a second press would save 0.94 as the rest
    // scale.
    if (on == pressed_) return;
    auto& o = Owner();
    if (on) {
        restScale_ = o.localScale.x;
        o.localScale = {restScale_ * pressedScale, restScale_ * pressedScale, 1};
    } else {
        o.localScale = {restScale_, restScale_, 1};
    }
    pressed_ = on;
}

void Button::OnPointerDown(PointerData&) {
    if (interactable) SetPressedLook(true);
}
void Button::OnPointerUp(PointerData&) {
    SetPressedLook(false);
}
void Button::OnPointerExit(PointerData&) {
    hovered_ = false;
    SetPressedLook(false);
}
// A press that became a drag (of a scroll view around the button) is no tap: stop showing it.
void Button::Update() {
    if (pressed_ && GetWorld().Input().Dragging()) SetPressedLook(false);
}

void Button::OnDisable() {
    SetPressedLook(false);
}

void Button::OnPointerClick(PointerData&) {
    Press();
}

void Button::Press() {
    if (!interactable || !ActiveAndEnabled()) return;
    if (hold) {
        // Set before the call, since hold() may call Release() at once, which clears it.
        holding_ = true;
        hold();
    } else
        onClick.Invoke();
}

}  // namespace engine
