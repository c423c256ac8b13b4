/*
 * Builds short animation clips as plain values and attaches them to scene objects. Each clip
 * function places its keys at fractions of the given duration, so a longer time stretches the
 * movement without changing its shape. With gives a clip to the object's animator, and the caller
 * then starts it by name or makes it the default state.
 */
#include "screens/menu/anims.h"

#include "engine/scene_object.h"

namespace tarvik::menus::anims {

namespace {
engine::AnimationTrack Track(engine::AnimatedProperty property, std::vector<engine::Keyframe> keys) {
    return engine::AnimationTrack{.path = "", .property = property, .keys = std::move(keys)};
}
// One-number properties use x alone, so V(-a) is a purely sideways offset. Scale needs both
// numbers, because y falls back to 0.
glm::vec4 V(float x, float y = 0) {
    return {x, y, 0, 0};
}
}  // namespace

// The swings shrink and end at 0, so the object returns to its place. With a = 18 and s = 0.45 the
// offsets are -18, 18, -10.8, 7.2 and 0.
engine::AnimationClip Shake(const std::string& name, float a, float s) {
    engine::AnimationClip clip{.name = name};
    clip.tracks.push_back(Track(engine::AnimatedProperty::Offset, {{0, V(0)},
                                                                   {s * 0.15f, V(-a)},
                                                                   {s * 0.35f, V(a)},
                                                                   {s * 0.55f, V(-a * 0.6f)},
                                                                   {s * 0.75f, V(a * 0.4f)},
                                                                   {s, V(0)}}));
    return clip;
}

// With amount 0.12 the scale goes 1, 1.12, 0.952, 1. The last two keys are equal, which leaves a
// rest before a looping bounce starts again.
engine::AnimationClip Bounce(const std::string& name, float amount, float s, bool loop) {
    engine::AnimationClip clip{.name = name, .loop = loop};
    float up = 1 + amount;
    clip.tracks.push_back(
        Track(engine::AnimatedProperty::Scale, {{0, V(1, 1)},
                                                {s * 0.3f, V(up, up)},
                                                {s * 0.55f, V(1 - amount * 0.4f, 1 - amount * 0.4f)},
                                                {s * 0.8f, V(1, 1)},
                                                {s, V(1, 1)}}));
    return clip;
}

// First and last keys match, so the loop has no visible jump.
engine::AnimationClip Pulse(const std::string& name, float amount, float s) {
    engine::AnimationClip clip{.name = name, .loop = true};
    float up = 1 + amount;
    clip.tracks.push_back(
        Track(engine::AnimatedProperty::Scale, {{0, V(1, 1)}, {s * 0.5f, V(up, up)}, {s, V(1, 1)}}));
    return clip;
}

// Alpha is full at half time, before the scale peaks at 70%, so the overshoot is seen fully
// opaque.
engine::AnimationClip Appear(const std::string& name, float s) {
    engine::AnimationClip clip{.name = name};
    clip.tracks.push_back(Track(engine::AnimatedProperty::Scale,
                                {{0, V(0.2f, 0.2f)}, {s * 0.7f, V(1.12f, 1.12f)}, {s, V(1, 1)}}));
    clip.tracks.push_back(Track(engine::AnimatedProperty::Alpha, {{0, V(0)}, {s * 0.5f, V(1)}}));
    return clip;
}

engine::AnimationClip Fade(const std::string& name, float from, float to, float s) {
    engine::AnimationClip clip{.name = name};
    clip.tracks.push_back(Track(engine::AnimatedProperty::Alpha, {{0, V(from)}, {s, V(to)}}));
    return clip;
}

// Each loop restarts at 0, so the seam is invisible for any picture only when degrees is a
// multiple of 360.
engine::AnimationClip Spin(const std::string& name, float degrees, float s) {
    engine::AnimationClip clip{.name = name, .loop = true};
    clip.tracks.push_back(Track(engine::AnimatedProperty::Rotation, {{0, V(0)}, {s, V(degrees)}}));
    return clip;
}

engine::AnimationClip Rise(const std::string& name, float dy, float s) {
    engine::AnimationClip clip{.name = name};
    clip.tracks.push_back(Track(engine::AnimatedProperty::Offset, {{0, V(0, -dy)}, {s, V(0, 0)}}));
    clip.tracks.push_back(Track(engine::AnimatedProperty::Alpha, {{0, V(0)}, {s, V(1)}}));
    return clip;
}

// Repeated calls collect clips in one animator, and the returned reference lets the caller set its
// default state.
engine::Animator& With(engine::SceneObject& object, engine::AnimationClip clip) {
    auto* animator = object.Get<engine::Animator>();
    if (!animator) {
        // A still first state, so that nothing plays before it is asked for.
        animator = &object.Add<engine::Animator>();
        animator->AddClip(engine::AnimationClip{.name = "Idle", .length = 0.01f});
    }
    animator->AddClip(std::move(clip));
    return *animator;
}

}  // namespace tarvik::menus::anims
