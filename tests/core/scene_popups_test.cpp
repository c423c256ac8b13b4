/*
 * Checks which windows WindowsInvoker offers on a scene change and where the exit windows lead.
 * Popups registers stub templates that note their path in opened, sets the two intervals and
 * performs the run's first menu load in its constructor. OffersAt then writes an opening count,
 * calls OnSceneChanged directly and returns what opened, so counts can be tried without real
 * loads. Routes stands in for the profile service and records calls made by the exit windows.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/windows/scene_popups.h"
#include "core/windows/scene_routes.h"
#include "core/windows/window.h"
#include "core_fixture.h"
#include "data/metrics_types.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace tarvik {
namespace {

using MetricsTypes::SceneOpeningNumber;
using testing::CoreWorld;

// The player's between-scene state as the profile service would keep it.
struct Routes : engine::Component, SceneRoutes {
    std::vector<std::string> calls;
    bool network = false;
    std::string game = "SinglePlayer";
    void ReopenOnMenu(MenuPanel panel) override {
        calls.push_back("reopen " + std::to_string(static_cast<int>(panel)));
    }
    bool IsNetwork() const override { return network; }
    // Leaves no entry in calls; a test looks at network instead.
    void ClearNetwork() override { network = false; }
    std::string GameTypeScene() const override { return game; }
    void ReportSingleGameStart() override { calls.push_back("game start"); }
};

struct Popups : ::testing::Test {
    Popups() {
        // On a resident object of its own, as the profile service is composed.
        f.composeMain = [this](engine::SceneObject& root) {
            auto& player = root.GetWorld().CreateRoot("Player");
            player.DontDestroyOnLoad();
            routes = &player.Add<Routes>();
        };
        // The offers' own windows, as their screens will register them.
        for (const char* path : {"RateGameWindowUIE", "Windows/FreeKeyWindow"}) {
            // path is captured by value because the template runs after the loop variable is gone.
            f.world.RegisterTemplate(path, [this, path](engine::SceneObject& root) {
                root.AddChild("WindowFrame");
                root.AddChild("Background");
                root.Add<WindowUIE>();
                opened.push_back(path);
            });
        }
        f.StartMain();
        // Set before the first menu load; the tests below rely on intervals of 3 and 10 openings.
        f.invoker->firstInvokeLevel = 3;
        f.invoker->secontInvokeLevel = 10;
        f.loader->Load("MainMenu");
        f.world.Step(0.016);
    }
    void SetOpenings(const std::string& scene, int n) {
        auto row = f.metrics->Find<SceneOpeningNumber>([&](const auto& r) { return r.scene_name == scene; });
        if (!row) {
            f.metrics->AddRowData(SceneOpeningNumber{0, scene, n, 0});
            return;
        }
        // Edits a copy and hands it to UpdateRowData, leaving the row that Find returned
        // untouched.
        auto copy = std::make_shared<SceneOpeningNumber>(*row);
        copy->openings = n;
        f.metrics->UpdateRowData(copy);
    }
    // Offers made on a change to `next` after its n-th opening.
    std::vector<std::string> OffersAt(const std::string& prev, const std::string& next, int n) {
        opened.clear();
        SetOpenings(next, n);
        // Goes round the loader, which would add an opening of its own to the count just written.
        f.invoker->OnSceneChanged(prev, next);
        f.Run(0.35);
        return opened;
    }
    static bool Has(const std::vector<std::string>& offers, const std::string& window) {
        return std::find(offers.begin(), offers.end(), window) != offers.end();
    }
    CoreWorld f{true};
    Routes* routes = nullptr;
    std::vector<std::string> opened;
};

TEST_F(Popups, ANewPlayerGetsTheFirstFreeKeyInterval) {
    EXPECT_EQ(f.metrics->GetVariable("repeat_reward_video").number, 3);
    EXPECT_TRUE(opened.empty()) << "the run's first menu load offers nothing";
}

TEST_F(Popups, TheRateDialogComesAtTheIntervalsOfTheMainMenuAndNeverOverATable) {
    const std::string rate = WindowsInvoker::kRateTemplate;
    f.metrics->SetVariable("game_rate", 5);
    std::vector<int> offered;
    // 3, 6 and 9 fall on the first interval, where a game_rate of 5 gets no offer; 10 and 20 fall
    // on the second alone, where it does. 30 is a multiple of both, and the first is the one
    // applied.
    for (int n : {3, 6, 9, 10, 20, 30})
        if (Has(OffersAt("SinglePlayer", "MainMenu", n), rate)) offered.push_back(n);
    EXPECT_EQ(offered, (std::vector<int>{10, 20})) << "at 30 the first interval wins and its conditions fail";

    f.metrics->SetVariable("game_rate", 3);
    EXPECT_TRUE(Has(OffersAt("SinglePlayer", "MainMenu", 6), rate));
    f.metrics->SetVariable("left_review", 1);
    EXPECT_FALSE(Has(OffersAt("SinglePlayer", "MainMenu", 6), rate));
    f.metrics->SetVariable("left_review", 0);
    // 10 openings brought an offer on the menu above; a table as the target brings none.
    for (const char* table : {"SinglePlayer", "MultiPlayer", "2048"})
        EXPECT_TRUE(OffersAt("MainMenu", table, 10).empty()) << table << " is not the target scene";
}

TEST_F(Popups, FreeKeysComeOnReturnsToTheMenuOffTheAdvertInterval) {
    struct Case {
        int inMainMenu, repeat, count;
        bool offered;
    };
    // An offer needs a count divisible by repeat and not by inMainMenu. With 4 and 2, count 4 is
    // lost to the advert interval, while 2 and 6 pass. An inMainMenu of 0 blocks nothing, and a
    // repeat of 0 turns the offer off.
    for (Case c : {Case{0, 3, 3, true},
                   {0, 3, 6, true},
                   {0, 3, 9, true},
                   {0, 3, 4, false},
                   {4, 2, 4, false},
                   {4, 2, 2, true},
                   {4, 2, 6, true},
                   {4, 0, 6, false}}) {
        f.invoker->adsInMainMenu = c.inMainMenu;
        f.metrics->SetVariable("repeat_reward_video", c.repeat);
        auto offers = OffersAt("SinglePlayer", "MainMenu", c.count);
        EXPECT_EQ(Has(offers, WindowsInvoker::kFreeKeyTemplate), c.offered)
            << c.inMainMenu << " " << c.repeat << " " << c.count;
    }
    f.invoker->adsInMainMenu = 0;
    f.metrics->SetVariable("repeat_reward_video", 3);
    // Same numbers as the first case, which did offer; coming from Main is the one difference.
    EXPECT_FALSE(Has(OffersAt("Main", "MainMenu", 3), WindowsInvoker::kFreeKeyTemplate))
        << "never on the run's first menu load";
    EXPECT_EQ(f.world.ExceptionCount(), 0);
}

// Uses a bare CoreWorld because the Popups fixture would register the windows.
TEST(PopupsUnbuilt, AnOfferWhoseWindowIsNotBuiltYetIsSkipped) {
    CoreWorld bare{true};
    bare.StartMain();
    bare.metrics->SetVariable("game_rate", 1);
    // Three loads bring the menu's count to 3; the skipped offer then shows up as a log line
    // naming the template, not as an exception.
    for (int i = 0; i < 3; ++i) {
        bare.loader->Load("MainMenu");
        bare.world.Step(0.016);
    }
    bare.Run(0.5);
    EXPECT_EQ(bare.world.ExceptionCount(), 0);
    EXPECT_NE(
        std::find_if(bare.log.begin(), bare.log.end(),
                     [](const std::string& l) { return l.find("RateGameWindowUIE") != std::string::npos; }),
        bare.log.end());
}

TEST_F(Popups, ExitAndRestartGoWhereTheGameCameFrom) {
    f.world.LoadScene("2048");
    f.world.Step(0.016);
    auto& change = f.Find("Canvas")->Add<WindowChangeScene>();
    f.metrics->SetVariable("saved_game", "{\"board\":[]}");
    f.metrics->SetVariable("saved_game_block", "{\"cells\":[]}");
    routes->game = "2048";
    change.RestartGame();
    f.world.Step(0.016);
    // Restarting 2048 clears saved_game and leaves saved_game_block as it was.
    EXPECT_EQ(f.metrics->GetVariable("saved_game").text, "");
    EXPECT_EQ(f.metrics->GetVariable("saved_game_block").text, "{\"cells\":[]}");
    EXPECT_TRUE(routes->calls.empty());

    // Looked up anew, since the restart loads a scene and the earlier canvas goes with it.
    auto& again = f.Find("Canvas")->Add<WindowChangeScene>();
    routes->network = true;
    // A network game reopens panel 2 and has its flag cleared; the plain exit in the next test
    // reopens panel 0.
    again.ExitGame();
    f.world.Step(0.016);
    EXPECT_EQ(f.world.ActiveScene(), "MainMenu");
    EXPECT_EQ(routes->calls, (std::vector<std::string>{"reopen 2"}));
    EXPECT_FALSE(routes->network);
}

TEST_F(Popups, TheExitWindowLeavesForTheMenuAndRestartsACardGame) {
    RegisterExitWindows(f.world);
    f.world.LoadScene("SinglePlayer");
    f.world.Step(0.016);
    auto& exit = f.world.Instantiate("ConfirmExitGame", *f.Find("PopupLayer"));
    exit.Get<Window>()->Open();
    f.Run(0.6);
    engine::World::Batch tap(f.world);
    exit.FindDescendant("Leave")->Get<engine::Button>()->Press();
    // Checked without a step: the route is called within Press.
    EXPECT_EQ(routes->calls, (std::vector<std::string>{"reopen 0"}));

    routes->calls.clear();
    auto& save = f.world.Instantiate("ConfirmExitGameWithSave", *f.Find("PopupLayer"));
    save.FindDescendant("Restart")->Get<engine::Button>()->Press();
    EXPECT_EQ(routes->calls, (std::vector<std::string>{"game start"}));
}

}  // namespace
}  // namespace tarvik
