/*
 * Drives a text field through the world's input, as a player would, and checks its text, caret,
 * label and events. Typed text and keys go to the world rather than to the field, so they arrive
 * only while the field has the focus. The fixture records each change and submit in order, which
 * lets a test show that an edit without effect reports nothing. Edits show in the label at once,
 * while the caret's blinking needs frames to pass.
 */
#include "engine/ui/text_field.h"

#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

struct FieldFixture : uitest::UiFixture {
    TextField& field;
    std::vector<std::string> changes, submits;
    FieldFixture() : field(root.AddChild("Name").Add<TextField>()) {
        // Half the width is 300, so a tap 250 right of the centre still lands on the field.
        field.Owner().SetSize({600, 60});
        field.onChange.Add([this](const std::string& t) { changes.push_back(t); });
        field.onSubmit.Add([this](const std::string& t) { submits.push_back(t); });
        Frames(1);
    }
    Vec2 Center() const { return field.Owner().Position(); }
    void Type(const std::string& s) { world.Input().TextInput(s); }
    void Key(int k) { world.Input().Key(k); }
};

}  // namespace

TEST(TextField, TapFocusesAndEditsWorkByCodePointAtTheCaret) {
    FieldFixture f;
    f.Type("ignored");  // nothing has the focus yet
    EXPECT_EQ(f.field.Text(), "");
    f.Tap(f.Center());
    ASSERT_TRUE(f.field.Focused());
    f.Type("Привет");
    f.Key(kKeyLeft);
    f.Key(kKeyLeft);
    // Two steps left from 6 put the caret at 4, between в and е; the insert moves it to 5. The
    // index counts code points: those five letters take ten bytes.
    f.Type("ü");
    EXPECT_EQ(f.field.Text(), "Привüет");
    EXPECT_EQ(f.field.CaretIndex(), 5);
    f.Key(kKeyBackspace);  // the ü
    f.Key(kKeyDelete);     // the е
    EXPECT_EQ(f.field.Text(), "Привт");
    f.Key(kKeyHome);
    f.Key(kKeyBackspace);  // nothing before the caret
    f.Key(kKeyDelete);
    EXPECT_EQ(f.field.Text(), "ривт");
    f.Key(kKeyEnd);
    f.Key(kKeyRight);  // already at the end
    f.Type("!");
    EXPECT_EQ(f.field.Text(), "ривт!");
    // Six entries for the six edits that changed something. The unfocused typing, the Backspace at
    // the start and the Right at the end add none.
    EXPECT_EQ(f.changes, (std::vector<std::string>{"Привет", "Привüет", "Привет", "Привт", "ривт", "ривт!"}));
    EXPECT_EQ(f.field.TextLabel().Text(), "ривт!");
    f.Key(kKeyReturn);
    EXPECT_EQ(f.submits, (std::vector<std::string>{"ривт!"}));
}

TEST(TextField, PasteAndTypingKeepToTheLimitAndToOneLine) {
    FieldFixture f;
    f.field.characterLimit = 8;
    f.field.Focus();
    f.ports.device->clipboard = "ab\ncd\tё";
    f.Key(kKeyPaste);
    // The line break and the tab are dropped, and the text on either side is joined.
    EXPECT_EQ(f.field.Text(), "abcdё");
    f.Key(kKeyHome);
    // Five of the eight places are taken, so the new input is cut after "<b>" and the text already
    // there stays whole.
    f.Type("<b>12345");  // only three fit
    EXPECT_EQ(f.field.Text(), "<b>abcdё");
    EXPECT_EQ(f.field.CaretIndex(), 3);
    std::size_t before = f.changes.size();
    f.Type("x");
    EXPECT_EQ(f.changes.size(), before) << "a full field does not change";
    // Tags show as typed.
    EXPECT_TRUE(f.field.TextLabel().literal);
    f.field.SetText("far too long a text");
    // SetText keeps to the limit as well, trailing space included, and leaves the caret at the
    // end.
    EXPECT_EQ(f.field.Text(), "far too ");
    EXPECT_EQ(f.field.CaretIndex(), 8);
    f.Type(std::string("\xff\xfe", 2));  // broken UTF-8 is dropped, not stored
    EXPECT_EQ(f.field.Text(), "far too ");
}

TEST(TextField, PasswordShowsDotsAndPlaceholderShowsWhenEmpty) {
    FieldFixture f;
    f.field.password = true;
    f.field.SetPlaceholder("password");
    f.Frames(1);
    EXPECT_TRUE(f.field.PlaceholderLabel().Owner().ActiveSelf());
    f.field.Focus();
    f.Type("sé<r");
    EXPECT_EQ(f.field.Text(), "sé<r");
    // One dot for each code point, so é counts once despite its two bytes; Text() still returns
    // what was typed.
    EXPECT_EQ(f.field.TextLabel().Text(), "\u2022\u2022\u2022\u2022");
    EXPECT_FALSE(f.field.PlaceholderLabel().Owner().ActiveSelf());
    f.field.SetText("");
    EXPECT_TRUE(f.field.PlaceholderLabel().Owner().ActiveSelf());
}

TEST(TextField, CaretBlinksFollowsEditsAndGoesWhereTapped) {
    FieldFixture f;
    f.field.SetText("abcdef");
    f.Frames(1);
    EXPECT_FALSE(f.field.Caret().ActiveSelf()) << "no caret without focus";
    f.Tap(f.Center() + Vec2{250, 0});  // right of the text
    EXPECT_EQ(f.field.CaretIndex(), 6);
    f.Frames(1);
    EXPECT_TRUE(f.field.Caret().ActiveSelf());
    f.Frames(30);  // half a second on: the dark half of the blink
    EXPECT_FALSE(f.field.Caret().ActiveSelf());
    // The edit restarts the blink. Counted from here, the caret is lit at 15 frames, dark at 45
    // and lit again at 75.
    f.Type("g");  // typing shows it at once
    EXPECT_TRUE(f.field.Caret().ActiveSelf());
    f.Frames(15);
    EXPECT_TRUE(f.field.Caret().ActiveSelf());
    f.Frames(30);
    EXPECT_FALSE(f.field.Caret().ActiveSelf());
    f.Frames(30);
    EXPECT_TRUE(f.field.Caret().ActiveSelf());

    // The caret stands just after the glyphs before it: 32-unit text, 0.55 wide a glyph.
    Vec2 textLeft =
        f.field.TextLabel().Owner().WorldMatrix().Apply({f.field.TextLabel().Owner().LocalRect().x, 0});
    f.field.SetCaretIndex(2);
    EXPECT_NEAR(f.field.Caret().Position().x - textLeft.x, 2 * 0.55f * 32, 0.01f);
    // A glyph is 17.6 units wide, so this tap at 59.84 falls in the fourth glyph, nearer its left
    // edge at 52.8 than its right at 70.4, and the caret goes to 3.
    f.Tap({textLeft.x + 0.55f * 32 * 3.4f, f.Center().y});
    EXPECT_EQ(f.field.CaretIndex(), 3);

    f.Tap({10, 10});  // elsewhere: focus goes
    EXPECT_FALSE(f.field.Focused());
    f.Frames(1);
    EXPECT_FALSE(f.field.Caret().ActiveSelf());
    f.field.interactable = false;
    f.Tap(f.Center());
    EXPECT_FALSE(f.field.Focused());
}
