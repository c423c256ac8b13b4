/*
 * Checks the Transition tweens, which run as routines on a component and change an object's
 * position, rotation, scale or alpha frame by frame. The Tweens fixture supplies a target, a
 * Runner to host the routines and two lists fed by the world's start and completion events. Cases
 * start a tween, advance game time with Run or Step, and compare the target and the recorded
 * events.
 */
#include <gtest/gtest.h>

#include "core/tween/transition.h"
#include "core_fixture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace tarvik {
namespace {

using engine::SceneObject;
using engine::Vec2;
using testing::CoreWorld;

// An empty component is enough here, because StartRoutine comes from the Component base.
struct Runner : engine::Component {};

struct Tweens : ::testing::Test {
    Tweens() {
        root = &f.world.CreateRoot("Root");
        target = &root->AddChild("Target");
        target->Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
        runner = &root->Add<Runner>();
        // Entries have the form name@object, for example "MoveLocal@Target", so a case can check
        // both the kind of tween and what it acted on.
        f.world.tweenCompleted.Add([this](const std::string& name, SceneObject* o) {
            completed.push_back(name + "@" + (o ? o->Name() : "null"));
        });
        f.world.tweenStarted.Add([this](const std::string& name, SceneObject*) { started.push_back(name); });
    }
    CoreWorld f;
    SceneObject* root;
    SceneObject* target;
    Runner* runner;
    std::vector<std::string> completed, started;
};

TEST_F(Tweens, EndAtOnceWhenThereIsNothingToDo) {
    auto& group = target->Add<engine::FadeGroup>();
    // The alpha is already at the end value of a fade out, so the tween finishes inside
    // StartRoutine without any frame passing.
    group.alpha = 0;
    runner->StartRoutine(Transition::FadeOut(&group, 0.25f));
    EXPECT_EQ(completed, (std::vector<std::string>{"FadeOut@Target"})) << "raised within the starting call";

    auto& image = target->Add<engine::Image>();
    image.color.a = 1;
    runner->StartRoutine(Transition::FadeIn(&image, 0.2f));
    EXPECT_EQ(completed.back(), "FadeIn@Target");

    // A duration of 0 ends in its first step, with its end value and its event.
    runner->StartRoutine(Transition::MoveRect(target, {40, -20}, 0));
    EXPECT_EQ(target->layout.anchoredPosition, Vec2(40, -20));
    EXPECT_EQ(completed.back(), "MoveRect@Target");
    // Raised to 1 again so that the fade has a real change to make; otherwise it would pass
    // through the nothing-to-do path tested above.
    group.alpha = 1;
    runner->StartRoutine(Transition::FadeOut(&group, 0));
    EXPECT_EQ(group.alpha, 0);
    EXPECT_EQ(completed.back(), "FadeOut@Target");
    EXPECT_EQ(runner->RoutineCount(), 0u);
}

TEST_F(Tweens, FiniteTweensReachTheirEndByGameTimeAndSayWhichTweenEnded) {
    runner->StartRoutine(Transition::MoveLocal(target, {0, 200}, 0.2f));
    EXPECT_EQ(started, (std::vector<std::string>{"MoveLocal"}));
    f.Run(0.1);
    float y = target->LocalPosition().y;
    // A steady move would be at 100 after half of its 0.2 s. The wide band allows for whole frames
    // and for easing, yet still excludes a jump to either end.
    EXPECT_GT(y, 50);
    EXPECT_LT(y, 150);
    EXPECT_TRUE(completed.empty());
    f.Run(0.2);
    EXPECT_EQ(target->LocalPosition(), Vec2(0, 200));
    EXPECT_EQ(completed, (std::vector<std::string>{"MoveLocal@Target"}));

    runner->StartRoutine(Transition::Scale(target, 2, 0.1f));
    runner->StartRoutine(Transition::RotateLocal(target, -90, 0.1f));
    f.Run(0.2);
    EXPECT_EQ(target->localScale, engine::Vec3(2, 2, 2));
    // Turning by -90 is stored as 360 - 90 = 270.
    EXPECT_EQ(target->localRotation, 270) << "angles are kept in [0, 360)";
    EXPECT_EQ(started.size(), 1u) << "only the local move announces its start";
}

TEST_F(Tweens, StoppedOrOrphanedTweensRaiseNothing) {
    auto handle = runner->StartRoutine(Transition::Move(target, {300, 300}, 0.5f));
    Vec2 start = target->Position();
    // Stopped before any frame has run, so the target must not have moved, and no completion may
    // be reported later.
    runner->StopRoutine(handle);
    f.Run(0.6);
    EXPECT_EQ(target->Position(), start);

    auto& other = root->AddChild("Other");
    runner->StartRoutine(Transition::MoveRect(&other, {10, 10}, 0.2f));
    f.Run(0.05);
    // The runner is still alive when the target goes. The routine has to notice the loss by
    // itself, end without an event and leave the runner's count.
    other.Destroy();
    f.Run(0.3);
    EXPECT_TRUE(completed.empty());
    EXPECT_EQ(runner->RoutineCount(), 0u);
}

TEST_F(Tweens, BounceSwingsShrinkUntilTheLimit) {
    std::vector<float> peaks;
    // The flag shares the float declaration, so true is stored as 1 and tested as nonzero.
    float last = 1, rising = true;
    runner->StartRoutine(Transition::Bounce(target, 0.04f, 0.05f, 0.5f));
    // The frame limit, 200 × 0.016 = 3.2 s, keeps a bounce that never ends from hanging the test.
    for (int i = 0; i < 200 && runner->RoutineCount() > 0; ++i) {
        f.world.Step(0.016);
        float s = target->localScale.x;
        // A peak is known only one frame late, when the scale first drops; the previous value
        // minus the resting scale of 1 is its height.
        if (rising && s < last) peaks.push_back(last - 1);
        rising = s >= last;
        last = s;
    }
    EXPECT_EQ(runner->RoutineCount(), 0u);
    // Swings halve from 0.04 to 0.02 to 0.01, and the next, 0.005, is too small to be made.
    ASSERT_EQ(peaks.size(), 3u);
    // Such a narrow tolerance needs a frame that lands exactly on the peak, so a swing must finish
    // at its end value before the next one starts.
    EXPECT_NEAR(peaks[0], 0.04f, 1e-5);
    EXPECT_NEAR(peaks[1], 0.02f, 1e-5);
    EXPECT_NEAR(peaks[2], 0.01f, 1e-5);
    EXPECT_EQ(target->localScale, engine::Vec3(1, 1, 1));
    EXPECT_TRUE(completed.empty()) << "the bounce ends without an event";

    // Starting at 0.005 is already below the limit: the routine ends within the call and leaves
    // the scale untouched.
    runner->StartRoutine(Transition::Bounce(target, 0.005f, 0.05f, 0.5f));
    EXPECT_EQ(runner->RoutineCount(), 0u);
    EXPECT_EQ(target->localScale, engine::Vec3(1, 1, 1));
}

TEST_F(Tweens, EndlessTweensSwingAroundTheirStart) {
    target->localScale = {1, 1, 1};
    auto handle = runner->StartRoutine(Transition::Pulse(target, 0.05f, 0.2f, 0.2f));
    float lo = 1, hi = 1;
    for (int i = 0; i < 60; ++i) {
        f.world.Step(0.016);
        lo = std::min(lo, target->localScale.x);
        hi = std::max(hi, target->localScale.x);
    }
    // An argument of 0.05 swings the scale by 0.1 to either side of 1, twice the value passed in.
    EXPECT_NEAR(hi, 1.1f, 1e-4);
    EXPECT_NEAR(lo, 0.9f, 1e-4);
    EXPECT_TRUE(handle.Running());
    // The pulse has no end of its own, so the handle is the way to stop it, and stopping raises no
    // completion event.
    runner->StopRoutine(handle);
    EXPECT_TRUE(completed.empty());
}

TEST_F(Tweens, PropertyListenersHearOnlyTheirOwnTween) {
    std::vector<std::string> heard;
    auto& other = root->AddChild("Other");
    Transition::Properties p{.transform = target, .time = 0.1f, .newPosition = {5, 5}};
    p.completeListener = [&](const std::string& name, SceneObject* o) {
        heard.push_back(name + "@" + o->Name());
    };
    runner->StartRoutine(Transition::MoveLocal(p));
    // Same tween name, other object, and it ends first. A listener that matched by name alone
    // would be called for it.
    runner->StartRoutine(Transition::MoveLocal(&other, {1, 1}, 0.05f));
    f.Run(0.3);
    // Moves the first target again, this time without the listener. Its event comes at once, and
    // hearing it would mean that the earlier subscription had outlived its tween.
    runner->StartRoutine(Transition::MoveLocal(target, {9, 9}, 0));
    EXPECT_EQ(heard, (std::vector<std::string>{"MoveLocal@Target"})) << "once, then unsubscribed";
    // The world's own event still reports all three moves.
    EXPECT_EQ(completed.size(), 3u);
}

}  // namespace
}  // namespace tarvik
