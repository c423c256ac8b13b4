#include <gtest/gtest.h>

#include <filesystem>

#include "app/device.h"
#include "kit/widgets.h"

namespace {

std::string TempFolder(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("tarvik-test-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

}  // namespace

TEST(Device, TapsReachButtonsThroughRealPointerEvents) {
    tarvik::Device phone({.dataFolder = TempFolder("device")});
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
