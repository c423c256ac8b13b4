/*
 * Pins down the behaviour of the base component classes and the Utils helpers through small scenes
 * and literal values. Tests that need a scene, a clock or a log build their own CoreWorld, so no
 * state passes from one to the next.
 */
#include <gtest/gtest.h>

#include "core/base/utils.h"
#include "core/base/vexa_behavior.h"
#include "core_fixture.h"
#include "engine/ui/label.h"

namespace tarvik {
namespace {

using engine::SceneObject;
using testing::CoreWorld;

// Two descendants share the name "Title", one directly under the root and one inside Box, so that
// the two lookups must give different answers. The order of steps matters: children are added
// before the behaviour, and "Late" after it.
TEST(VexaBehavior, FindsDescendantsByNameAsTheMapAndTheSearchDefineThem) {
    CoreWorld f;
    auto& root = f.world.CreateRoot("Panel");
    auto& shallow = root.AddChild("Title");
    auto& box = root.AddChild("Box");
    auto& deep = box.AddChild("Title");
    deep.Add<engine::Label>("deep");
    auto& behavior = root.Add<VexaBehavior>();

    EXPECT_EQ(&behavior.GetChild("Title"), &deep) << "the map keeps the one visited last";
    EXPECT_EQ(VexaBehavior::GetChild("Title", &root), &shallow) << "the search returns the first";
    EXPECT_EQ(behavior.GetChild<engine::Label>("Title")->Text(), "deep");
    EXPECT_THROW(behavior.GetChild("Nope"), MissingChildError);
    // Without a name the lookup uses the component's type name, which is why the message speaks of
    // 'Label'.
    try {
        behavior.GetChild<engine::Label>();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No child with name 'Label'");
    }

    // The map is a snapshot: a child added later stays unknown to it until Update is called.
    box.AddChild("Late");
    EXPECT_EQ(behavior.children().Find("Late"), nullptr);
    behavior.children().Update();
    EXPECT_NE(behavior.children().Find("Late"), nullptr);

    auto& vexa = root.Add<VexaObject>();
    // The root has four descendants by now, but the two named "Title" share one entry.
    EXPECT_EQ(vexa.children().size(), 3u) << "Title, Box and Late";
    EXPECT_NE(box.Get<VexaObject>(), nullptr) << "every descendant gets a VexaObject";
    EXPECT_EQ(vexa.GetVexaChild("Box"), box.Get<VexaObject>());
    EXPECT_EQ(vexa.GetVexaChild("Nope"), nullptr);
    EXPECT_EQ(deep.Get<VexaObject>()->label(), deep.Get<engine::Label>());
}

// Covers the log format first, then delayed actions, including one whose owner is destroyed before
// its time comes.
TEST(VexaBehavior, PrintsATaggedLineAndRunsDelayedActionsOnce) {
    CoreWorld f;
    auto& root = f.world.CreateRoot("Panel");
    auto& behavior = root.Add<VexaBehavior>();
    const char* missing = nullptr;
    // A null C string must print as the word null. Arguments are joined with a comma and a space,
    // and a call with none still writes the tag and colon.
    behavior.print(1, missing, "x");
    behavior.print();
    EXPECT_EQ(f.log, (std::vector<std::string>{"<b>Panel</b>: 1, null, x", "<b>Panel</b>: "}));

    int runs = 0, orphan = 0;
    behavior.PerformWithDelay(0.5f, [&] { ++runs; });
    auto& doomed = root.AddChild("Doomed").Add<VexaBehavior>();
    doomed.PerformWithDelay(0.5f, [&] { ++orphan; });
    // 0.48 s lies just short of the 0.5 s delay, so nothing may have run yet. Doomed is destroyed
    // in that gap, and its action must then never fire, while the other fires once although the
    // run goes well past its time.
    f.Run(0.48);
    EXPECT_EQ(runs, 0);
    doomed.Owner().Destroy();
    f.Run(1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(orphan, 0);
}

TEST(Utils, SmallHelpers) {
    // Negative values show as zero, one digit is padded to two, and longer numbers are not cut.
    for (auto [value, text] :
         std::vector<std::pair<int, std::string>>{{0, "00"}, {-5, "00"}, {7, "07"}, {10, "10"}, {123, "123"}})
        EXPECT_EQ(Utils::FormatTime(value), text);
    EXPECT_EQ(Utils::ColorHexToRGB("#FFAB00"), engine::Color(1, 0xAB / 255.f, 0, 1));
    // The short form doubles each digit, the fourth being alpha: f008 reads as ff, 00, 00, 88.
    EXPECT_EQ(Utils::ColorHexToRGB("#f008"), engine::Color(1, 0, 0, 0x88 / 255.f));
    EXPECT_EQ(Utils::ColorHexToRGB("red"), engine::Color(1, 0, 0, 1));
    // Five digits, or digits that are not hexadecimal, give transparent black instead of an error.
    EXPECT_EQ(Utils::ColorHexToRGB("#12345"), engine::Color(0, 0, 0, 0));
    EXPECT_EQ(Utils::ColorHexToRGB("#GG0000"), engine::Color(0, 0, 0, 0));
    // Clamp answers whether the value lies in the range, the upper bound included; it does not
    // return a limited value.
    EXPECT_TRUE(Utils::Clamp(3, 1, 3));
    EXPECT_FALSE(Utils::Clamp(3.5f, 1.f, 3.f));
    EXPECT_EQ(Utils::UNIXTime::DaysToSeconds(1), 86400);

    CoreWorld f;
    f.ports.device->unixTime = 1767000000 + 5;
    // The three-hour offset affects only the text: ToInt stays at the UTC count, while 09:20:05
    // UTC prints as 12:20:05.
    f.ports.device->utcOffset = 3 * 3600;
    auto now = Utils::UNIXTime::Today();
    EXPECT_EQ(now.ToInt(), 1767000005);
    EXPECT_EQ(now.ToString(), "2025-12-29 12:20:05");
}

TEST(Utils, ImageFitting) {
    CoreWorld f;
    auto& root = f.world.CreateRoot("Root");
    auto& canvas = root.AddChild("Canvas");
    auto& image = root.AddChild("Image");
    image.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 500});
    // A depth scale other than 1 shows that fitting leaves z alone.
    image.localScale.z = 3;
    canvas.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {2000, 500});
    Utils::adjustImageSize(&image, &canvas);
    // Each axis has its own ratio: 2000/1000 gives 2 across and 500/500 gives 1 down.
    EXPECT_EQ(image.localScale, engine::Vec3(2, 1, 3));
    canvas.SetSize({1000, 1000});
    Utils::adjustImageSize(&image, &canvas);
    // The height ratio is now 1000/500, so y becomes 2. The width ratio has dropped to 1, yet x
    // keeps the 2 from the call before.
    EXPECT_EQ(image.localScale, engine::Vec3(2, 2, 3));
    // A null canvas leaves the scale as it was.
    Utils::adjustImageSize(&image, nullptr);
    EXPECT_EQ(image.localScale, engine::Vec3(2, 2, 3));
}

TEST(Utils, JsonContainersKeepTheirOrderAndFormat) {
    Utils::JSONList::Int answers(std::optional<std::string>("[5,0,1,0,1]"));
    EXPECT_EQ(answers, (std::vector<std::int32_t>{5, 0, 1, 0, 1}));
    EXPECT_EQ(answers.ToJSON(), "[5,0,1,0,1]");
    // No text at all reads as an empty list.
    EXPECT_EQ(Utils::JSONList::Int(std::nullopt).ToJSON(), "[]");

    // "b" stands before "a" so that sorting by key would show up in the output.
    Utils::JSONDict::String colours(std::optional<std::string>(R"({"b":"#FFF","a":"x\"y"})"));
    colours["c"] = "3";
    EXPECT_EQ(colours.ToJSON(), R"({"b":"#FFF","a":"x\"y","c":"3"})") << "insertion order, escapes kept";
    Utils::JSONDict::Float weights;
    // 0.1f has to print in its short form; widened to double it would come out as
    // 0.10000000149011612.
    weights["w"] = 0.1f;
    EXPECT_EQ(weights.ToJSON(), R"({"w":0.1})");

    // Points may have two or three components, as numbers or strings. They are written back as
    // three strings, with a missing third as "0".
    Utils::JSONList::Vector path(std::optional<std::string>("[[1,2],[0.5,\"3\",4]]"));
    EXPECT_EQ(path.ToJSON(), R"([["1","2","0"],["0.5","3","4"]])");
    // Valid JSON of the wrong container type is refused with an exception, not read as an empty
    // list.
    EXPECT_THROW(Utils::JSONList::Int(std::optional<std::string>("{\"a\":1}")), std::invalid_argument);
}

}  // namespace
}  // namespace tarvik
