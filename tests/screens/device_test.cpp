#include <gtest/gtest.h>

#include "app/device.h"
#include "kit/widgets.h"
#include "temp_folder.h"

TEST(Device, TapsReachButtonsThroughRealPointerEvents) {
    tarvik::testing::TempFolder folder;
    tarvik::Device phone({.dataFolder = folder.Path()});
    auto& play = phone.Get("MainMenu/Canvas/MainMenu/Play");
    ASSERT_TRUE(phone.Visible("MainMenu/Canvas/MainMenu/Play"));
    phone.Tap(play.Path());
    EXPECT_TRUE(phone.Visible("MainMenu/Canvas/WindowSinglePlayer"));
    // Something laid over the button catches the touch, so the tap fails.
    engine::World::Scope scope(phone.World());
    phone.Tap("MainMenu/Canvas/WindowSinglePlayer/Frame/Back");
    kit::Block(phone.Get("MainMenu/Canvas"), "Cover", {0, 0, 0, 0.5f}, {3000, 3000}).raycastTarget = true;
    EXPECT_THROW(phone.Tap(play.Path()), std::runtime_error);
    EXPECT_EQ(phone.Faults(), 0);
}
