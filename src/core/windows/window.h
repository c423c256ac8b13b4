#pragma once
// Pop-up windows. A window template has a fade group on its own object, a dimming "Background" with a fade
// group and a "Content" panel with a fade group. Open plays one fixed chain: the background fades in, the
// content rises into place while it fades in, then the close button and the open events appear (0.3 s).
// Close fades the whole window out and destroys it, unless asked to keep it. There is no window stack:
// windows are independent objects and each covers what lies behind it with its own background.
//
// WindowUIE is the same with three differences: its content is "WindowFrame", parked above instead of below,
// it plays no sound, and a destroyed dialog never finishes its opening chain.

#include <string>

#include "core/base/vexa_behavior.h"
#include "engine/signal.h"

namespace tarvik {

// Shows or hides its own object.
class UIElement : public VexaObject {
  public:
    void SetActive(bool active) { Owner().SetActive(active); }
};

// The opening and closing of both window families; Self is the window class its events carry.
template <class Self, class Base>
class BasicWindow : public Base {
  public:
    // The window's close button, hidden while the window opens.
    engine::Ref<engine::SceneObject> buttonClose;
    // Listener lists bound by the template, and code events that carry the window.
    engine::Signal<> EventOpen, EventClose;
    engine::Signal<Self&> eventOpen, eventClose;
    engine::Ref<VexaObject> content;
    // Closing keeps the window's object instead of destroying it.
    bool doNotDestroy = false;

    // Finds the content and parks it, invisible, off its place. Runs once, when the window starts.
    void Initialize();
    void Open();
    void Close() { Close(false); }
    void Close(bool keep);
    // The close handling: acts only on the completed fade-out of this window's own object.
    void OnClose(const std::string& transitionName, engine::SceneObject* obj);

    bool IsClosing() const { return closeToken_ != 0; }

  protected:
    void Start() override { Initialize(); }
    void OnDestroy() override { Unsubscribe(); }
    void Unsubscribe();

  private:
    static engine::Routine OpeningChain(engine::Ref<BasicWindow> self);
    engine::Component::RoutineHandle opening_;
    std::uint64_t closeToken_ = 0;
    bool initialized_ = false;
};

class Window : public BasicWindow<Window, VexaObject> {
  public:
    static constexpr const char* kContentName = "Content";
    static constexpr float kParkedY = -1500;
    static constexpr bool kOpeningSound = true;
};

class WindowUIE : public BasicWindow<WindowUIE, UIElement> {
  public:
    static constexpr const char* kContentName = "WindowFrame";
    static constexpr float kParkedY = 1500;
    static constexpr bool kOpeningSound = false;
    // Stops every routine, then lets go of the completed event.
    void Clean();

  protected:
    void OnDestroy() override { Clean(); }
};

// The animated button: a tap plays "ButtonTap" and, when that animation ends, the sound "button-press" and
// OnTap, and the object's press listeners hear the tap then. A button that is not reusable reacts to its
// first tap only. It gives its object the button animations (button_animations.h) when it starts, unless
// the object's animator brings its own.
template <class Base>
class AnimatedButton : public Base {
  public:
    bool isReusable = false;
    // May change at any time: the button blinks while it is set.
    bool enableBlinking = false;
    bool used = false;
    bool blinkingEnabled = false;

    void Tap();
    void OnButtonAnimation(const std::string& animName);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    virtual void RaiseTap() = 0;

  private:
    std::uint64_t animationToken_ = 0;
};

class ButtonUIE : public AnimatedButton<UIElement> {
  public:
    engine::Signal<ButtonUIE&> OnTap;

  protected:
    void RaiseTap() override { OnTap.Invoke(*this); }
};

// A marker for the objects that hold a dialog's controller.
class UIController : public VexaObject {};

}  // namespace tarvik
