#pragma once
// A tappable control: shows that it is pressed, and calls its listeners on a tap.

#include <functional>

#include "engine/component.h"
#include "engine/signal.h"

namespace engine {

class Button : public Component {
  public:
    Button() { pointerEvents = kPointerDown | kPointerUp | kPointerClick | kPointerEnter | kPointerExit; }

    bool interactable = true;
    // How much a pressed button shrinks.
    float pressedScale = 0.94f;
    Signal<> onClick;
    // A component of the object that shows the tap before the listeners hear it (the application's animated
    // button) takes the tap here and calls Release() once they may; without one they hear it at once.
    std::function<void()> hold;
    const Component* holder = nullptr;  // the component that set `hold`
    // Whether that component sounds the tap: off where the action that the tap starts sounds itself, so that
    // one tap sounds once.
    bool tapSound = true;
    void Release() {
        holding_ = false;
        onClick.Invoke();
    }
    // A tap was taken by `hold` and not yet released.
    bool Holding() const { return holding_; }
    Button& OnTap(std::function<void()> handler) {
        onClick.Add(std::move(handler));
        return *this;
    }
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(PointerData&) override;
    void OnPointerUp(PointerData&) override;
    void OnPointerClick(PointerData&) override;
    void OnPointerEnter(PointerData&) override { hovered_ = true; }
    void OnPointerExit(PointerData&) override;
    // The button's own press (as a tap at its place would do), for keyboard and tests: held, or heard now.
    void Press();

  protected:
    void Update() override;
    void OnDisable() override;

  private:
    void SetPressedLook(bool on);
    bool pressed_ = false;
    bool hovered_ = false;
    bool holding_ = false;
    float restScale_ = 1;
};

}  // namespace engine
