// The shipped companions: every one named by the content rows loads, has every state and camera, and
// draws something through each camera.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/companions/companion_view.h"
#include "engine/model/model_file.h"
#include "engine/model/raster.h"

using namespace tarvik;

TEST(CompanionModels, EveryCompanionHasEveryStateAndCamera) {
    const char* env = std::getenv("TARVIK_ASSETS");
    ASSERT_NE(env, nullptr) << "the tests run with TARVIK_ASSETS set to the built assets";
    auto names = CompanionModelNames(env);
    // The content table's pictures, the name under "Companions/".
    for (const char* pic : {"Cat", "Owl", "Fox", "Hedgehog", "Bear", "Raccoon", "Dog"})
        EXPECT_TRUE(std::find(names.begin(), names.end(), pic) != names.end()) << pic << " is missing";
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        engine::model::Model model = engine::model::LoadModel(CompanionModelFile(env, name));
        for (auto state : kCompanionStates) {
            ASSERT_TRUE(model.HasState(std::string(CompanionStateName(state)))) << CompanionStateName(state);
            EXPECT_FALSE(model.states.at(std::string(CompanionStateName(state))).tracks.empty());
        }
        for (auto camera : kCompanionCameras) {
            ASSERT_TRUE(model.cameras.contains(std::string(camera))) << camera;
            // Small, so that the test stays quick: the companion shows and keeps clear of the edges.
            engine::model::RenderOptions options;
            options.width = options.height = 40;
            auto picture =
                engine::model::Render(model, engine::model::Evaluate(model, "Idle", 0),
                                      engine::model::ModelCamera(model, std::string(camera)), options);
            int opaque = 0, rim = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x) {
                    bool on = picture.At(x, y)[3] > 200;
                    opaque += on;
                    rim += on && (x == 0 || y == 0 || x == 39);
                }
            EXPECT_GT(opaque, 40 * 40 / 5) << camera;
            EXPECT_EQ(rim, 0) << camera;
        }
    }
}
