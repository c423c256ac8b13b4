#include "engine/ui/scroll_view.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// A 200 × 300 view in the middle of the screen over ten rows 100 high, each a button.
struct ListFixture : uitest::UiFixture {
    ScrollView& view;
    int taps[10] = {};
    ListFixture() : view(root.AddChild("List").Add<ScrollView>()) {
        view.Owner().SetSize({200, 300});
        view.Content().SetSize({200, 1000});
        for (int i = 0; i < 10; ++i) {
            auto& row = view.Content().AddChild("Row" + std::to_string(i));
            row.Anchor({0.5f, 1}, {0.5f, 1}, {0, -100.f * i}, {200, 100});
            row.Add<Image>().raycastTarget = true;
            row.Add<Button>().OnTap([this, i] { ++taps[i]; });
        }
        Frames(1);
    }
    float Offset() const { return view.Content().layout.anchoredPosition.y; }
    Vec2 Center() const { return view.Owner().Position(); }
};

}  // namespace

TEST(ScrollView, TapReachesButtonButADragScrollsInstead) {
    ListFixture f;
    // The top row sits in the upper third of the view.
    Vec2 row0 = f.Center() + Vec2{0, 100};
    f.Tap(row0);
    EXPECT_EQ(f.taps[0], 1);
    // Rows below the view are masked off and catch nothing.
    f.Tap(f.Center() + Vec2{0, -400});
    EXPECT_EQ(f.taps[5], 0);
    // A wobble under the drag threshold is still a tap.
    f.Drag(row0, row0 + Vec2{0, 6}, 3);
    EXPECT_EQ(f.taps[0], 2);
    EXPECT_EQ(f.Offset(), 0);

    auto& button = *f.view.Content().FindChild("Row0")->Get<Button>();
    f.Drag(row0, row0 + Vec2{0, 120}, 6, false);
    EXPECT_FALSE(button.IsPressed()) << "a press that became a drag shows as released";
    f.world.Input().PointerUp(row0 + Vec2{0, 120});
    EXPECT_EQ(f.taps[0], 2) << "a drag is no tap";
    EXPECT_NEAR(f.Offset(), 120, 0.01f);
    // Row 1 is now where row 0 was pressed; a plain tap there reaches it.
    f.view.StopMovement();
    f.Frames(1);
    f.Tap(row0 + Vec2{0, -80});
    EXPECT_EQ(f.taps[2], 1);
}

TEST(ScrollView, ClampedBoundsStopAtTheEndsAndElasticOnesSpringBack) {
    {
        ListFixture f;
        f.view.bounds = ScrollView::Bounds::Clamped;
        f.Drag(f.Center(), f.Center() + Vec2{0, -150});
        EXPECT_EQ(f.Offset(), 0);
        f.Drag(f.Center(), f.Center() + Vec2{0, 900}, 10, false);
        EXPECT_NEAR(f.Offset(), 700, 0.01f);
        f.world.Input().PointerUp(f.Center() + Vec2{0, 900});
        f.Frames(60);
        EXPECT_NEAR(f.Offset(), 700, 0.01f);
        EXPECT_NEAR(f.view.NormalizedPosition().y, 0, 1e-4f);
    }
    {
        ListFixture f;
        f.Drag(f.Center(), f.Center() + Vec2{0, -150}, 10, false);
        // Pulled past the top: it follows, but less than the pointer.
        EXPECT_LT(f.Offset(), -5);
        EXPECT_GT(f.Offset(), -150);
        f.world.Input().PointerUp(f.Center() + Vec2{0, -150});
        f.Frames(5);
        EXPECT_LT(f.Offset(), 0);
        f.Frames(60);
        EXPECT_NEAR(f.Offset(), 0, 1e-3f);
        EXPECT_EQ(f.view.Velocity().y, 0);
    }
}

TEST(ScrollView, AFlingGlidesSlowerAndSlowerAndSettlesInsideBounds) {
    ListFixture f;
    f.Drag(f.Center(), f.Center() + Vec2{0, 100}, 4);
    float atRelease = f.Offset();
    float speed = f.view.Velocity().y;
    EXPECT_GT(speed, 500);
    f.Frames(1);
    float first = f.Offset() - atRelease;
    f.Frames(1);
    float second = f.Offset() - atRelease - first;
    EXPECT_GT(first, 0);
    EXPECT_LT(second, first);
    f.Frames(300);
    EXPECT_EQ(f.view.Velocity().y, 0);
    EXPECT_GE(f.Offset(), 0);
    EXPECT_LE(f.Offset(), 700);

    // A finger put down on the view (here on a row) holds a glide.
    f.view.SetVerticalPosition(1);
    f.Drag(f.Center(), f.Center() + Vec2{0, 100}, 4);
    f.world.Input().PointerDown(f.Center());
    float held = f.Offset();
    f.Frames(10);
    EXPECT_EQ(f.Offset(), held);
    f.world.Input().PointerUp(f.Center());
}

TEST(ScrollView, WheelAndNormalizedPositionMoveWithinBoundsAndReport) {
    ListFixture f;
    std::vector<Vec2> reports;
    f.view.onScroll.Add([&](Vec2 p) { reports.push_back(p); });
    EXPECT_EQ(f.view.NormalizedPosition().y, 1);
    f.Wheel(f.Center(), {0, -2});  // two steps down the list
    EXPECT_NEAR(f.Offset(), 80, 0.01f);
    f.Wheel(f.Center(), {0, 5});
    EXPECT_EQ(f.Offset(), 0);
    f.view.SetVerticalPosition(0.5f);
    EXPECT_NEAR(f.Offset(), 350, 0.01f);
    EXPECT_NEAR(f.view.NormalizedPosition().y, 0.5f, 1e-4f);
    f.view.SetVerticalPosition(2);  // out of range: clamped
    EXPECT_NEAR(f.Offset(), 0, 0.01f);
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_NEAR(reports[0].y, 1 - 80.f / 700, 1e-4f);
    EXPECT_NEAR(reports[2].y, 0.5f, 1e-4f);
    // A wheel over something else does nothing here.
    f.Wheel({5, 5}, {0, -2});
    EXPECT_EQ(reports.size(), 4u);
}

TEST(ScrollView, HorizontalViewScrollsAcrossOnlyAndShortContentRests) {
    uitest::UiFixture f;
    auto& view = f.root.AddChild("Strip").Add<ScrollView>();
    view.horizontal = true;
    view.vertical = false;
    view.bounds = ScrollView::Bounds::Clamped;
    view.Owner().SetSize({300, 100});
    view.Content().SetSize({900, 100});
    f.Frames(1);
    Vec2 c = view.Owner().Position();
    f.Drag(c, c + Vec2{-200, 80}, 5, false);
    EXPECT_NEAR(view.Content().layout.anchoredPosition.x, -200, 0.01f);
    EXPECT_EQ(view.Content().layout.anchoredPosition.y, 0);
    EXPECT_NEAR(view.NormalizedPosition().x, 200.f / 600, 1e-4f);
    f.world.Input().PointerUp(c);
    view.StopMovement();
    // A vertical wheel moves a horizontal-only view across.
    f.Wheel(c, {0, -1});
    EXPECT_NEAR(view.Content().layout.anchoredPosition.x, -240, 0.01f);

    view.Content().SetSize({200, 100});  // shorter than the view: rests at the left
    view.SetHorizontalPosition(1);
    f.Frames(2);
    EXPECT_NEAR(view.Content().layout.anchoredPosition.x, 0, 0.01f);
    EXPECT_EQ(view.NormalizedPosition().x, 0);
}
