/*
 * Runs the whole app on a simulated device with its data in a temporary folder. One test checks
 * that a tap goes through the screen and reaches only what is uncovered; the other walks the
 * scenes and window templates and checks which component each button carries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/device.h"
#include "app/main_scene.h"
#include "core/app/startup.h"
#include "core/widgets/widgets.h"
#include "core/windows/window.h"
#include "engine/ui/button.h"
#include "kit/widgets.h"
#include "temp_folder.h"

TEST(Device, TapsReachButtonsThroughRealPointerEvents) {
    // Declared before the phone and so destroyed after it: the data folder is still there while
    // the phone shuts down.
    tarvik::testing::TempFolder folder;
    tarvik::Device phone({.dataFolder = folder.Path()});
    auto& play = phone.Get("MainMenu/Canvas/MainMenu/Play");
    ASSERT_TRUE(phone.Visible("MainMenu/Canvas/MainMenu/Play"));
    phone.Tap(play.Path());
    EXPECT_TRUE(phone.Visible("MainMenu/Canvas/WindowSinglePlayer"));
    // Something laid over the button catches the touch, so the tap fails.
    engine::World::Scope scope(phone.World());
    // Goes back to the menu first, so that the cover alone can be the reason why the next tap on
    // Play fails.
    phone.Tap("MainMenu/Canvas/WindowSinglePlayer/Frame/Back");
    kit::Block(phone.Get("MainMenu/Canvas"), "Cover", {0, 0, 0, 0.5f}, {3000, 3000}).raycastTarget = true;
    EXPECT_THROW(phone.Tap(play.Path()), std::runtime_error);
    EXPECT_EQ(phone.Faults(), 0);
}

// Every button of every scene and window dips and sounds when tapped: it carries the animated button. The
// solitaires' stock piles are the exception, as a tap there sounds the cards that it turns.
TEST(Device, EveryButtonOfTheScenesAndWindowsIsAnAnimatedButton) {
    tarvik::testing::TempFolder folder;
    tarvik::Device phone({.dataFolder = folder.Path()});
    auto& world = phone.World();
    const std::set<std::string> piles = {"Klondike/Deck", "Spider/AddBlock"};
    std::set<std::string> seen;
    int pilesSeen = 0;
    auto check = [&](const std::string& where) {
        engine::World::Scope scope(world);
        std::vector<engine::Button*> buttons;
        for (auto& root : world.Roots()) root->GetAllInChildren(buttons);
        for (auto* button : buttons) {
            const std::string path = button->Owner().Path();
            // Objects that stay across scenes turn up in several walks; counting a path once keeps
            // pilesSeen exact.
            if (!seen.insert(path).second) continue;
            const bool pile = std::ranges::any_of(piles, [&](const std::string& p) {
                // The part before the slash must start the path and the rest must end it, so
                // "Klondike/Deck" matches a Deck at any depth under Klondike.
                return path.starts_with(p.substr(0, p.find('/'))) && path.ends_with(p.substr(p.find('/')));
            });
            const bool animated =
                button->Owner().Get<tarvik::ButtonController>() || button->Owner().Get<tarvik::ButtonUIE>();
            pilesSeen += pile;
            // Unequal means exactly one holds: an ordinary button must be animated, and a pile
            // must not be.
            EXPECT_NE(animated, pile) << where << ": " << path;
        }
    };
    std::vector<std::string> scenes, templates;
    {
        engine::World::Scope scope(world);
        scenes = world.SceneNames();
        templates = world.TemplatePaths();
    }
    for (const auto& scene : scenes) {
        if (scene == tarvik::kStartScene || scene == tarvik::kMainScene) continue;
        world.LoadScene(scene);
        phone.Run(0.5);
        check(scene);
    }
    world.LoadScene("MainMenu");
    phone.Run(0.5);
    for (const auto& path : templates) {
        {
            engine::World::Scope scope(world);
            auto* layer = world.Find("PopupLayer");
            ASSERT_NE(layer, nullptr);
            world.Instantiate(path, *layer);
        }
        phone.Run(0.1);
        check(path);
        engine::World::Scope scope(world);
        // Emptied after each template, so that the next one is checked without leftovers. The
        // layer is looked up again in case running the template removed it.
        if (auto* layer = world.Find("PopupLayer")) layer->DestroyChildren();
    }
    // Both exceptions must have been met, or a renamed pile would go unnoticed; the count below
    // guards against a walk that found hardly any buttons.
    EXPECT_EQ(pilesSeen, 2);
    EXPECT_GT(seen.size(), 100u);
}
