/*
 * Checks the developer scene's log lines and that each of its four buttons opens a window.
 */
#include <gtest/gtest.h>

#include "app/device.h"
#include "menus_fixture.h"

TEST(DeveloperScene, PrintsTheDeviceAndOpensWindowsUnderItsCanvas) {
    tarvik::Device device({.dataFolder = menus_test::FreshFolder("draft"), .scene = "DRAFT"});
    std::vector<std::string> lines;
    // The sink is attached after the device is built, so the scene is loaded again for its start
    // lines to be caught.
    device.World().logSink = [&](engine::LogLevel, const std::string& line) { lines.push_back(line); };
    device.World().LoadScene("DRAFT");
    device.Run(0.2);
    auto has = [&](const std::string& part) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](auto& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has("DRAFT START"));
    EXPECT_TRUE(has("WORKING PATH: "));
    EXPECT_TRUE(has("SCREEN: 1280, 720"));
    EXPECT_TRUE(has("CURRENT SCENE: DRAFT"));
    for (const char* button : {"Rate", "Settings", "About", "NextLevel"}) {
        device.Tap(std::string("DRAFT/Canvas/") + button);
        device.Run(0.6);
        auto& canvas = device.Get("DRAFT/Canvas");
        bool open = false;
        // A live direct child of the canvas with a "Background" child counts as a window.
        for (auto& c : canvas.Children()) open |= c->IsAlive() && c->FindChild("Background") != nullptr;
        EXPECT_TRUE(open) << button;
        // Windows are removed after each button; otherwise one left open would satisfy the next
        // button's check.
        for (auto& c : canvas.Children())
            if (c->FindChild("Background")) c->Destroy();
        device.Step();
    }
    EXPECT_EQ(device.Faults(), 0);
}
