// The world keeps the list of components it steps from one frame to the next until the tree changes; every
// change of the tree, between frames or during one, must be seen by the next frame.
#include <gtest/gtest.h>

#include "engine/headless/headless_ports.h"
#include "engine/world.h"

using namespace engine;

namespace {

struct Counter : Component {
    std::vector<std::string>* log = nullptr;
    std::function<void()> onUpdate;
    void Update() override {
        log->push_back(Owner().Name());
        if (onUpdate) onUpdate();
    }
};

struct Fixture {
    headless::HeadlessPorts ports;
    World world{ports.Make(), 7};
    std::vector<std::string> log;
    Counter& Add(SceneObject& parent, const std::string& name) {
        auto& c = parent.AddChild(name).Add<Counter>();
        c.log = &log;
        return c;
    }
    std::vector<std::string> Frame() {
        log.clear();
        world.Step(1.0 / 60);
        return log;
    }
};

using Names = std::vector<std::string>;

TEST(StepList, EveryChangeOfTheTreeReachesTheNextFrame) {
    Fixture f;
    auto& root = f.world.CreateRoot("root");
    auto& a = f.Add(root, "a");
    auto& b = f.Add(root, "b");
    EXPECT_EQ(f.Frame(), (Names{"a", "b"}));
    EXPECT_EQ(f.Frame(), (Names{"a", "b"}));

    a.Owner().SetActive(false);  // switched off between frames
    EXPECT_EQ(f.Frame(), (Names{"b"}));
    a.Owner().SetActive(true);
    a.Owner().SetAsLastSibling();  // the order is the tree's
    EXPECT_EQ(f.Frame(), (Names{"b", "a"}));

    a.SetEnabled(false);  // a component's own switch
    EXPECT_EQ(f.Frame(), (Names{"b"}));
    a.SetEnabled(true);

    auto& c = f.Add(root, "c");  // added between frames
    EXPECT_EQ(f.Frame(), (Names{"b", "a", "c"}));

    // During a frame: b switches a off, destroys c and adds d; a and c are not stepped after that, d starts
    // with the next frame.
    b.onUpdate = [&] {
        a.Owner().SetActive(false);
        c.Owner().Destroy();
        f.Add(root, "d");
        b.onUpdate = nullptr;
    };
    EXPECT_EQ(f.Frame(), (Names{"b"}));
    EXPECT_EQ(f.Frame(), (Names{"b", "d"}));

    auto& holder = root.AddChild("holder");
    b.Owner().SetParent(&holder);  // moved under an object that is then switched off
    holder.SetActive(false);
    EXPECT_EQ(f.Frame(), (Names{"d"}));
}

TEST(StepList, AComponentWithoutUpdateStillRunsItsRoutinesAndDelayedCalls) {
    Fixture f;
    auto& root = f.world.CreateRoot("root");
    auto& plain = root.AddChild("plain").Add<Component>();
    int calls = 0;
    plain.Invoke("later", 0.05f, [&] { ++calls; });
    for (int i = 0; i < 6; ++i) f.world.Step(1.0 / 60);
    EXPECT_EQ(calls, 1);
    plain.Owner().SetActive(false);
    plain.Invoke("again", 0.01f, [&] { ++calls; });
    for (int i = 0; i < 6; ++i) f.world.Step(1.0 / 60);
    EXPECT_EQ(calls, 1);  // an inactive object's calls wait
    plain.Owner().SetActive(true);
    f.world.Step(1.0 / 60);
    EXPECT_EQ(calls, 2);
}

}  // namespace
