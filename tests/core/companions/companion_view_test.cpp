// The companion view: it draws only while it can be seen, at its size on the screen, a dozen times a
// second, keeps the pictures of a loop, cross-fades between states, and takes its camera from the
// template's switched-on camera child.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/companions/companion_view.h"
#include "engine/headless/headless_ports.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/world.h"

using namespace tarvik;

namespace {

// One second of Idle and half a second of Joy: 12 and 6 pictures a loop at 12 a second.
const char* kTiny = R"({
  "name": "Tiny",
  "frame": {"centre": [0, 0.5, 0], "radius": 0.6},
  "cameras": {"CompanionGameLeft": {"yaw": -30}, "CompanionGameRight": {"yaw": 30}, "CompanionMenuProfile": {}},
  "parts": [{"name": "root", "children": [
    {"name": "body", "shape": "ellipsoid", "size": [0.3, 0.3, 0.3], "at": [0, 0.3, 0], "colour": "#E8974A"}]}],
  "states": {
    "Idle": {"period": 1, "tracks": [{"part": "body", "scale": [0.05, 0.05, 0.05], "wave": "sine"}]},
    "Joy": {"period": 0.5, "tracks": [{"part": "root", "move": [0, 0.2, 0], "wave": "hop"}]}
  }
})";

struct CompanionViewTest : ::testing::Test {
    std::filesystem::path assets =
        std::filesystem::temp_directory_path() / ("companion-view-" + std::to_string(::getpid()));
    engine::headless::HeadlessPorts ports;
    std::unique_ptr<engine::World> world;
    std::vector<std::string> errors;

    void SetUp() override {
        std::filesystem::create_directories(assets / "companions");
        std::ofstream(assets / "companions" / "Tiny.json") << kTiny;
        ports.device->assetFolder = assets.string();
        world = std::make_unique<engine::World>(ports.Make(), 3);
        world->logSink = [this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error) errors.push_back(line);
        };
    }
    void TearDown() override { std::filesystem::remove_all(assets); }

    // A 40 × 30 companion at a place on the 1280 × 720 screen.
    CompanionView& Place(engine::SceneObject& parent, engine::Vec2 at, const std::string& model = "Tiny") {
        auto& object = parent.AddChild("Companion");
        object.Anchor({0, 0}, {0.5f, 0.5f}, at, {40, 30});
        return object.Add<CompanionView>(model);
    }
    engine::SceneObject& Screen() {
        auto& root = world->CreateRoot("Canvas");
        root.SetRootRect({640, 360, 1280, 720});
        return root;
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) world->Step(1.0 / 60);
    }
};

}  // namespace

TEST_F(CompanionViewTest, DrawsAtItsScreenSizeADozenTimesASecondAndShowsThePicture) {
    auto& view = Place(Screen(), {300, 200});
    auto* image = view.Owner().Get<engine::Image>();
    ASSERT_NE(image, nullptr);
    // The first picture is drawn beside the frame that asks for it and shown on the next.
    world->Step(1.0 / 60);
    EXPECT_TRUE(image->sprite.empty());
    world->Step(1.0 / 60);
    EXPECT_FALSE(image->sprite.empty());
    EXPECT_TRUE(image->Enabled());
    EXPECT_EQ(ports.images->sizes.at(image->sprite), engine::Vec2(40, 30));
    Seconds(1);
    // Twelve frames in the first second of 60 steps, give or take the one it started on, and the next
    // tick's picture drawn ahead.
    EXPECT_GE(view.Renders(), 12);
    EXPECT_LE(view.Renders(), 14);
    // The loop is kept: another second draws nothing new, though the pictures still change.
    int renders = view.Renders(), uploads = view.Uploads();
    Seconds(1);
    EXPECT_EQ(view.Renders(), renders);
    EXPECT_GE(view.Uploads(), uploads + 11);
    EXPECT_GT(view.CachedBytes(), 0u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(CompanionViewTest, CostsNothingWhileItCannotBeSeen) {
    auto& screen = Screen();
    struct Case {
        const char* what;
        std::function<void(CompanionView&)> hide;
    };
    const Case cases[] = {
        {"switched off", [](CompanionView& v) { v.Owner().SetActive(false); }},
        {"parent switched off", [](CompanionView& v) { v.Owner().Parent()->SetActive(false); }},
        {"off the screen",
         [](CompanionView& v) {
             v.Owner().SetLocalPosition({2000, 200});
         }},
        {"no size",
         [](CompanionView& v) {
             v.Owner().SetSize({0, 30});
         }},
        {"faded out", [](CompanionView& v) { v.Owner().Parent()->Add<engine::FadeGroup>().alpha = 0; }},
        {"scrolled out of its mask",
         [](CompanionView& v) {
             v.Owner().Parent()->Add<engine::Mask>();
             v.Owner().SetLocalPosition({500, 0});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& holder = screen.AddChild(c.what);
        holder.Anchor({0, 0}, {0, 0}, {100, 100}, {200, 200});
        auto& view = Place(holder, {100, 100});
        c.hide(view);
        Seconds(0.5);
        EXPECT_EQ(view.Renders(), 0);
        EXPECT_EQ(view.Uploads(), 0);
        EXPECT_FALSE(view.Owner().Get<engine::Image>()->Enabled());  // no blank block in its place
        holder.SetActive(false);
    }
    // Shown again, it draws again.
    auto& holder = screen.AddChild("back");
    holder.Anchor({0, 0}, {0, 0}, {100, 100}, {200, 200});
    auto& view = Place(holder, {100, 100});
    view.Owner().SetActive(false);
    Seconds(0.5);
    view.Owner().SetActive(true);
    Seconds(0.2);
    EXPECT_GT(view.Renders(), 0);
}

TEST_F(CompanionViewTest, PlayCrossFadesAndTheHandlerMapsStoredNumbers) {
    auto& view = Place(Screen(), {300, 200});
    auto& handler = view.Owner().Add<CompanionHandler>();
    Seconds(1);
    const std::pair<int, CompanionState> numbers[] = {{0, CompanionState::Sad},
                                                      {1, CompanionState::Joy},
                                                      {2, CompanionState::Aggression},
                                                      {7, CompanionState::Idle},
                                                      {-1, CompanionState::Idle}};
    for (auto [number, state] : numbers) {
        handler.SetAnimation(number);
        EXPECT_EQ(view.State(), state) << number;
    }
    handler.SetAnimation(CompanionHandler::AnimationType::Joy);
    // During the 0.3 s fade every tick is drawn afresh; then Joy's six pictures are drawn once and kept.
    int before = view.Renders();
    Seconds(0.3);
    int fading = view.Renders() - before;
    EXPECT_GE(fading, 3);
    Seconds(1);
    int settled = view.Renders();
    Seconds(1);
    EXPECT_EQ(view.Renders(), settled);
    EXPECT_LE(settled - before - fading, 7);
}

TEST_F(CompanionViewTest, TemplatesTakeTheCameraThatIsSwitchedOn) {
    RegisterCompanionTemplates(*world, assets.string());
    ASSERT_TRUE(world->HasTemplate("Companions/Tiny"));
    auto& screen = Screen();
    auto& companion = world->Instantiate("Companions/Tiny", screen);
    auto* view = companion.Get<CompanionView>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(companion.Get<CompanionHandler>(), nullptr);
    EXPECT_EQ(view->ActiveCamera(), std::string(kCameraMenuProfile));
    // At the table: the seat's camera stays on, the other two go off.
    companion.FindChild(kCameraMenuProfile)->SetActive(false);
    companion.FindChild(kCameraGameLeft)->SetActive(false);
    EXPECT_EQ(view->ActiveCamera(), std::string(kCameraGameRight));
    companion.FindChild(kCameraGameRight)->SetActive(false);
    EXPECT_EQ(view->ActiveCamera(), "");
    companion.Anchor({0, 0}, {0.5f, 0.5f}, {300, 300}, {64, 64});
    Seconds(0.2);
    EXPECT_EQ(view->Renders(), 0);  // with every camera off there is nothing to draw
}

TEST_F(CompanionViewTest, AMissingModelIsLoggedOnceAndDrawsNothing) {
    auto& view = Place(Screen(), {300, 200}, "Unicorn");
    Seconds(0.5);
    EXPECT_EQ(view.Renders(), 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Unicorn"), std::string::npos);
    EXPECT_EQ(world->ExceptionCount(), 0);
}
