#include "engine/ui/picker_wheel.h"

#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// Digits 0 to 9 in a wheel three items (180 units) high.
struct WheelFixture : uitest::UiFixture {
    PickerWheel& wheel;
    std::vector<int> picked;
    explicit WheelFixture(bool wrap = false) : wheel(root.AddChild("Hundreds").Add<PickerWheel>()) {
        wheel.Owner().SetSize({80, 180});
        wheel.wrap = wrap;
        for (int i = 0; i < 10; ++i) wheel.AddItem("Digit" + std::to_string(i)).Add<Label>(std::to_string(i));
        wheel.onSelected.Add([this](int i) { picked.push_back(i); });
        Frames(1);
    }
    Vec2 Center() const { return wheel.Owner().Position(); }
    // Drags by some items and holds still before letting go, so that no flick carries it on.
    void SlowDrag(float items) {
        Drag(Center(), Center() + Vec2{0, items * wheel.itemHeight}, 8, false);
        Frames(40);
        world.Input().PointerUp(Center() + Vec2{0, items * wheel.itemHeight});
        Frames(60);
    }
    float Alpha(int i) const { return wheel.Item(i)->Get<FadeGroup>()->alpha; }
};

}  // namespace

TEST(PickerWheel, SnapsToTheNearestItemAfterADragAndReportsOnce) {
    WheelFixture f;
    f.SlowDrag(1.4f);
    EXPECT_TRUE(f.wheel.Settled());
    EXPECT_EQ(f.wheel.Position(), 1);
    EXPECT_EQ(f.wheel.Selected(), 1);
    EXPECT_EQ(f.wheel.SelectedItem()->Name(), "Digit1");
    f.SlowDrag(1.6f);
    EXPECT_EQ(f.wheel.Position(), 3);
    f.SlowDrag(0.2f);  // back where it was: nothing new to report
    EXPECT_EQ(f.picked, (std::vector<int>{1, 3}));
    // Dragged past the ends, it stops at them.
    f.SlowDrag(-7);
    EXPECT_EQ(f.wheel.Selected(), 0);
    f.SlowDrag(30);
    EXPECT_EQ(f.wheel.Selected(), 9);
}

TEST(PickerWheel, AFlickCarriesItOnAndTheWheelStepsOneItemANotch) {
    WheelFixture f;
    f.Drag(f.Center(), f.Center() + Vec2{0, 90}, 3);  // fast: 1.5 items in three frames
    f.Frames(60);
    EXPECT_GT(f.wheel.Selected(), 2);
    EXPECT_EQ(f.picked.size(), 1u);
    EXPECT_EQ(f.picked.back(), f.wheel.Selected());

    f.wheel.SetSelected(4);
    EXPECT_EQ(f.picked.size(), 1u) << "the setter raises nothing";
    f.Wheel(f.Center(), {0, -1});
    f.Wheel(f.Center(), {0, -1});  // a second notch while the first still glides
    f.Frames(60);
    EXPECT_EQ(f.wheel.Selected(), 6);
    EXPECT_EQ(f.picked.back(), 6);
    f.wheel.SetSelected(0);
    f.Wheel(f.Center(), {0, 3});  // up, past the first item
    f.Frames(60);
    EXPECT_EQ(f.wheel.Selected(), 0);
}

TEST(PickerWheel, AWrappingWheelGoesRoundAndItemsFadeTowardTheEdges) {
    WheelFixture f(true);
    f.Wheel(f.Center(), {0, 1});
    f.Frames(60);
    EXPECT_EQ(f.wheel.Selected(), 9);
    EXPECT_EQ(f.wheel.Position(), 9);
    f.SlowDrag(2);
    EXPECT_EQ(f.wheel.Selected(), 1);
    EXPECT_EQ(f.picked, (std::vector<int>{9, 1}));
    f.wheel.SetSelected(8, true);  // the short way: back through 0 and 9
    f.Frames(2);
    EXPECT_LT(f.wheel.Position(), 1) << "it turns back through 0, not on through 2 to 7";
    f.Frames(60);
    EXPECT_EQ(f.wheel.Selected(), 8);

    // The middle item is whole; its neighbours, at 60 of the 90 units to the edge, are fainter; two away
    // is past the edge and fainter still; three away is gone. Item 0 sits just below 9 on a wrapping wheel.
    EXPECT_EQ(f.Alpha(8), 1);
    EXPECT_NEAR(f.Alpha(7), 1 + (0.3f - 1) * 60 / 90, 1e-4f);
    EXPECT_NEAR(f.Alpha(9), f.Alpha(7), 1e-4f);
    EXPECT_NEAR(f.Alpha(0), 0.15f, 1e-4f);
    EXPECT_EQ(f.Alpha(1), 0);
    EXPECT_EQ(f.Alpha(4), 0);
    EXPECT_EQ(f.wheel.Item(0)->layout.anchoredPosition.y, -120);
}
