/*
 * Runs named states and triggers as tween routines on the owner's scale. Play starts Press for
 * "ButtonTap" and raises stateEnded itself for other names, while SetTrigger keeps a single pulse
 * routine, guarded by blinking_.
 */
#include "core/base/animator_seam.h"

#include "core/tween/transition.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace tarvik {

void AnimatorSeam::Play(const std::string& state) {
    lastState = state;
    if (state == "ButtonTap") {
        StartRoutine(Press(this, state));
        return;
    }
    stateEnded.Invoke(state);
}

engine::Routine AnimatorSeam::Press(engine::Ref<AnimatorSeam> self, std::string state) {
    auto& o = self->Owner();
    engine::Vec3 rest = o.localScale;
    co_await Transition::Scale(o, rest.x * 0.92f, 0.06f);
    co_await Transition::Scale(o, rest.x, 0.06f);
    o.localScale = rest;
    if (self) self->stateEnded.Invoke(state);
}

void AnimatorSeam::SetTrigger(const std::string& trigger) {
    lastTrigger = trigger;
    // The flag lets a repeated "BlinkOn" pass without effect, so restScale_ is not overwritten
    // with a scale from mid-pulse.
    if (trigger == "BlinkOn" && !blinking_) {
        blinking_ = true;
        restScale_ = Owner().localScale;
        blink_ = StartRoutine(Transition::Pulse(Owner(), 0.45f, 0.08f, 0.08f));
    } else if (trigger == "BlinkOff" && blinking_) {
        blinking_ = false;
        StopRoutine(blink_);
        Owner().localScale = restScale_;
    }
}

}  // namespace tarvik
