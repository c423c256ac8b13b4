/*
 * Tests the scroll table and the smaller interface widgets: buttons, text fills, movers, spinners
 * and sprite lists. Table cases use a fixture with a view and a content object and tap rows
 * through the world's pointer input. The other cases build their objects directly in a CoreWorld,
 * calling StartMain where sound or player variables are needed. Most effects appear only after
 * time has passed, so a case sets fields, advances frames and then looks.
 */
#include <gtest/gtest.h>

#include "core/widgets/scroll_table.h"
#include "core/widgets/widgets.h"
#include "core_fixture.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace tarvik {
namespace {

using engine::SceneObject;
using engine::Vec2;
using testing::CoreWorld;

struct Table : ::testing::Test {
    Table() {
        auto& root = f.world.CreateRoot("Leaderboard");
        auto& view = root.AddChild("View");
        view.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400});
        content = &view.AddChild("Content");
        // The content starts with no height, so whatever height it has later comes from the rows.
        content->Anchor({0.5f, 1}, {0.5f, 1}, {0, 0}, {600, 0});
        table = &view.Add<ScrollTable>();
        table->rowHeight = 50;
        table->OnRowTap.Add([this](int i) { taps.push_back(i); });
    }
    void TapRow(int position) {
        // Goes down by 25, half of the fixture's row height of 50, to hit the middle of the row.
        // With another row height this offset would have to change too.
        Vec2 p = table->GetRow(position)->Position() - Vec2{0, 25};
        f.world.Input().PointerDown(p);
        f.world.Input().PointerUp(p);
    }
    CoreWorld f;
    SceneObject* content;
    ScrollTable* table;
    std::vector<int> taps;
};

TEST_F(Table, RowsStackDownwardAndReportTheirCreationIndex) {
    for (int i = 0; i < 3; ++i) table->AddRow();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(table->GetRow(i)->Name(), "Row" + std::to_string(i));
        EXPECT_EQ(table->GetRow(i)->layout.anchoredPosition, Vec2(0, -50.f * i));
    }
    // Three rows of 50 make 150; after one is removed below, the content shrinks to 100.
    EXPECT_EQ(content->Size().y, 150);
    f.world.Step(0.016);
    TapRow(2);
    table->RemoveRow(0);
    // Neither -1 nor the count itself, one past the last row, names a row. Both calls change
    // nothing, which is why two rows remain.
    table->RemoveRow(-1);
    table->RemoveRow(table->rowsNumber);
    EXPECT_EQ(table->rowsNumber, 2);
    EXPECT_EQ(table->GetRow(1)->layout.anchoredPosition, Vec2(0, -50));
    f.world.Step(0.016);
    // The row now at position 1 was created as number 2 and still reports 2, so the reported index
    // does not follow the position.
    TapRow(1);
    EXPECT_EQ(taps, (std::vector<int>{2, 2}));
    EXPECT_EQ(content->Size().y, 100);
}

TEST_F(Table, FollowsItsSettingsFromFrameToFrame) {
    // Writing the field is enough: the table compares it with its rows on the next frame and adds
    // or removes what differs.
    table->rowsNumber = 5;
    f.world.Step(0.016);
    EXPECT_EQ(content->ChildCount(), 5u);
    table->rowsNumber = 2;
    table->rowHeight = 80;
    f.world.Step(0.016);
    f.world.Step(0.016);
    EXPECT_EQ(content->ChildCount(), 2u);
    EXPECT_EQ(table->GetRow(1)->Size().y, 80);
    EXPECT_EQ(table->GetRow(1)->layout.anchoredPosition, Vec2(0, -80));
    // Two rows at the new height of 80 give 160, with the second one starting at -80.
    EXPECT_EQ(content->Size().y, 160);
    // An object built elsewhere becomes a child of the new row and keeps its own offset of (12,
    // -3) instead of being moved to the row's origin.
    auto& mine = f.world.CreateRoot("Entry");
    mine.layout.anchoredPosition = {12, -3};
    auto& row = table->AddRow(mine);
    EXPECT_EQ(mine.Parent(), &row);
    EXPECT_EQ(mine.layout.anchoredPosition, Vec2(12, -3));
    EXPECT_EQ(f.world.ExceptionCount(), 0);
}

TEST(Widgets, AOneShotButtonTapsOnceAndRelaysCanBeSilenced) {
    CoreWorld f;
    auto& o = f.world.CreateRoot("Play");
    auto& press = o.Add<engine::Button>();
    auto& button = o.Add<ButtonController>();
    int taps = 0;
    button.OnTap.Add([&] { ++taps; });
    f.world.Step(0.016);
    // A button is single-use unless told otherwise, so three presses in a row give one tap.
    for (int i = 0; i < 3; ++i) press.Press();
    f.Run(0.2);
    EXPECT_EQ(taps, 1);
    // The flag is looked at on each press, so a button that was already used up works again once
    // it is set.
    button.isReusable = true;
    press.Press();
    f.Run(0.2);
    EXPECT_EQ(taps, 2);
    EXPECT_TRUE(f.ports.audio->played.empty()) << "no sound service, no sound";

    auto& relay = o.Add<ClickHandler>();
    int clicks = 0;
    relay.onClick.Add([&](engine::PointerData&) { ++clicks; });
    engine::PointerData data;
    relay.disableHandler = true;
    // Called directly, without pointer input, so only the disable flag can keep the click from
    // being passed on.
    relay.OnPointerClick(data);
    EXPECT_EQ(clicks, 0);
}

TEST(Widgets, AnimatedButtonsDipBeforeTheyReactAndPulseWhileAsked) {
    CoreWorld f;
    f.StartMain();
    auto& o = f.world.CreateRoot("Play");
    // A resting scale other than 1 shows whether dip and pulse are relative to the object's own
    // scale and return to it.
    o.localScale = {2, 2, 1};
    auto& press = o.Add<engine::Button>();
    auto& button = o.Add<ButtonController>();
    button.isReusable = true;
    int taps = 0;
    button.OnTap.Add([&] { ++taps; });
    f.world.Step(0.016);
    ASSERT_NE(button.animator(), nullptr);
    auto& anim = *button.animator();

    press.Press();
    // At 0.05 s the dip is still running; by 0.15 s it is over and the tap has been raised.
    f.Run(0.05);
    EXPECT_EQ(taps, 0) << "the button reacts once its dip is over";
    EXPECT_LT(o.localScale.x, 2);
    f.Run(0.1);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(o.localScale.x, 2) << "back at its own resting scale";
    EXPECT_EQ(f.ports.audio->played, (std::vector<std::string>{"button-press"}));

    button.enableBlinking = true;
    f.Run(0.45);
    EXPECT_EQ(anim.State(), "Blink");
    EXPECT_GT(o.localScale.x, 2);
    // A tap cuts the pulse short; the pulse comes back after it.
    press.Press();
    f.Run(0.2);
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(anim.State(), "Blink");
    f.Run(0.3);
    // Switching the pulse off takes effect within one frame, and the scale goes straight back to 2
    // without finishing the swing.
    button.enableBlinking = false;
    f.world.Step(0.016);
    EXPECT_EQ(anim.State(), "Idle");
    EXPECT_EQ(o.localScale.x, 2);
    // Switched on and off again within one tap, the pulse leaves nothing behind.
    press.Press();
    button.enableBlinking = true;
    f.world.Step(0.016);
    button.enableBlinking = false;
    f.Run(0.3);
    EXPECT_EQ(anim.State(), "Idle");

    // With effects off the tap still comes, in silence.
    f.audio->SetAudioOnOff(false);
    f.ports.audio->played.clear();
    press.Press();
    f.Run(0.2);
    // Four presses, four taps: the third came from the press during which the pulse was switched
    // on and off.
    EXPECT_EQ(taps, 4);
    EXPECT_TRUE(f.ports.audio->played.empty());
    EXPECT_EQ(f.world.ExceptionCount(), 0);
}

TEST(Widgets, TextFillShowsTheTextOrElseTheNumber) {
    CoreWorld f(true);
    f.StartMain();
    f.metrics->SetVariable("saved_game", "abc");
    f.metrics->SetVariable("coins", 0);
    auto& o = f.world.CreateRoot("Value");
    auto& label = o.Add<engine::Label>();
    auto& fill = o.Add<SimpleTextFill>();
    fill.prefix = "<";
    fill.postfix = ">";
    fill.VariablesKey = "saved_game";
    fill.forceUpdate();
    EXPECT_EQ(label.Text(), "<abc>");
    // Forced to Number, the fill ignores the stored "abc" and shows the variable's numeric side,
    // which is 0.
    fill.VariableType = SimpleTextFill::varType::Number;
    fill.forceUpdate();
    EXPECT_EQ(label.Text(), "<0>");
    // Auto prefers a text and falls back to the number; "coins" was given no text, so its number
    // is shown.
    fill.VariableType = SimpleTextFill::varType::Auto;
    fill.VariablesKey = "coins";
    f.metrics->SetVariable("coins", 12.5);
    fill.forceUpdate();
    EXPECT_EQ(label.Text(), "<12.5>");
    // This is 2^24 + 1, the first whole number a float cannot hold. Passing through a float would
    // show 16777216.
    f.metrics->SetVariable("coins", 16777217);
    fill.forceUpdate();
    EXPECT_EQ(label.Text(), "<16777217>") << "whole numbers keep every digit";
}

TEST(Widgets, TheMoverGlidesToItsTargetAndKeepsAHalfTarget) {
    CoreWorld f;
    auto& root = f.world.CreateRoot("Root");
    auto& selector = root.AddChild("Selector");
    selector.SetLocalPosition({40, 0});
    auto& move = selector.Add<SimpleObjectMove>();
    // Only the local y is given a target. The local x target remains 0, so the object also slides
    // from 40 to 0.
    move.targetLocalY = -120;
    f.Run(0.1);
    EXPECT_GT(selector.LocalPosition().y, -120);
    EXPECT_LT(selector.LocalPosition().y, -20);
    f.Run(2);
    EXPECT_NEAR(selector.LocalPosition().y, -120, 0.5);
    EXPECT_NEAR(selector.LocalPosition().x, 0, 0.5) << "a zero target is glided toward";
    EXPECT_EQ(move.targetLocalY, -120) << "completion needs both targets";
    EXPECT_TRUE(selector.IsAlive());

    // Clearing the half-finished local target first leaves the mover with just the x and y pair,
    // which it can complete.
    move.targetLocalY = 0;
    move.targetX = 30;
    move.targetY = 30;
    move.selfDestroyOnComplete = true;
    move.selfDestroyType = "XY";
    // The Ref turns false once the object is destroyed, while the plain reference must not be used
    // from then on.
    engine::Ref<SceneObject> alive(&selector);
    f.Run(2);
    EXPECT_FALSE(alive);
}

TEST(Widgets, SpinnerTurnsOnlyWhileShownAndSpritesAreFoundOrNot) {
    CoreWorld f;
    auto& o = f.world.CreateRoot("Spinner");
    o.Add<Spinner>();
    f.Run(0.5);
    // Whole frames are run: 0.5 / 0.016 is 31.25, hence 32 frames, and 180 degrees a second over
    // 0.512 s makes -92.16.
    EXPECT_NEAR(o.localRotation, -180 * 0.016 * 32, 0.01);
    o.SetActive(false);
    float at = o.localRotation;
    f.Run(0.5);
    EXPECT_EQ(o.localRotation, at);

    auto& sprites = o.Add<SpritesCollection>();
    // Thirteen entries, 0 to 12, so index 12 is the last valid one and 13 the first that yields
    // nothing.
    for (int i = 0; i < 13; ++i) sprites.sprites.push_back("avatars/" + std::to_string(i));
    EXPECT_EQ(sprites.GetSprite(12), "avatars/12");
    EXPECT_EQ(sprites.GetSprite(13), std::nullopt);
    EXPECT_EQ(sprites.GetSprite("7"), "avatars/7");
    // The string must match in full: "70" may not settle for the entry ending in 7.
    EXPECT_EQ(sprites.GetSprite("70"), std::nullopt);
}

}  // namespace
}  // namespace tarvik
