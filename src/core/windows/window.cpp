#include "core/windows/window.h"

#include "core/base/button_animations.h"
#include "core/base/ui_sound.h"
#include "core/tween/transition.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/world.h"

namespace tarvik {

using engine::Seconds;

template <class Self, class Base>
void BasicWindow<Self, Base>::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    // The window's own panel is its child of that name; a list or wheel inside the panel may name its
    // moving part the same, and the name map would hand that one out instead.
    if (auto* own = this->Owner().FindChild(Self::kContentName))
        content = &own->template GetOrAdd<VexaObject>();
    else
        content = &this->children().at(Self::kContentName);
    content->layoutRect().anchoredPosition = {0, Self::kParkedY};
    content->Owner().template GetOrAdd<engine::FadeGroup>().alpha = 0;
}

template <class Self, class Base>
void BasicWindow<Self, Base>::Open() {
    auto& world = this->GetWorld();
    // A drag cut short by a window still gets its end.
    world.Input().CancelDrag();
    this->Owner().template GetOrAdd<engine::FadeGroup>().alpha = 1;
    auto& background = this->children().at("Background");
    background.Owner().SetActive(true);
    background.Owner().template GetOrAdd<engine::FadeGroup>().alpha = 0;
    if (buttonClose) buttonClose->SetActive(false);
    this->StopRoutine(opening_);
    opening_ = this->StartRoutine(OpeningChain(this));
}

template <class Self, class Base>
engine::Routine BasicWindow<Self, Base>::OpeningChain(engine::Ref<BasicWindow> self) {
    co_await Seconds{0.1f};
    auto& background = self->children().at("Background");
    self->StartRoutine(Transition::FadeIn(background.fadeGroup(), 0.2f));
    co_await Seconds{0.1f};
    // Initialize has run by now: a window opened as it is created starts before this step.
    self->Initialize();
    if constexpr (Self::kOpeningSound) PlayUiSound("round");
    self->StartRoutine(Transition::FadeIn(self->content->fadeGroup(), 0.15f));
    self->StartRoutine(Transition::MoveLocal(&self->content->Owner(), {0, -30}, 0.2f));
    co_await Seconds{0.1f};
    if (self->buttonClose) self->buttonClose->SetActive(true);
    engine::Debug("window open: {}", self->Owner().Name());
    auto& me = static_cast<Self&>(*self.Get());
    self->eventOpen.Invoke(me);
    if (self) self->EventOpen.Invoke();
}

template <class Self, class Base>
void BasicWindow<Self, Base>::Close(bool keep) {
    doNotDestroy = keep;
    auto& world = this->GetWorld();
    if (closeToken_ == 0) {
        engine::Ref<BasicWindow> self(this);
        closeToken_ = world.tweenCompleted.Add([self](const std::string& name, engine::SceneObject* obj) {
            if (self) self.Get()->OnClose(name, obj);
        });
    }
    this->StartRoutine(Transition::FadeOut(&this->Owner().template GetOrAdd<engine::FadeGroup>(), 0.25f));
}

template <class Self, class Base>
void BasicWindow<Self, Base>::OnClose(const std::string& transitionName, engine::SceneObject* obj) {
    if (transitionName != "FadeOut" || obj != &this->Owner()) return;
    this->children().at("Background").Owner().SetActive(false);
    Unsubscribe();
    EventClose.Invoke();
    eventClose.Invoke(static_cast<Self&>(*this));
    if (!doNotDestroy) this->Owner().Destroy();
}

template <class Self, class Base>
void BasicWindow<Self, Base>::Unsubscribe() {
    if (closeToken_ == 0) return;
    this->GetWorld().tweenCompleted.Remove(closeToken_);
    closeToken_ = 0;
}

template class BasicWindow<Window, VexaObject>;
template class BasicWindow<WindowUIE, UIElement>;

void WindowUIE::Clean() {
    StopAllRoutines();
    Unsubscribe();
}

template <class Base>
void AnimatedButton<Base>::Awake() {
    Base::Awake();
    // The press waits for the tap animation before its listeners hear it. The last animated button put on an
    // object takes its press (the rate dialog's own over the kit's generic one); the other stays silent.
    if (auto* press = this->Owner().template Get<engine::Button>()) {
        press->hold = [this] { Tap(); };
        press->holder = this;
    }
}

template <class Base>
void AnimatedButton<Base>::Start() {
    auto& anim = ButtonAnimations::Add(this->Owner());
    animationToken_ = anim.onEvent.Add([this](const std::string& event, const std::string& clip) {
        if (event == ButtonAnimations::kTapEnded) OnButtonAnimation(clip);
    });
}

template <class Base>
void AnimatedButton<Base>::OnDestroy() {
    if (auto* press = this->Owner().template Get<engine::Button>(); press && press->holder == this) {
        press->hold = nullptr;
        press->holder = nullptr;
    }
    if (auto* anim = this->animator(); anim && animationToken_) anim->onEvent.Remove(animationToken_);
}

template <class Base>
void AnimatedButton<Base>::Tap() {
    if (!isReusable && used) return;
    used = true;
    auto* anim = this->animator();
    if (anim && anim->FindClip(ButtonAnimations::kTap)) {
        anim->Play(ButtonAnimations::kTap);
    } else {
        // Not started yet, so no animation to wait for: its end comes at once.
        OnButtonAnimation(ButtonAnimations::kTap);
    }
}

template <class Base>
void AnimatedButton<Base>::OnButtonAnimation(const std::string& animName) {
    auto* press = this->Owner().template Get<engine::Button>();
    if (animName != ButtonAnimations::kTap || (press && press->holder != this)) return;
    // The tap cut a pulse short; it comes back once the tap is over.
    if (blinkingEnabled)
        if (auto* anim = this->animator()) ButtonAnimations::SetBlinking(*anim, true);
    if (!press || press->tapSound) PlayUiSound("button-press");
    RaiseTap();
    if (press) press->Release();
}

template <class Base>
void AnimatedButton<Base>::Update() {
    auto* anim = this->animator();
    if (enableBlinking && !blinkingEnabled) {
        blinkingEnabled = true;
        if (anim) ButtonAnimations::SetBlinking(*anim, true);
    } else if (!enableBlinking && blinkingEnabled) {
        blinkingEnabled = false;
        if (anim) ButtonAnimations::SetBlinking(*anim, false);
    }
}

template class AnimatedButton<UIElement>;
template class AnimatedButton<VexaObject>;

}  // namespace tarvik
