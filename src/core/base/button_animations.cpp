#include "core/base/button_animations.h"

#include "engine/scene_object.h"

namespace tarvik::ButtonAnimations {

namespace {

engine::AnimationTrack ScaleTrack(engine::Vec3 rest, std::initializer_list<std::pair<float, float>> keys) {
    engine::AnimationTrack track{.path = "", .property = engine::AnimatedProperty::Scale, .keys = {}};
    for (auto [time, factor] : keys) track.keys.push_back({time, {rest.x * factor, rest.y * factor, 0, 0}});
    return track;
}

}  // namespace

engine::Animator& Add(engine::SceneObject& object) {
    auto& animator = object.GetOrAdd<engine::Animator>();
    if (animator.FindClip(kTap)) return animator;
    const engine::Vec3 rest = object.localScale;
    // A button that already moves at rest (a breathing chest) goes back to that after a tap.
    if (animator.defaultState.empty()) animator.defaultState = kIdle;
    const std::string after = animator.defaultState;
    // Entering rest puts the resting scale back, wherever a pulse left it.
    animator.AddClip({.name = kIdle, .tracks = {ScaleTrack(rest, {{0, 1}})}})
        .AddClip({.name = kTap,
                  .tracks = {ScaleTrack(rest, {{0, 1}, {kTapSeconds / 2, 0.92f}, {kTapSeconds, 1}})},
                  .events = {{kTapSeconds, kTapEnded}}})
        .AddClip({.name = kBlink,
                  .loop = true,
                  .tracks = {ScaleTrack(rest, {{0, 1}, {kBlinkSeconds / 2, 1.08f}, {kBlinkSeconds, 1}})}})
        // A tap ends at rest; a pulse that was on comes back through its trigger.
        .AddTransition(kTap, "", after)
        .AddTransition(kIdle, kBlinkOn, kBlink)
        .AddTransition(kBlink, kBlinkOff, kIdle);
    return animator;
}

void SetBlinking(engine::Animator& animator, bool on) {
    animator.ResetTrigger(on ? kBlinkOff : kBlinkOn);
    animator.SetTrigger(on ? kBlinkOn : kBlinkOff);
}

}  // namespace tarvik::ButtonAnimations
