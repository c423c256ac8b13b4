#include "engine/ui/animator.h"

#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

AnimationTrack Track(AnimatedProperty property, std::vector<Keyframe> keys, std::string path = "") {
    return {std::move(path), property, std::move(keys)};
}

// A button-like object: it rests in "Idle", taps play "ButtonTap" (which ends in an event and leads back to
// "Idle"), and "BlinkOn" / "BlinkOff" move between "Idle" and a looping "Blink".
struct AnimFixture : uitest::UiFixture {
    SceneObject& object = root.AddChild("Play");
    Animator& animator = object.Add<Animator>();
    std::vector<std::string> events;
    AnimFixture() {
        object.AddChild("Glow").Add<Image>();
        animator.AddClip({.name = "Idle"})
            .AddClip(
                {.name = "ButtonTap",
                 .tracks = {Track(AnimatedProperty::Scale,
                                  {{0, {1, 1, 0, 0}}, {0.1f, {0.8f, 0.8f, 0, 0}}, {0.2f, {1, 1, 0, 0}}})},
                 .events = {{0, "Pressed"}, {0.2f, "OnButtonAnimation"}}})
            .AddClip({.name = "Blink",
                      .loop = true,
                      .tracks = {Track(AnimatedProperty::Alpha,
                                       {{0, {1, 0, 0, 0}}, {0.3f, {0.4f, 0, 0, 0}}, {0.6f, {1, 0, 0, 0}}})},
                      .events = {{0.3f, "Dim"}}})
            .AddTransition("", "Tap", "ButtonTap")
            .AddTransition("ButtonTap", "", "Idle")
            .AddTransition("Idle", "BlinkOn", "Blink")
            .AddTransition("Blink", "BlinkOff", "Idle");
        animator.onEvent.Add(
            [this](const std::string& e, const std::string& clip) { events.push_back(e + "@" + clip); });
        Frames(1);
    }
    void Seconds(double s) {
        // Whole frames of 1/100 s, so that clip times fall on frame ends.
        for (int i = 0; i < static_cast<int>(std::lround(s * 100)); ++i) world.Step(0.01);
    }
};

}  // namespace

TEST(Animator, TracksInterpolateEachPropertyOnGameTime) {
    uitest::UiFixture f;
    auto& o = f.root.AddChild("Panel");
    o.layout.anchoredPosition = {10, 20};
    auto& child = o.AddChild("Frame");
    auto& image = child.Add<Image>();
    auto& animator = o.Add<Animator>();
    animator.AddClip(
        {.name = "Open",
         .tracks = {
             Track(AnimatedProperty::Scale, {{0, {0, 0, 0, 0}}, {0.5f, {1, 2, 0, 0}}}),
             Track(AnimatedProperty::Offset, {{0, {0, -100, 0, 0}}, {0.5f, {0, 0, 0, 0}}}),
             Track(AnimatedProperty::Rotation, {{0.25f, {90, 0, 0, 0}}, {0.5f, {180, 0, 0, 0}}}),
             Track(AnimatedProperty::Alpha, {{0, {0, 0, 0, 0}}, {0.5f, {1, 0, 0, 0}}}),
             Track(AnimatedProperty::Color, {{0, {1, 0, 0, 1}}, {0.5f, {0, 0, 1, 0.5f}}}, "Frame"),
         }});
    animator.Play("Open");
    EXPECT_EQ(o.layout.anchoredPosition, Vec2(10, -80)) << "the start pose shows at once";
    f.world.Step(0.25);
    EXPECT_NEAR(o.localScale.x, 0.5f, 1e-5f);
    EXPECT_NEAR(o.localScale.y, 1, 1e-5f);
    EXPECT_NEAR(o.layout.anchoredPosition.y, -30, 1e-4f);
    EXPECT_NEAR(o.localRotation, 90, 1e-4f);  // held before its first key
    EXPECT_NEAR(o.Get<FadeGroup>()->alpha, 0.5f, 1e-5f);
    EXPECT_NEAR(image.color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(image.color.a, 0.75f, 1e-5f);
    f.world.timeScale = 0;  // paused game time holds the animation
    f.world.Step(1);
    EXPECT_NEAR(o.localScale.x, 0.5f, 1e-5f);
    f.world.timeScale = 1;
    f.world.Step(1);
    EXPECT_EQ(o.localScale.x, 1);
    EXPECT_EQ(o.layout.anchoredPosition, Vec2(10, 20));
    EXPECT_EQ(o.localRotation, 180);
    EXPECT_FALSE(animator.IsPlaying());
    // Played again, the offset is still measured from where the object rested.
    animator.Play("Open");
    f.world.Step(0.5);
    EXPECT_EQ(o.layout.anchoredPosition, Vec2(10, 20));
}

TEST(Animator, AClipEndsWithItsEventAndLeadsOn) {
    AnimFixture f;
    EXPECT_EQ(f.animator.State(), "Idle");
    f.animator.SetTrigger("Tap");
    EXPECT_EQ(f.animator.State(), "ButtonTap");
    f.Seconds(0.1);
    EXPECT_NEAR(f.object.localScale.x, 0.8f, 1e-4f);
    EXPECT_EQ(f.events, (std::vector<std::string>{"Pressed@ButtonTap"}));
    f.Seconds(0.1);
    EXPECT_EQ(f.events, (std::vector<std::string>{"Pressed@ButtonTap", "OnButtonAnimation@ButtonTap"}));
    EXPECT_EQ(f.animator.State(), "Idle");
    EXPECT_EQ(f.object.localScale.x, 1);
    f.Seconds(1);
    EXPECT_EQ(f.events.size(), 2u);

    // A listener that plays another state stops the rest of this clip's events.
    f.animator.onEvent.Add([&](const std::string& e, const std::string&) {
        if (e == "Pressed") f.animator.Play("Blink");
    });
    f.animator.Play("ButtonTap");
    f.Seconds(0.5);
    EXPECT_EQ(f.animator.State(), "Blink");
    EXPECT_EQ(std::count(f.events.begin(), f.events.end(), "OnButtonAnimation@ButtonTap"), 1);
}

TEST(Animator, TriggersMoveBetweenStatesAndWaitForOneThatTakesThem) {
    AnimFixture f;
    f.animator.SetTrigger("BlinkOn");
    EXPECT_EQ(f.animator.State(), "Blink");
    f.Seconds(0.3);
    EXPECT_NEAR(f.object.Get<FadeGroup>()->alpha, 0.4f, 1e-4f);
    f.Seconds(0.3 + 0.6 + 0.15);  // round twice, and a quarter into a third pass
    EXPECT_NEAR(f.object.Get<FadeGroup>()->alpha, 0.7f, 1e-3f);
    EXPECT_EQ(std::count(f.events.begin(), f.events.end(), "Dim@Blink"), 2);
    f.animator.SetTrigger("BlinkOff");
    EXPECT_EQ(f.animator.State(), "Idle");

    // Blinking may start only from rest: set during a tap, it waits for the tap to end.
    f.animator.SetTrigger("Tap");
    f.animator.SetTrigger("BlinkOn");
    EXPECT_EQ(f.animator.State(), "ButtonTap");
    EXPECT_TRUE(f.animator.TriggerSet("BlinkOn"));
    f.Seconds(0.25);
    EXPECT_EQ(f.animator.State(), "Blink");
    EXPECT_FALSE(f.animator.TriggerSet("BlinkOn"));
    // A trigger nothing takes stays until reset; an unknown state changes nothing.
    f.animator.SetTrigger("Nothing");
    f.animator.ResetTrigger("Nothing");
    EXPECT_FALSE(f.animator.TriggerSet("Nothing"));
    f.animator.Play("Missing");
    EXPECT_EQ(f.animator.State(), "Blink");
}
