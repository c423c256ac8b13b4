#pragma once
// The animations every animated button shares, as clips of the engine's animator: "ButtonTap" dips the button
// and ends with the event "OnButtonAnimation", after which the button reacts; "BlinkOn" and "BlinkOff" start
// and stop a gentle endless pulse ("Blink") that asks for a tap. The button rests in "Idle".

#include "engine/ui/animator.h"

namespace engine {
class SceneObject;
}

namespace tarvik::ButtonAnimations {

inline constexpr const char* kIdle = "Idle";
inline constexpr const char* kTap = "ButtonTap";
inline constexpr const char* kBlink = "Blink";
inline constexpr const char* kBlinkOn = "BlinkOn";
inline constexpr const char* kBlinkOff = "BlinkOff";
// Raised at the end of "ButtonTap", with the clip's name.
inline constexpr const char* kTapEnded = "OnButtonAnimation";

inline constexpr float kTapSeconds = 0.12f;
inline constexpr float kBlinkSeconds = 0.9f;

// The object's animator with the button clips, added when it has none. The clips scale around the object's
// present scale, which is its resting scale. An animator that already has a "ButtonTap" clip is left as it
// is, so a template may bring its own; one that already has a resting state goes back to it after a tap.
engine::Animator& Add(engine::SceneObject& object);

// Switches the pulse on or off. A switch that comes during a tap waits for the tap to end; a switch that is
// taken back before then leaves nothing behind.
void SetBlinking(engine::Animator& animator, bool on);

}  // namespace tarvik::ButtonAnimations
