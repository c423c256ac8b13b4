/*
 * Runs whole worlds on headless ports and checks what components, routines and pointer input do
 * across steps, scene loads and teardown. Apart from the random number test, each test builds a
 * Fixture, fills its world with small components, drives it with Step, LoadScene or pointer calls,
 * and then reads counters or a string log. Those counters and logs belong to the test body, and
 * the components and routines hold plain pointers or references to them. Whatever a teardown still
 * writes to must therefore outlive the world.
 */
#include <gtest/gtest.h>

#include "engine/headless/headless_ports.h"
#include "engine/input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/world.h"

using namespace engine;

namespace {

// Members are built in the order they are declared, so ports must stay above world, which is made
// from ports.Make(). On the way out the world goes first, while its ports still stand.
struct Fixture {
    headless::HeadlessPorts ports;
    World world{ports.Make(), 7};
};

// Appends the name of each callback to a log it does not own. The log must outlive the component,
// because OnDisable and OnDestroy still write to it while a tree is torn down.
struct Recorder : Component {
    std::vector<std::string>* log;
    explicit Recorder(std::vector<std::string>* l) : log(l) {}
    void Awake() override { log->push_back("awake"); }
    void OnEnable() override { log->push_back("enable"); }
    void Start() override { log->push_back("start"); }
    void Update() override { log->push_back("update"); }
    void OnDisable() override { log->push_back("disable"); }
    void OnDestroy() override { log->push_back("destroy"); }
};

// The first hit comes once the wait has passed, the second a frame later, so a test can tell the
// two waits apart. The parameters are copied into the coroutine's frame, but *hits itself must
// stay alive for as long as the routine can run.
Routine Countdown(int* hits, float wait) {
    co_await Seconds{wait};
    ++*hits;
    co_await NextFrame{};
    ++*hits;
}

}  // namespace

TEST(World, LifecycleRunsInOrder) {
    Fixture f;
    std::vector<std::string> log;
    f.world.RegisterScene("A", [&](SceneObject& root) { root.AddChild("x").Add<Recorder>(&log); });
    f.world.RegisterScene("B", [](SceneObject&) {});
    f.world.LoadScene("A");
    f.world.Step(0.016);
    f.world.LoadScene("B");
    // One step yields both start and update. No step follows the second load, so disable and
    // destroy must be logged before LoadScene returns.
    EXPECT_EQ(log, (std::vector<std::string>{"awake", "enable", "start", "update", "disable", "destroy"}));
}

TEST(World, RoutinesWaitGameTimeAndDieWithTheirObject) {
    // Declared before the fixture so that it outlives the world: keeper is still alive at the end,
    // and its recorder writes here as the world goes.
    std::vector<std::string> log;
    Fixture f;
    int hits = 0, orphanHits = 0;
    auto& root = f.world.CreateRoot("root");
    auto& keeper = root.AddChild("keeper").Add<Recorder>(&log);
    auto& doomed = root.AddChild("doomed").Add<Recorder>(&log);
    keeper.StartRoutine(Countdown(&hits, 0.5f));
    doomed.StartRoutine(Countdown(&orphanHits, 0.5f));
    f.world.Step(0.25);
    EXPECT_EQ(hits, 0);
    // Destroyed halfway through its wait, so the routine never reaches its first increment and
    // orphanHits stays 0.
    doomed.Owner().Destroy();
    // 0.25 + 0.3 = 0.55 passes the wait of 0.5, so the first hit lands here. The second waits for
    // another frame, which is why hits is 1 and not yet 2.
    f.world.Step(0.3);
    EXPECT_EQ(hits, 1);
    f.world.Step(0.016);
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(orphanHits, 0);
}

TEST(World, DestroyInsideOwnCallbackIsSafeAndExceptionsEndOnlyTheirStep) {
    Fixture f;
    auto& root = f.world.CreateRoot("root");
    auto& button = root.AddChild("b").Add<Button>();
    button.Owner().Add<Image>().raycastTarget = true;
    int after = 0;
    // The first handler destroys the button while its tap is still being delivered. The second
    // must run all the same, which needs the list of handlers to survive the destroy.
    button.OnTap([&] { button.Owner().Destroy(); });
    button.OnTap([&] { ++after; });
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    root.AddChild("t").Add<Thrower>();
    f.world.Step(0.016);
    Vec2 at = button.Owner().Position();
    f.world.Input().PointerDown(at);
    f.world.Input().PointerUp(at);
    f.world.Step(0.016);
    EXPECT_EQ(f.world.FindPath("root/b"), nullptr);
    EXPECT_EQ(after, 1);
    // Thrower throws in each of the two steps, so 2 also shows that an exception does not stop the
    // component from being updated again.
    EXPECT_EQ(f.world.ExceptionCount(), 2);
    EXPECT_NE(f.world.ExceptionLog()[0].find("root/t"), std::string::npos);
}

TEST(World, WorldsInterleaveWithoutTouchingEachOther) {
    std::vector<int> draws[2];
    // Both rounds do the same work with new worlds, 4 × 10 = 40 draws each. State shared between
    // worlds, or carried over from the first round, would make the two sequences differ.
    for (int round = 0; round < 2; ++round) {
        std::vector<std::unique_ptr<Fixture>> worlds;
        for (int i = 0; i < 4; ++i) worlds.push_back(std::make_unique<Fixture>());
        for (int frame = 0; frame < 10; ++frame)
            for (auto& w : worlds) {
                w->world.Step(0.016);
                draws[round].push_back(w->world.Rand().Range(0, 1000));
            }
    }
    EXPECT_EQ(draws[0], draws[1]);
}

TEST(Random, RangesStayInsideTheirBounds) {
    Random r(3);
    for (int i = 0; i < 2000; ++i) {
        // The upper bound is exclusive, so 101 must never come up. Value() may return either end,
        // and the empty range (5, 5) below gives back its lower bound.
        int v = r.Range(1, 101);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 100);
        float f = r.Value();
        ASSERT_GE(f, 0.f);
        ASSERT_LE(f, 1.f);
    }
    EXPECT_EQ(r.Range(5, 5), 5);
}

TEST(Input, DragCutShortStillEnds) {
    Fixture f;
    struct Drag : Component {
        int begun = 0, ended = 0, cancelled = 0;
        Drag() { pointerEvents = kBeginDrag | kDrag | kEndDrag; }
        void OnBeginDrag(PointerData&) override { ++begun; }
        void OnEndDrag(PointerData& d) override {
            ++ended;
            // Adds 0 or 1, so a drag that ended normally would count in ended but not here.
            cancelled += d.cancelled;
        }
    };
    auto& root = f.world.CreateRoot("root");
    auto& obj = root.AddChild("card");
    obj.Add<Image>().raycastTarget = true;
    auto& drag = obj.Add<Drag>();
    Vec2 at = obj.Position();
    f.world.Input().PointerDown(at);
    f.world.Input().PointerMove(at + Vec2{30, 0});
    EXPECT_EQ(drag.begun, 1);
    // No release and no step come between the move and this call, so the drag has to end inside
    // it, marked as cancelled.
    f.world.Input().PointerLeft();
    EXPECT_EQ(drag.ended, 1);
    EXPECT_EQ(drag.cancelled, 1);
}

namespace {
// Reading a local after Destroy() shows that the coroutine's frame is not freed under the running
// step. "still here" has 10 characters, so *after becomes 10; a routine resumed once more would
// overwrite it with -1.
Routine DestroysItsOwnObject(SceneObject* owner, int* after) {
    co_await NextFrame{};
    std::string local = "still here";
    owner->Destroy();
    *after = static_cast<int>(local.size());
    co_await NextFrame{};
    *after = -1;
}
}  // namespace

TEST(World, ARoutineMayDestroyItsOwnObject) {
    Fixture f;
    std::vector<std::string> log;
    auto& owner = f.world.CreateRoot("owner");
    int after = 0;
    owner.Add<Recorder>(&log).StartRoutine(DestroysItsOwnObject(&owner, &after));
    f.world.Step(0.016);
    f.world.Step(0.016);
    EXPECT_EQ(after, 10) << "the step that destroyed the object ran to its next wait, and no further";
    EXPECT_EQ(f.world.ExceptionCount(), 0);
}

TEST(World, ASceneReplacedMidDragOrMidRoutineEndsThemCleanly) {
    Fixture f;
    struct Drag : Component {
        int* ended;
        explicit Drag(int* e) : ended(e) { pointerEvents = kBeginDrag | kDrag | kEndDrag; }
        void OnEndDrag(PointerData&) override { ++*ended; }
    };
    int ended = 0, stepsAfterLoad = 0;
    bool loaded = false;
    f.world.RegisterScene("Table", [&](SceneObject& root) {
        auto& card = root.AddChild("card");
        card.Add<Image>().raycastTarget = true;
        card.Add<Drag>(&ended);
        struct Mover : Component {};
        auto& mover = root.AddChild("mover").Add<Mover>();
        // The lambda captures nothing and takes its state as parameters, because those are copied
        // into the coroutine's frame. Captures would live in the temporary lambda, which is gone
        // after this statement, long before the routine resumes.
        mover.StartRoutine([](SceneObject* target, int* steps, bool* gone) -> Routine {
            for (;;) {
                if (*gone) ++*steps;  // must never run once the scene is gone
                target->layout.anchoredPosition.x += 1;
                co_await NextFrame{};
            }
        }(&card, &stepsAfterLoad, &loaded));
    });
    f.world.RegisterScene("Menu", [](SceneObject&) {});
    f.world.LoadScene("Table");
    f.world.Step(0.016);
    Vec2 at = f.world.FindPath("Table/card")->Position();
    f.world.Input().PointerDown(at);
    f.world.Input().PointerMove(at + Vec2{40, 0});
    f.world.LoadScene("Menu");  // while the card is dragged and the routine moves it
    // Set only once the load has returned, so that any later resume of the routine is counted in
    // stepsAfterLoad.
    loaded = true;
    // The pointer goes on moving and is released after its target has gone. ended must stay at the
    // 1 it got from the load.
    f.world.Input().PointerMove(at + Vec2{80, 0});
    f.world.Input().PointerUp(at + Vec2{80, 0});
    for (int i = 0; i < 5; ++i) f.world.Step(0.016);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(stepsAfterLoad, 0);
    EXPECT_EQ(f.world.ExceptionCount(), 0);
}

// Components that, as they go, destroy objects elsewhere in the tree (as a store takes its models away) and
// leave a new object beside their own: however the tree is torn down (the world ending, a destroy outside a
// step, a scene load), nothing is freed or moved under the walk, and every object is destroyed once.
TEST(World, ObjectsDestroyedOrMadeWhileATreeIsTornDownAreDestroyedOnce) {
    struct TidiesUp : Component {
        // References that can be tested, because the walk may have destroyed some of these objects
        // before OnDisable gets to them.
        std::vector<Ref<SceneObject>> others;
        std::vector<std::string>* log = nullptr;
        void OnDisable() override {
            for (auto& other : others)
                if (other) other->Destroy();
        }
        void OnDestroy() override {
            if (Owner().Parent()) Owner().Parent()->AddChild("left behind").Add<Recorder>(log);
        }
    };
    enum class Ending { World, Destroy, SceneLoad };
    for (Ending ending : {Ending::World, Ending::Destroy, Ending::SceneLoad}) {
        SCOPED_TRACE(static_cast<int>(ending));
        // Outside the inner block, so the recorders can still write to it when the fixture ends
        // there. For Ending::World that end of scope is the whole teardown.
        std::vector<std::string> log;
        {
            Fixture f;
            f.world.RegisterScene("Next", [](SceneObject&) {});
            f.world.RegisterScene("Table", [&](SceneObject& root) {
                std::vector<SceneObject*> made;
                for (const char* name : {"a", "b", "c", "d"}) {
                    auto& o = root.AddChild(name);
                    o.Add<Recorder>(&log);
                    // Each of the four objects carries one recorder and has three parts with one
                    // each: 4 × (1 + 3) = 16.
                    for (int i = 0; i < 3; ++i) o.AddChild("part").Add<Recorder>(&log);
                    made.push_back(&o);
                }
                // b tidies away its siblings c and d and a part of a.
                auto& tidy = made[1]->Add<TidiesUp>();
                tidy.log = &log;
                tidy.others = {Ref<SceneObject>(made[2]), Ref<SceneObject>(made[3]),
                               Ref<SceneObject>(made[0]->Children()[1].get())};
            });
            f.world.LoadScene("Table");
            f.world.Step(0.016);
            // Drops what building and the first step logged, so that the count covers the teardown
            // alone.
            log.clear();
            if (ending == Ending::Destroy) f.world.FindPath("Table")->Destroy();
            if (ending == Ending::SceneLoad) f.world.LoadScene("Next");
        }
        // The 16 objects made with the scene and the one left behind.
        EXPECT_EQ(std::count(log.begin(), log.end(), "destroy"), 17);
    }
}
