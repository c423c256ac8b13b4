/*
 * Follows level-up banners from a PlayerEvent on the bus to their removal from the canvas. The
 * fixture registers the template first, then loads a scene with a canvas, since banners appear as
 * children of it. Banners reads them back in child order, so the newest is last.
 */
#include <gtest/gtest.h>

#include "core/widgets/notice.h"
#include "core_fixture.h"
#include "engine/ui/label.h"

namespace tarvik {
namespace {

using engine::Vec2;
using testing::CoreWorld;

struct LevelUp : ::testing::Test {
    LevelUp() {
        f.world.RegisterTemplate("Notice", BuildNotice);
        f.StartMain();
        f.world.LoadScene("SinglePlayer");
        f.world.Step(0.016);
        canvas = f.Find("Canvas");
    }
    std::vector<engine::SceneObject*> Banners() {
        std::vector<engine::SceneObject*> out;
        // A banner that has been sent away may still be listed as a child, so dead ones are
        // filtered out.
        for (auto& c : canvas->Children())
            if (c->IsAlive() && c->Name() == "Notice") out.push_back(c.get());
        return out;
    }
    void Raise(int level) { f.bus->Invoke(PlayerEvent{PlayerEvent::EventName::NewLevel, level}); }
    CoreWorld f;
    engine::SceneObject* canvas = nullptr;
};

TEST_F(LevelUp, TheBannerSlidesInNamesTheLevelStaysAndLeaves) {
    Raise(7);
    auto banners = Banners();
    ASSERT_EQ(banners.size(), 1u);
    auto& banner = *banners[0];
    EXPECT_EQ(banner.FindDescendant("DigitsLabel")->Get<engine::Label>()->Text(), "7");
    f.Run(0.25);
    EXPECT_EQ(banner.layout.anchoredPosition, Vec2(0, -(150 + 50)));
    EXPECT_EQ(banner.FindDescendant("InfoLabel")->Get<engine::Label>()->Text(), "You have reached level 7");
    // Goes from 0.256 s to 3.168 s after the event, with the banner still up; the next 0.4 s ends
    // at 3.568 s, with it gone.
    f.Run(2.9);
    EXPECT_EQ(Banners().size(), 1u);
    f.Run(0.4);
    EXPECT_TRUE(Banners().empty());
    EXPECT_EQ(f.world.ExceptionCount(), 0);
}

TEST_F(LevelUp, SeveralLevelsGiveSeveralBannersAndATapSendsOneAway) {
    Raise(3);
    Raise(4);
    ASSERT_EQ(Banners().size(), 2u);
    EXPECT_EQ(Banners()[1]->FindDescendant("DigitsLabel")->Get<engine::Label>()->Text(), "4")
        << "the second over the first";
    f.Run(0.5);
    // A real tap lands on the topmost banner.
    auto* top = Banners()[1];
    Vec2 p = top->Position() + Vec2{0, 75};
    f.world.Input().PointerDown(p);
    f.world.Input().PointerUp(p);
    f.Run(0.3);
    ASSERT_EQ(Banners().size(), 1u);
    EXPECT_EQ(Banners()[0]->FindDescendant("DigitsLabel")->Get<engine::Label>()->Text(), "3");
}

TEST_F(LevelUp, ATapWhileSlidingInEndsTheBannerWithTheFirstSlide) {
    Raise(9);
    f.world.Step(0.016);
    engine::PointerData tap;
    // Calls the handler directly, one frame into the slide, without going through pointer input.
    Banners()[0]->Get<Notice>()->OnClick(tap);
    // Gone 0.272 s after the event, where an untouched banner outlasts 3 s.
    f.Run(0.25);
    EXPECT_TRUE(Banners().empty());
}

}  // namespace
}  // namespace tarvik
