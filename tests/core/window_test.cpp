/*
 * Drives pop-up windows in a stepped world and checks opening and closing through what can be
 * observed: fade alphas, content position, active flags, sounds and the order of events. The
 * fixture registers a window template, loads the main scene and creates windows that all report to
 * one shared event list. Tests move the clock by stepping or running the world, so each
 * expectation belongs to a moment of the animation, and the run lengths between checks are part of
 * what is tested.
 */
#include <gtest/gtest.h>

#include "core/tween/transition.h"
#include "core/windows/popups.h"
#include "core/windows/window.h"
#include "core/windows/window_frame.h"
#include "core_fixture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace tarvik {
namespace {

using engine::SceneObject;
using engine::Vec2;
using testing::CoreWorld;

struct Windows : ::testing::Test {
    Windows() {
        f.world.RegisterTemplate("TestWindow", [](SceneObject& root) {
            auto frame = BuildWindowFrame(root, {.title = "Test"});
            BindCloseButton(root.Add<Window>(), frame);
        });
        f.StartMain();
        f.world.LoadScene("MainMenu");
        f.world.Step(0.016);
        // Looked up only once the scene is loaded and a step has run. Create dereferences this
        // pointer without a check, so a null would break the tests that make windows.
        layer = f.Find("PopupLayer");
    }

    // Only instantiates the window; opening it is left to the test. The handlers copy `name`, so
    // the shared list still tells two windows of the same template apart.
    Window& Create(const std::string& name = "TestWindow") {
        auto& object = f.world.Instantiate("TestWindow", *layer);
        object.SetName(name);
        auto& w = *object.Get<Window>();
        w.eventOpen.Add([this, name](Window&) { events.push_back(name + " open"); });
        w.eventClose.Add([this, name](Window&) { events.push_back(name + " close"); });
        return w;
    }
    static float Alpha(SceneObject& o) { return o.Get<engine::FadeGroup>()->alpha; }

    CoreWorld f;
    SceneObject* layer = nullptr;
    std::vector<std::string> events;
};

TEST_F(Windows, OpeningChainShowsTheContentThenRaisesTheOpenEvents) {
    auto& w = Create();
    w.Open();
    auto& root = w.Owner();
    auto& background = *root.FindChild("Background");
    auto& content = *root.FindChild("Content");
    auto& close = *root.FindDescendant("Close");
    // Before the first step the root is already opaque, while the background still waits at 0 for
    // its own fade.
    EXPECT_EQ(Alpha(root), 1);
    EXPECT_EQ(Alpha(background), 0);
    EXPECT_FALSE(close.ActiveSelf());

    f.world.Step(0.016);  // the window starts: its content is parked below, invisible
    EXPECT_EQ(content.layout.anchoredPosition, Vec2(0, -1500));
    EXPECT_EQ(Alpha(content), 0);

    // With the first step this reaches about 0.276 s: the sound has played but no event has come.
    // The next run ends near 0.376 s, so the open event must fall between the two.
    f.Run(0.26);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(f.ports.audio->played, (std::vector<std::string>{"round"}));
    f.Run(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"TestWindow open"}));
    EXPECT_TRUE(close.ActiveSelf());
    EXPECT_LT(content.layout.anchoredPosition.y, -30) << "still rising when the window reports open";

    f.Run(0.2);
    EXPECT_EQ(content.layout.anchoredPosition, Vec2(0, -30));
    EXPECT_EQ(Alpha(content), 1);
    EXPECT_EQ(Alpha(background), 1);
    EXPECT_EQ(f.world.ExceptionCount(), 0);
}

TEST_F(Windows, OpenThenCloseAtOnceEndsWithTheFadeAndNeverReportsOpen) {
    auto& w = Create();
    w.Open();
    w.Close();
    // A Ref turns false when its object is destroyed, which a plain reference could not show.
    engine::Ref<SceneObject> object(&w.Owner());
    f.Run(0.2);
    EXPECT_TRUE(object);
    f.Run(0.1);
    EXPECT_FALSE(object);
    // Runs well past the moment the open event would have come, to show that the interrupted
    // opening does not report later.
    f.Run(0.5);
    EXPECT_EQ(events, (std::vector<std::string>{"TestWindow close"}));
    EXPECT_EQ(f.world.ExceptionCount(), 0);
}

TEST_F(Windows, AKeptWindowHidesAndReopensAtOnceWhereItWas) {
    auto& w = Create();
    w.Open();
    f.Run(0.6);
    // Passing true keeps the object alive after the fade: it ends with alpha 0 and an inactive
    // background, ready for another Open.
    w.Close(true);
    f.Run(0.4);
    auto& root = w.Owner();
    ASSERT_TRUE(root.IsAlive());
    EXPECT_EQ(Alpha(root), 0);
    EXPECT_FALSE(root.FindChild("Background")->ActiveSelf());
    EXPECT_EQ(events, (std::vector<std::string>{"TestWindow open", "TestWindow close"}));

    w.Open();
    EXPECT_EQ(Alpha(root), 1);
    EXPECT_EQ(root.FindChild("Content")->layout.anchoredPosition, Vec2(0, -30)) << "not parked again";
    f.Run(0.2);
    // The two events are the first open and close. The second open arrives between 0.2 and 0.35 s
    // after reopening, so the event is still delayed although the content does not move.
    EXPECT_EQ(events.size(), 2u);
    f.Run(0.15);
    EXPECT_EQ(events.back(), "TestWindow open");
}

TEST_F(Windows, EachWindowClosesOnlyOnItsOwnFade) {
    auto& a = Create("A");
    auto& b = Create("B");
    a.Open();
    b.Open();
    f.Run(0.6);
    engine::Ref<SceneObject> ra(&a.Owner()), rb(&b.Owner());
    a.Close();
    f.Run(0.1);
    b.Close();
    // Another object's completed fade-out, and a fade of this window's own content, close nothing.
    auto& stray = f.world.CreateRoot("Stray").Add<engine::FadeGroup>();
    stray.Owner().Add<engine::Image>();
    // Both fades are started on b, so a window that reacted to just any finished fade-out would
    // close here, too early.
    b.StartRoutine(Transition::FadeOut(b.content->fadeGroup(), 0));
    b.StartRoutine(Transition::FadeOut(&stray, 0));
    EXPECT_TRUE(rb);
    // Now a is 0.27 s into closing and gone, while b is at 0.17 s and still there. The next 0.12 s
    // bring b to 0.29 s.
    f.Run(0.17);
    EXPECT_FALSE(ra);
    EXPECT_TRUE(rb);
    f.Run(0.12);
    EXPECT_FALSE(rb);
    EXPECT_EQ(events, (std::vector<std::string>{"A open", "B open", "A close", "B close"}));
}

TEST_F(Windows, ATransparentWindowClosesInsideClose) {
    auto& w = Create();
    // With nothing left to fade, Close finishes before it returns: the event is raised and the Ref
    // reads false while the batch is still open.
    w.Owner().Get<engine::FadeGroup>()->alpha = 0;
    engine::Ref<SceneObject> object(&w.Owner());
    {
        engine::World::Batch asATapDoes(f.world);
        w.Close();
        EXPECT_EQ(events, (std::vector<std::string>{"TestWindow close"}));
        EXPECT_FALSE(object);
    }
    EXPECT_EQ(object.Get(), nullptr);
}

TEST_F(Windows, TheCloseButtonClosesAndOpeningEndsADrag) {
    struct Dragged : engine::Component {
        Dragged() { pointerEvents = engine::kBeginDrag | engine::kDrag | engine::kEndDrag; }
        void OnEndDrag(engine::PointerData& d) override { endedCancelled = d.cancelled ? 1 : 0; }
        // Stays -1 until a drag ends, then holds 1 for a cancelled end and 0 for an ordinary one.
        // Expecting 1 therefore rejects a missing end too.
        int endedCancelled = -1;
    };
    auto& card = f.Find("Canvas")->AddChild("Card");
    card.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {300, 0}, {120, 160});
    card.Add<engine::Image>().raycastTarget = true;
    auto& drag = card.Add<Dragged>();
    Vec2 at = card.Position();
    f.world.Input().PointerDown(at);
    f.world.Input().PointerMove(at + Vec2{40, 0});
    ASSERT_TRUE(f.world.Input().Dragging());

    // The pointer is still down here, so the drag can only have been ended by the opening itself.
    auto* object = OpenWindow(f.world, "TestWindow", *layer);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(drag.endedCancelled, 1);
    f.world.Input().PointerUp(at);

    engine::Ref<SceneObject> window(object);
    // The Close button is inactive until the window has opened, so a tap any earlier would miss
    // it.
    f.Run(0.6);
    auto& close = *object->FindDescendant("Close");
    Vec2 p = close.Position();
    f.world.Input().PointerDown(p);
    f.world.Input().PointerUp(p);
    f.Run(0.3);
    EXPECT_FALSE(window);
}

TEST_F(Windows, OpeningAMissingTemplateIsLoggedNotThrown) {
    EXPECT_EQ(OpenWindow(f.world, "Windows/NotYetBuilt", *layer), nullptr);
    EXPECT_EQ(f.world.ExceptionCount(), 0);
    EXPECT_NE(
        std::find_if(f.log.begin(), f.log.end(),
                     [](const std::string& l) { return l.find("Windows/NotYetBuilt") != std::string::npos; }),
        f.log.end());
}

TEST_F(Windows, DialogDropsIntoPlaceAndAOneShotButtonTapsOnce) {
    f.world.RegisterTemplate("Dialog", [](SceneObject& root) {
        auto& frame = root.AddChild("WindowFrame");
        frame.Add<engine::FadeGroup>();
        root.AddChild("Background").Add<engine::FadeGroup>();
        auto& button = root.AddChild("Button");
        button.Add<engine::Button>();
        button.Add<ButtonUIE>();
        root.Add<WindowUIE>();
    });
    auto& object = f.world.Instantiate("Dialog", *layer);
    auto& dialog = *object.Get<WindowUIE>();
    int opened = 0, taps = 0;
    dialog.eventOpen.Add([&](WindowUIE&) { ++opened; });
    dialog.Open();
    f.world.Step(0.016);
    // Parked above at +1500, where the other window's content waits below at -1500; both come to
    // rest at -30.
    EXPECT_EQ(object.FindChild("WindowFrame")->layout.anchoredPosition, Vec2(0, 1500));
    f.Run(0.6);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(object.FindChild("WindowFrame")->layout.anchoredPosition, Vec2(0, -30));
    EXPECT_TRUE(f.ports.audio->played.empty()) << "the dialog opens silently";

    auto& button = *object.FindChild("Button");
    button.Get<ButtonUIE>()->OnTap.Add([&](ButtonUIE&) { ++taps; });
    // Three presses with no time between them must give one tap and one sound.
    for (int i = 0; i < 3; ++i) button.Get<engine::Button>()->Press();
    f.Run(0.2);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(f.ports.audio->played, (std::vector<std::string>{"button-press"}));
}

}  // namespace
}  // namespace tarvik
