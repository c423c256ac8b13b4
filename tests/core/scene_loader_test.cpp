/*
 * Checks what SceneLoader does around a scene change: counting openings in the database, telling
 * OnSceneChanged listeners, and turning away a request made while another is pending. The fixture
 * subscribes after StartMain, because loader is null before it, so the load of "Main" is not in
 * changes. Load asks for a scene and steps one frame, which is enough for the change to finish.
 */
#include <gtest/gtest.h>

#include "core/scenes/scene_loader.h"
#include "core_fixture.h"
#include "data/metrics_types.h"

namespace tarvik {
namespace {

using MetricsTypes::SceneOpeningNumber;
using testing::CoreWorld;

struct Loading : ::testing::Test {
    Loading() {
        // Switched on beforehand so the first test can tell that startup switches it off.
        f.world.Input().multiTouch = true;
        f.StartMain();
        f.loader->OnSceneChanged.Add([this](const std::string& prev, const std::string& next) {
            changes.push_back(prev + ">" + next);
        });
    }
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        for (auto& r : f.metrics->GetTableData<SceneOpeningNumber>())
            out.push_back(std::to_string(r->id) + " " + r->scene_name + " " + std::to_string(r->openings) +
                          " " + std::to_string(r->date));
        return out;
    }
    void Load(const std::string& scene) {
        f.loader->Load(scene);
        f.world.Step(0.016);
    }
    CoreWorld f{true};
    std::vector<std::string> changes;
};

TEST_F(Loading, CountsOpeningsOnANewDatabaseAndReportsEachChange) {
    EXPECT_FALSE(f.world.Input().multiTouch);
    f.ports.device->unixTime = 1000;
    Load("MainMenu");
    EXPECT_EQ(f.world.ActiveScene(), "MainMenu");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1 first_run 1 1000", "2 MainMenu 1 1000"}));

    f.ports.device->unixTime = 2000;
    Load("SinglePlayer");
    f.ports.device->unixTime = 3000;
    Load("SinglePlayer");
    // A scene's first opening adds a first_run row and then its own row; a repeat updates its own
    // row in place. So the second SinglePlayer load turns row 4 into 2 openings dated 3000 and
    // leaves row 3 alone.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1 first_run 1 1000", "2 MainMenu 1 1000",
                                                "3 first_run 1 2000", "4 SinglePlayer 2 3000"}));
    EXPECT_EQ(changes, (std::vector<std::string>{"Main>MainMenu", "MainMenu>SinglePlayer",
                                                 "SinglePlayer>SinglePlayer"}));
    EXPECT_EQ(f.world.ExceptionCount(), 0);
}

TEST_F(Loading, ARequestDuringALoadIsIgnored) {
    f.world.RegisterScene("Asks", [this](engine::SceneObject& root) {
        struct Asker : engine::Component {
            SceneLoader* loader;
            explicit Asker(SceneLoader* l) : loader(l) {}
            void Start() override {
                // This request is taken and the next, made while it is pending, is dropped, so
                // MainMenu wins.
                loader->Load("MainMenu");
                loader->Load("SinglePlayer");
            }
        };
        root.Add<Asker>(f.loader);
    });
    Load("Asks");
    f.world.Step(0.016);
    EXPECT_EQ(f.world.ActiveScene(), "MainMenu");
    EXPECT_EQ(changes, (std::vector<std::string>{"Main>Asks", "Asks>MainMenu"}));
}

TEST_F(Loading, AFailedCountRaisesNoChange) {
    f.global->Metrics = nullptr;
    auto broken = std::make_unique<DataManager>([&] {
        auto s = testing::PlayerSettings(f.folder->File("metrics.bytes"));
        // A read-only manager on the same file makes the count fail while the load itself goes
        // through.
        s.isReadOnly = true;
        return s;
    }());
    f.global->Metrics = broken.get();
    Load("MainMenu");
    EXPECT_EQ(f.world.ActiveScene(), "MainMenu");
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(f.world.ExceptionCount(), 1);
    // The fixture outlives broken, so Global must not keep the pointer.
    f.global->Metrics = nullptr;
}

}  // namespace
}  // namespace tarvik
