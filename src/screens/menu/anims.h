#pragma once
// Small keyframed clips the menus play through engine::Animator: a shake that refuses, a bounce that calls,
// a pulse that breathes, appearances and slow turns.

#include <string>

#include "engine/ui/animator.h"

namespace tarvik::menus::anims {

// A side-to-side shake of `amplitude` units over `seconds`.
engine::AnimationClip Shake(const std::string& name, float amplitude = 18, float seconds = 0.45f);
// A scale bounce from 1 up by `amount` and back; loops when asked.
engine::AnimationClip Bounce(const std::string& name, float amount = 0.12f, float seconds = 0.6f,
                             bool loop = false);
// A breathing scale around 1 that loops.
engine::AnimationClip Pulse(const std::string& name, float amount = 0.06f, float seconds = 1.0f);
// Grows from nothing, overshoots and settles.
engine::AnimationClip Appear(const std::string& name, float seconds = 0.35f);
// A fade of the object from `from` to `to`.
engine::AnimationClip Fade(const std::string& name, float from, float to, float seconds);
// A whole turn that loops (rays, sparks); negative degrees turn clockwise.
engine::AnimationClip Spin(const std::string& name, float degrees, float seconds);
// A rise by `dy` units with a fade in.
engine::AnimationClip Rise(const std::string& name, float dy, float seconds);

// Adds the clip to the object's animator (made when missing), without playing it.
engine::Animator& With(engine::SceneObject& object, engine::AnimationClip clip);

}  // namespace tarvik::menus::anims
