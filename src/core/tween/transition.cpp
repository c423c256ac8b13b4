/*
 * Changes values over game time in coroutines that set a value, add the time since the last step
 * and wait timeStep. One-way moves, scales and rotations share Finite, fades share Fade, and shake
 * and pulse share Swing; their public functions mainly supply the callables that read and write
 * the target. A target can go during a wait, so the loops test its Ref again before they touch it.
 * Finite and Fade report their end through tweenCompleted, which the completion listeners of the
 * property-based forms wait for.
 */
#include "core/tween/transition.h"

#include <cmath>
#include <memory>

#include "engine/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/world.h"

namespace tarvik::Transition {

namespace {

using engine::Seconds;
using engine::World;

// The share of the duration gone by, held to 0..1: 0.05 s of 0.2 s gives 0.25, and 0.3 s gives 1.
// A duration of 0 or less counts as finished, which also avoids dividing by zero.
float Progress(double elapsed, float time) {
    return time > 0 ? engine::Clamp01(static_cast<float>(elapsed / time)) : 1.f;
}

Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}

void Completed(World& world, const char* name, SceneObject* object) {
    world.tweenCompleted.Invoke(name, object);
}

// How the engine keeps an angle: degrees in [0, 360).
float Normalised(float degrees) {
    float r = std::fmod(degrees, 360.f);
    return r < 0 ? r + 360.f : r;
}

// Adds the local angles up to the root without wrapping: 300 under a parent at 100 gives 400,
// which Rotate wraps to 40 when it reads its start.
float WorldRotation(const SceneObject& o) {
    float sum = 0;
    for (const SceneObject* p = &o; p; p = p->Parent()) sum += p->localRotation;
    return sum;
}

// One finite tween of a value read and written through two callables.
template <class V, class Get, class Set>
Routine Finite(Ref<SceneObject> target, V end, float time, const char* name, Get get, Set set) {
    if (!target) co_return;
    World& world = target->GetWorld();
    // Read when the routine first runs, not when it is made, so the tween starts from wherever the
    // target is by then.
    const V initial = get();
    double elapsed = 0, last = world.Time();
    if (time > 0) {
        while (target && elapsed <= time) {
            set(initial + (end - initial) * Progress(elapsed, time));
            // Time is added after the value is set, so each step shows the progress up to the step
            // before. The loop ends once elapsed passes time, and the exact end value is set below
            // it.
            elapsed += world.Time() - last;
            last = world.Time();
            co_await Seconds{timeStep};
        }
    }
    if (!target) co_return;
    set(end);
    Completed(world, name, target.Get());
}

// The end picks the direction: above 0.5 the alpha rises until it is no longer below the end,
// otherwise it falls. A target already at its end skips the loop and still raises the event.
template <class Group>
Routine Fade(Ref<Group> group, float end, float time, const char* name) {
    if (!group) co_return;
    World& world = group->GetWorld();
    auto alpha = [&group]() -> float& {
        if constexpr (std::is_same_v<Group, engine::FadeGroup>)
            return group->alpha;
        else
            return group->color.a;
    };
    const float initial = alpha();
    double elapsed = 0, last = world.Time();
    auto shortOfEnd = [&] { return end > 0.5f ? alpha() < end : alpha() > end; };
    while (group && shortOfEnd()) {
        if (time <= 0) {
            alpha() = end;
            break;
        }
        alpha() = engine::Lerp(initial, end, Progress(elapsed, time));
        elapsed += world.Time() - last;
        last = world.Time();
        co_await Seconds{timeStep};
    }
    if (!group) co_return;
    Completed(world, name, &group->Owner());
}

bool Reached(Vec2 a, Vec2 b) {
    Vec2 d = a - b;
    return d.x * d.x + d.y * d.y < 1e-10f;
}

// Legs from start ± range / 2, alternating, on a 2-vector read and written through two callables.
template <class Get, class Set>
Routine Swing(Ref<SceneObject> target, float time, Vec2 range, Get get, Set set) {
    if (!target) co_return;
    World& world = target->GetWorld();
    // With a start x of 100 and a range of 20, the legs run 100 to 110, 110 to 90, 90 to 110 and
    // so on. The first covers half the distance in the same time.
    Vec2 from = get();
    Vec2 to = from + range * 0.5f;
    bool back = true;
    double elapsed = 0, last = world.Time();
    while (target) {
        set(Lerp(from, to, Progress(elapsed, time)));
        elapsed += world.Time() - last;
        last = world.Time();
        if (Reached(get(), to)) {
            from = get();
            to = from + (back ? -range : range);
            back = !back;
            elapsed = 0;
        }
        co_await Seconds{timeStep};
    }
}

}  // namespace

Routine FadeIn(Ref<engine::FadeGroup> group, float time) {
    return Fade(group, 1.f, time, "FadeIn");
}
Routine FadeIn(Ref<engine::Image> image, float time) {
    return Fade(image, 1.f, time, "FadeIn");
}
Routine FadeOut(Ref<engine::FadeGroup> group, float time) {
    return Fade(group, 0.f, time, "FadeOut");
}

// Reads only x and writes all three axes, so an uneven scale becomes uniform at the first step.
Routine Scale(Ref<SceneObject> target, float scaleFactor, float time) {
    return Finite(
        target, scaleFactor, time, "Scale", [target] { return target.Get()->localScale.x; },
        [target](float s) {
            target.Get()->localScale = {s, s, s};
        });
}

Routine Move(Ref<SceneObject> target, Vec2 newPos, float time) {
    return Finite(
        target, newPos, time, "Move", [target] { return target.Get()->Position(); },
        [target](Vec2 p) { target.Get()->SetPosition(p); });
}

Routine MoveLocal(Ref<SceneObject> target, Vec2 newPos, float time) {
    if (target) target->GetWorld().tweenStarted.Invoke("MoveLocal", target.Get());
    co_await Finite(
        target, newPos, time, "MoveLocal", [target] { return target.Get()->LocalPosition(); },
        [target](Vec2 p) { target.Get()->SetLocalPosition(p); });
}

Routine MoveLocal(Ref<SceneObject> target, Vec2 newPos, float time, float delay) {
    co_await Seconds{delay};
    co_await MoveLocal(target, newPos, time);
}

Routine MoveRect(Ref<SceneObject> target, Vec2 newPos, float time) {
    return Finite(
        target, newPos, time, "MoveRect", [target] { return target.Get()->layout.anchoredPosition; },
        [target](Vec2 p) { target.Get()->layout.anchoredPosition = p; });
}

Routine Rotate(Ref<SceneObject> target, float newRotation, float time) {
    auto parentRotation = [target] {
        auto* parent = target.Get()->Parent();
        return parent ? WorldRotation(*parent) : 0.f;
    };
    // Finite works in world degrees and the setter takes off the parents' sum at each step: with
    // parents at 30, a world angle of 90 is stored as 60. The way between the ends is linear, so
    // 350 to 10 turns back through 180.
    return Finite(
        target, target ? Normalised(newRotation) : 0.f, time, "Rotate",
        [target] { return Normalised(WorldRotation(*target.Get())); },
        [target, parentRotation](float r) { target.Get()->localRotation = r - parentRotation(); });
}

Routine RotateLocal(Ref<SceneObject> target, float newRotation, float time) {
    return Finite(
        target, Normalised(newRotation), time, "RotateLocal",
        [target] { return Normalised(target.Get()->localRotation); },
        [target](float r) { target.Get()->localRotation = r; });
}

// Ends by value, not by time. With a duration of 0, a run from 0 to 100 calls listener with 0 and
// then with 100 in its first step. The listener must not be empty.
Routine Any(float startValue, float finishValue, float time, std::function<void(float, float)> listener) {
    World& world = World::Current();
    float current = startValue;
    double elapsed = 0, last = world.Time();
    while (true) {
        listener(current, static_cast<float>(elapsed));
        current = engine::Lerp(startValue, finishValue, Progress(elapsed, time));
        elapsed += world.Time() - last;
        last = world.Time();
        if (engine::Approximately(current, finishValue)) {
            listener(current, static_cast<float>(elapsed));
            co_return;
        }
        co_await Seconds{timeStep};
    }
}

Routine Blink(Ref<engine::Image> image, float time) {
    if (!image) co_return;
    World& world = image->GetWorld();
    float from = image->color.a;
    // An image at alpha 0.4 first goes to 1, then to 0 and back; only one at exactly 1 starts by
    // fading out.
    float to = from == 1.f ? 0.f : 1.f;
    double elapsed = 0, last = world.Time();
    while (image) {
        image->color.a = engine::Lerp(from, to, Progress(elapsed, time));
        elapsed += world.Time() - last;
        last = world.Time();
        if (std::abs(image->color.a - to) * std::abs(image->color.a - to) < 1e-10f) {
            from = image->color.a;
            to = engine::Approximately(from, 1.f) ? 0.f : 1.f;
            elapsed = 0;
        }
        co_await Seconds{timeStep};
    }
}

Routine Shake(Ref<SceneObject> target, float time, float xRange, float yRange) {
    return Swing(
        target, time, {xRange, yRange}, [target] { return target.Get()->Position(); },
        [target](Vec2 p) { target.Get()->SetPosition(p); });
}

Routine Pulse(Ref<SceneObject> target, float time, float xRange, float yRange) {
    return Swing(
        target, time, {xRange, yRange},
        [target] {
            return Vec2{target.Get()->localScale.x, target.Get()->localScale.y};
        },
        [target](Vec2 s) {
            target.Get()->localScale.x = s.x;
            target.Get()->localScale.y = s.y;
        });
}

Routine Bounce(Ref<SceneObject> target, float deltaScale, float time, float damping) {
    if (!target) co_return;
    World& world = target->GetWorld();
    const engine::Vec3 s0 = target->localScale;
    float d = deltaScale;
    engine::Vec3 from = s0, to{s0.x + d, s0.y + d, s0.z};
    bool up = true;
    double elapsed = 0, last = world.Time();
    while (true) {
        if (d <= 0.005f || !target) {
            if (target) target->localScale = s0;
            co_return;
        }
        float t = Progress(elapsed, time);
        engine::Vec3 value = from + (to - from) * t;
        target->localScale = value;
        elapsed += world.Time() - last;
        last = world.Time();
        if (Reached({value.x, value.y}, {to.x, to.y})) {
            from = value;
            if (up) {
                to = s0;
            } else {
                d *= 1 - damping;
                to = {s0.x + d, s0.y + d, s0.z};
            }
            up = !up;
            elapsed = 0;
        }
        co_await Seconds{timeStep};
    }
}

namespace {

// Subscribes the caller's listeners; the completion filter acts only on this tween's name and target.
void PrepareListeners(const Properties& p, const char* name) {
    if (!p.transform) return;
    World& world = p.transform->GetWorld();
    auto startToken = std::make_shared<engine::Signal<const std::string&, SceneObject*>::Token>(0);
    if (p.startListener) *startToken = world.tweenStarted.Add(p.startListener);
    if (!p.completeListener) return;
    // Shared, because the closure below needs its own token, which exists only once Add has
    // returned.
    auto finalToken = std::make_shared<engine::Signal<const std::string&, SceneObject*>::Token>(0);
    SceneObject* object = p.transform.Get();
    std::string wanted = name;
    World* w = &world;
    *finalToken = world.tweenCompleted.Add([w, wanted, object, listener = p.completeListener, startToken,
                                            finalToken](const std::string& n, SceneObject* o) {
        // Acts once: at the first matching end it calls the listener and then drops both
        // subscriptions, its own last.
        if (n != wanted || o != object) return;
        listener(n, o);
        if (*startToken) w->tweenStarted.Remove(*startToken);
        w->tweenCompleted.Remove(*finalToken);
    });
}

}  // namespace

// Subscribes at the call, before the routine is started. Being a plain function, not a coroutine,
// it hands the tween its own copies of the values, so p may be a temporary.
Routine Scale(const Properties& p) {
    PrepareListeners(p, "Scale");
    return Scale(p.transform, p.scaleFactor, p.time);
}
Routine Move(const Properties& p) {
    PrepareListeners(p, "Move");
    return Move(p.transform, p.newPosition, p.time);
}
Routine MoveLocal(const Properties& p) {
    PrepareListeners(p, "MoveLocal");
    return MoveLocal(p.transform, p.newPosition, p.time, p.delay);
}

}  // namespace tarvik::Transition
