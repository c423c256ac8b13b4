#pragma once
// The named animation states and triggers of an interface object (a button's "ButtonTap", "BlinkOn",
// "BlinkOff"), played with tweens. It stands where the engine's animator will stand: callers only Play,
// SetTrigger and listen to stateEnded, so swapping the implementation changes no caller.

#include <string>

#include "engine/component.h"
#include "engine/geometry.h"
#include "engine/signal.h"

namespace tarvik {

class AnimatorSeam : public engine::Component {
  public:
    // Plays a state; stateEnded follows when its animation is over (at once for a state it has no motion
    // for).
    virtual void Play(const std::string& state);
    // "BlinkOn" starts a gentle endless pulse, "BlinkOff" stops it and puts the scale back.
    virtual void SetTrigger(const std::string& trigger);
    engine::Signal<const std::string&> stateEnded;
    // The last state played and trigger set, for whoever needs to know what shows.
    std::string lastState, lastTrigger;

  private:
    static engine::Routine Press(engine::Ref<AnimatorSeam> self, std::string state);
    RoutineHandle blink_;
    engine::Vec3 restScale_{1, 1, 1};
    bool blinking_ = false;
};

}  // namespace tarvik
