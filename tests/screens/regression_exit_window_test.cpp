#include <gtest/gtest.h>

#include <string>

#include "app/device.h"
#include "temp_folder.h"

// Found by `tarvik-lab monkey --seeds 3-3 --minutes 2`: the exit windows of the games were made but not
// opened, so their backdrop caught every tap while the panel with its buttons stayed below the screen.
TEST(ExitWindows, EveryGameCanBeLeftThroughItsMenuButton) {
    struct Case {
        const char* scene;
        const char* button;
        const char* window;
    };
    for (Case c :
         {Case{"2048", "MenuButton", "ConfirmExitGameWithSave"},
          Case{"PuzzleBlock", "MenuButton", "ConfirmExitGameWithSave"},
          Case{"Klondike", "MenuButton", "ConfirmExitGame"}, Case{"Spider", "MenuButton", "ConfirmExitGame"},
          Case{"SinglePlayer", "Exit", "ConfirmExitGame"}}) {
        SCOPED_TRACE(c.scene);
        tarvik::testing::TempFolder folder;
        tarvik::Device phone({.dataFolder = folder.Path(), .scene = c.scene});
        ASSERT_EQ(phone.World().ActiveScene(), c.scene);
        phone.Run(1);
        phone.Tap(c.button);
        const std::string leave = std::string(c.window) + "/Content/Panel/Body/Leave";
        // Once the panel has slid up, its button's centre lies on the screen and takes a tap.
        phone.Run(1);
        ASSERT_TRUE(phone.Visible(leave));
        engine::Vec2 corners[4];
        phone.Get(leave).WorldCorners(corners);
        const float middle = (corners[0].y + corners[2].y) / 2;
        EXPECT_GT(middle, 0);
        EXPECT_LT(middle, phone.World().ScreenSize().y);
        phone.Tap(leave);
        EXPECT_TRUE(phone.RunUntil([&] { return phone.World().ActiveScene() == "MainMenu"; }, 5))
            << "in " << phone.World().ActiveScene() << ", " << phone.Visible(leave);
        EXPECT_EQ(phone.Faults(), 0);
    }
}
