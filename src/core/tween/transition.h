#pragma once
// Linear tweens of fade, move, scale, rotation, blink, shake, pulse and bounce. Each operation returns a
// routine, not yet started; the caller starts it on one of its own components, so it lives as long as that
// component. Steps come at most every timeStep of game time and interpolate by the time actually elapsed.
// A finite tween announces its end on the world's tweenCompleted signal with its name and target; only the
// local move also raises tweenStarted. A duration of 0 or less ends at once, in the first step, with the end
// value and the event.

#include <functional>
#include <string>

#include "engine/geometry.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class SceneObject;
class FadeGroup;
class Image;
}  // namespace engine

namespace tarvik::Transition {

using engine::Ref;
using engine::Routine;
using engine::SceneObject;
using engine::Vec2;

inline constexpr float timeStep = 0.01f;

using TransitionEvent = std::function<void(const std::string& transitionName, SceneObject* obj)>;

// Finite tweens.
Routine FadeIn(Ref<engine::FadeGroup> group, float time);
Routine FadeIn(Ref<engine::Image> image, float time);
Routine FadeOut(Ref<engine::FadeGroup> group, float time);
// All three axes of the local scale, from the initial x scale to scaleFactor.
Routine Scale(Ref<SceneObject> target, float scaleFactor, float time);
// World position.
Routine Move(Ref<SceneObject> target, Vec2 newPos, float time);
// Local position (the pivot in the parent's space); raises tweenStarted("MoveLocal") at its first step.
Routine MoveLocal(Ref<SceneObject> target, Vec2 newPos, float time);
Routine MoveLocal(Ref<SceneObject> target, Vec2 newPos, float time, float delay);
// The anchored position of the object's rectangle.
Routine MoveRect(Ref<SceneObject> target, Vec2 newPos, float time);
// Rotation about z in degrees, world or local; both ends are taken as the engine keeps angles, in [0, 360).
Routine Rotate(Ref<SceneObject> target, float newRotation, float time);
Routine RotateLocal(Ref<SceneObject> target, float newRotation, float time);
// No target: listener(value, elapsed) each step, and a last time on reaching finishValue. No event.
Routine Any(float startValue, float finishValue, float time, std::function<void(float, float)> listener);

// Endless tweens: no event; they run until stopped, their component goes or the target goes.
Routine Blink(Ref<engine::Image> image, float time);
Routine Shake(Ref<SceneObject> target, float time, float xRange, float yRange);
Routine Pulse(Ref<SceneObject> target, float time, float xRange, float yRange);
// Up by deltaScale and back, the swing shrinking by (1 - damping) after each return; ends (without an event)
// at the first step where the swing is 0.005 or less, with the scale at its start value.
Routine Bounce(Ref<SceneObject> target, float deltaScale, float time, float damping);

// The property-based forms, with listeners filtered to this tween's name and target.
struct Properties {
    Ref<SceneObject> transform;
    float time = 0;
    float delay = 0;
    float scaleFactor = 1;
    Vec2 newPosition{0, 0};
    TransitionEvent startListener;
    TransitionEvent completeListener;
};
Routine Scale(const Properties& properties);
Routine Move(const Properties& properties);
Routine MoveLocal(const Properties& properties);

}  // namespace tarvik::Transition
