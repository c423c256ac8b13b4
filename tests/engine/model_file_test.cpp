// Model files: parts and their mirrored twins, colours by name, states that loop, and the mistakes a file
// can make, each reported with its place.

#include <gtest/gtest.h>

#include "engine/model/model_file.h"

using namespace engine;
using namespace engine::model;

namespace {

// The sample both of the first two tests parse. It covers the cases that matter for twins: a root
// without a shape, a mirrored ear with children, one child marked unmirrored, a state with a
// period and one without. Colours appear both as a name from the table and as a direct hex value.
const char* kSmall = R"({
  "name": "Small",
  "colours": {"fur": "#E8974A"},
  "parts": [{"name": "root", "children": [
    {"name": "body", "shape": "ellipsoid", "size": [0.3, 0.3, 0.3], "colour": "fur", "children": [
      {"name": "ear", "shape": "cone", "size": [0.1, 0.2], "offset": [0.2, 0.3, 0.05], "rotate": [5, 10, -20],
       "mirror": true, "colour": "#FFFFFF", "children": [
        {"name": "tip", "shape": "box", "size": 0.05, "offset": [0.03, 0.1, 0], "colour": "fur"},
        {"name": "glint", "shape": "box", "size": 0.02, "offset": [-0.02, 0.1, 0], "unmirrored": true}]}]}]}],
  "states": {
    "Idle": {"period": 2, "tracks": [{"part": "ear", "turn": [0, 0, 10], "move": [0.1, 0, 0], "wave": "sine"}]},
    "Held": {"tracks": [{"part": "ear.L", "scale": [0, -0.5, 0]}]}
  }
})";

}  // namespace

TEST(ModelFile, MirroredPartsComeAsTwinsWithTheirChildren) {
    Model m = ParseModel(kSmall, "small.json");
    EXPECT_EQ(m.name, "Small");
    std::vector<std::string> names;
    for (auto& p : m.parts) names.push_back(p.name);
    // The order is depth first, and the whole .L branch comes before the whole .R branch. A child
    // takes its suffix from the mirrored part above it, and glint gets a twin too: unmirrored
    // changes where it sits, not how many there are.
    EXPECT_EQ(names, (std::vector<std::string>{"root", "body", "ear.L", "tip.L", "glint.L", "ear.R", "tip.R",
                                               "glint.R"}));
    const Part& l = m.parts[m.FindPart("ear.L")];
    const Part& r = m.parts[m.FindPart("ear.R")];
    // Both twins share the name written in the file as their group, which is how a track can
    // address them together.
    EXPECT_EQ(l.group, "ear");
    EXPECT_EQ(l.offset, glm::vec3(0.2f, 0.3f, 0.05f));
    EXPECT_EQ(r.offset, glm::vec3(-0.2f, 0.3f, 0.05f));
    // A mirror across the x = 0 plane keeps the turn about x and negates those about y and z, so
    // (5, 10, -20) becomes (5, -10, 20).
    EXPECT_EQ(r.rotate, glm::vec3(5, -10, 20));
    EXPECT_EQ(r.parent, m.FindPart("body"));
    EXPECT_EQ(m.parts[m.FindPart("tip.R")].parent, m.FindPart("ear.R"));
    EXPECT_EQ(m.parts[m.FindPart("tip.R")].offset.x, -0.03f);
    EXPECT_EQ(m.parts[m.FindPart("glint.R")].offset.x, -0.02f);  // unmirrored: the same side in both
    EXPECT_EQ(m.parts[m.FindPart("body")].color, Color::Hex(0xE8974A));
    EXPECT_FALSE(m.parts[0].shape.has_value());
    // ParseModel has already built the meshes; no BuildMeshes call is needed after it.
    EXPECT_GT(m.parts[m.FindPart("ear.R")].mesh.TriangleCount(), 8u);

    // The twins' world places mirror each other.
    auto matrices = PartMatrices(m, {});
    // The part's own origin, with w = 1 so that translation counts, carried through all its
    // parents. The empty pose means the rest pose.
    glm::vec4 tl = matrices[m.FindPart("tip.L")] * glm::vec4(0, 0, 0, 1);
    glm::vec4 tr = matrices[m.FindPart("tip.R")] * glm::vec4(0, 0, 0, 1);
    EXPECT_NEAR(tl.x, -tr.x, 1e-5);
    EXPECT_NEAR(tl.y, tr.y, 1e-5);
    EXPECT_NEAR(tl.z, tr.z, 1e-5);
}

TEST(ModelFile, StatesLoopAndMoveTwinsAsMirrorImages) {
    Model m = ParseModel(kSmall, "small.json");
    int l = m.FindPart("ear.L"), r = m.FindPart("ear.R");
    Pose quarter = Evaluate(m, "Idle", 0.5);  // a quarter of a 2-second loop: the sine at its top
    EXPECT_NEAR(quarter[l].turn.z, 10, 1e-4);
    // The track names the group "ear", so it drives both twins, and the right one gets the
    // reflected values: turn z and move x change sign.
    EXPECT_NEAR(quarter[r].turn.z, -10, 1e-4);
    EXPECT_NEAR(quarter[l].move.x, 0.1f, 1e-5);
    EXPECT_NEAR(quarter[r].move.x, -0.1f, 1e-5);
    // 14.5 seconds is 7.25 loops, the same quarter as before.
    Pose later = Evaluate(m, "Idle", 0.5 + 2 * 7);
    EXPECT_NEAR(later[l].turn.z, quarter[l].turn.z, 1e-3);
    // A held track addressed to one twin touches only it; an unknown state is the rest pose.
    Pose held = Evaluate(m, "Held", 0.3);
    // Held has no wave and no period, so its track gives its full value at whatever time is asked.
    // An untouched part has a pose scale of 0, not 1.
    EXPECT_EQ(held[l].scale, glm::vec3(0, -0.5f, 0));
    EXPECT_EQ(held[r].scale, glm::vec3(0));
    Pose none = Evaluate(m, "Nope", 1);
    EXPECT_EQ(none[l].turn, glm::vec3(0));
    // Halfway from the rest pose's 0 to the quarter's 10 is 5.
    Pose half = Blend(none, quarter, 0.5f);
    EXPECT_NEAR(half[l].turn.z, 5, 1e-4);
}

TEST(ModelFile, WavesStayInTheirRange) {
    EXPECT_EQ(WaveValue(Wave::Constant, 0.37f, 0), 1);
    EXPECT_NEAR(WaveValue(Wave::Hop, 0.5f, 0), 1, 1e-6);
    EXPECT_NEAR(WaveValue(Wave::Hop, 0, 0), 0, 1e-6);
    // With 0.2 as the last argument, the pulse is at its full 1 at 0.1 and exactly 0 at 0.5.
    EXPECT_NEAR(WaveValue(Wave::Pulse, 0.1f, 0.2f), 1, 1e-6);
    EXPECT_EQ(WaveValue(Wave::Pulse, 0.5f, 0.2f), 0);
    // Time is counted in whole cycles, so 1.25 is a quarter past the first repeat and the sine is
    // at its top again.
    EXPECT_NEAR(WaveValue(Wave::Sine, 1.25f, 0), 1, 1e-5);
}

TEST(ModelFile, MistakesAreErrorsThatSayWhere) {
    struct Case {
        const char* json;
        const char* says;
    };
    // Each row plants one mistake and names a piece of the message it must give. A misspelt key is
    // an error rather than being ignored, and a period of 0 is refused although leaving the period
    // out is allowed. The last row is cut off mid-file, so only the file's name is expected of its
    // message.
    const Case cases[] = {
        {R"({"parts": [{"name": "a", "shape": "ellipsoid", "size": 1, "color": "#FFFFFF"}]})",
         "unknown key \"color\""},
        {R"({"parts": [{"name": "a", "shape": "ellipsoid", "size": 1, "colour": "fur"}]})",
         "unknown colour \"fur\""},
        {R"({"parts": [{"name": "a", "shape": "blob", "size": 1}]})", "unknown shape"},
        {R"({"parts": [{"name": "a", "shape": "cylinder", "size": [1]}]})", "radius and a height"},
        {R"({"parts": [{"name": "a", "shape": "box", "size": [1, 0, 1]}]})", "must be above 0"},
        {R"({"parts": [{"name": "a"}, {"name": "a"}]})", "used twice"},
        {R"({"parts": []})", "wants a list of parts"},
        {R"({"parts": [{"name": "a", "mirror": true, "children": [{"name": "b", "mirror": true}]}]})",
         "inside a mirrored part"},
        {R"({"parts": [{"name": "a"}], "states": {"Idle": {"tracks": [{"part": "b"}]}}})",
         "no part is called \"b\""},
        {R"({"parts": [{"name": "a"}], "states": {"Idle": {"tracks": [{"part": "a", "wave": "wobble"}]}}})",
         "unknown wave"},
        {R"({"parts": [{"name": "a"}], "states": {"Idle": {"period": 0}}})", "period: must be above 0"},
        {R"({"parts": [{"name": "a"}], "cameras": {"Front": {"fov": 0}}})", "fov"},
        {R"({"parts": [{"name": "a"}], )", "bad.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            ParseModel(c.json, "bad.json");
            // Reached only if the parser took the bad file. It records the failure without
            // stopping, so the remaining rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const ModelFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            // Searching backwards from position 0 can match only at the very start, so this
            // demands that the message begin with the file's name.
            EXPECT_EQ(std::string(e.what()).rfind("bad.json", 0), 0u) << e.what();
        }
    }
    // A file that can't be opened gives the same exception type as one that can't be parsed, so a
    // caller needs just one handler.
    EXPECT_THROW(LoadModel("/nonexistent/model.json"), ModelFileError);
}
