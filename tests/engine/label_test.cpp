#include "engine/ui/label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/draw.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// Headless glyphs at size 20: 11 units wide, a space 6; lines 24 high.
struct LabelFixture : uitest::UiFixture {
    Label& label;
    explicit LabelFixture(Vec2 box, std::string text, float size = 20)
        : label(root.AddChild("Caption").Add<Label>(std::move(text), size)) {
        label.Owner().SetSize(box);
    }
    // The drawn glyphs as rectangles, in drawing order.
    std::vector<Rect> Glyphs() {
        DrawList list;
        world.Draw(list);
        std::vector<Rect> out;
        for (std::size_t i = 0; i + 3 < list.vertices.size(); i += 4) {
            auto& a = list.vertices[i];
            auto& c = list.vertices[i + 2];
            out.push_back({a.x, a.y, c.x - a.x, c.y - a.y});
        }
        return out;
    }
    std::uint32_t FirstColor() {
        DrawList list;
        world.Draw(list);
        return list.vertices.empty() ? 0 : list.vertices[0].color;
    }
    int Lines() {
        std::set<float> tops;
        for (auto& g : Glyphs()) tops.insert(g.y + g.h);
        return static_cast<int>(tops.size());
    }
    Rect Box() const {
        Vec2 p = label.Owner().Position();
        Vec2 s = label.Owner().Size();
        return {p.x - s.x / 2, p.y - s.y / 2, s.x, s.y};
    }
};

}  // namespace

TEST(Label, WrapsAtSpacesAndShrinksOnlyWhenItMust) {
    LabelFixture f({80, 100}, "aaa bbb ccc");
    auto glyphs = f.Glyphs();
    ASSERT_EQ(glyphs.size(), 9u);  // spaces draw nothing
    EXPECT_EQ(f.Lines(), 2);
    EXPECT_EQ(f.label.ShownSize(), 20);
    EXPECT_GT(glyphs[0].y, glyphs[6].y) << "the third word goes below";
    EXPECT_NEAR(glyphs[6].x, glyphs[0].x + (72 - 33) / 2.f, 1) << "each line is centred on its own width";
    for (auto& g : glyphs) EXPECT_LE(g.x + g.w, f.Box().x + f.Box().w + 1);

    // Too many lines for the box: smaller, never below the floor, and no longer overflowing.
    f.label.SetText("aaa bbb ccc ddd eee fff ggg hhh iii jjj");  // five lines, 120 high
    f.label.minSize = 8;
    EXPECT_LT(f.label.ShownSize(), 20);
    EXPECT_GE(f.label.ShownSize(), 8);
    EXPECT_FALSE(f.label.Overflows());
    float h = 0;
    for (auto& g : f.Glyphs()) h = std::max(h, f.Box().y + f.Box().h - g.y);
    EXPECT_LE(h, 100 + 1);

    // Not wrapping, a line too wide shrinks instead.
    f.label.wrap = false;
    f.label.SetText("aaaaaaaaaa");  // 110 at size 20
    EXPECT_LT(f.label.ShownSize(), 80.f / (10 * 0.55f) + 0.01f);
    EXPECT_EQ(f.Lines(), 1);
}

TEST(Label, AWordWiderThanTheBoxShrinksRatherThanBreak) {
    LabelFixture f({60, 100}, "abcdefghij");  // 110 wide at size 20, two lines would fit in height
    EXPECT_EQ(f.Lines(), 1);
    EXPECT_LE(f.label.ShownSize() * 0.55f * 10, 60 + 0.01f);
    EXPECT_FALSE(f.label.Overflows());
    // At the floor the word still does not fit: it breaks, and says that it overflows.
    f.label.minSize = 15;
    f.label.SetText("abcdefghijk");
    EXPECT_EQ(f.label.ShownSize(), 15);
    EXPECT_GT(f.Lines(), 1);
    EXPECT_TRUE(f.label.Overflows());
}

TEST(Label, AlignmentAndColourChangesShowOnTheNextDraw) {
    LabelFixture f({200, 50}, "abc");
    Rect box = f.Box();
    struct Case {
        Label::Align align;
        float left;
    } cases[] = {{Label::Align::Left, box.x},
                 {Label::Align::Center, box.x + 100 - 16.5f},
                 {Label::Align::Right, box.x + 200 - 33}};
    for (auto& c : cases) {
        f.label.align = c.align;
        auto glyphs = f.Glyphs();
        ASSERT_EQ(glyphs.size(), 3u);
        EXPECT_NEAR(glyphs[0].x, c.left, 1) << static_cast<int>(c.align);
    }
    f.label.SetText("abc  ");  // trailing spaces do not count
    EXPECT_NEAR(f.Glyphs()[0].x, box.x + 200 - 33, 1);
    f.label.valign = Label::VAlign::Top;
    EXPECT_NEAR(f.Glyphs()[0].y + f.Glyphs()[0].h, box.y + 50 - 24 * 0.78f + 16, 1);
    f.label.color = Color(1, 0, 0, 1);
    EXPECT_EQ(f.FirstColor(), Color(1, 0, 0, 1).Packed());
    f.label.color = Color(0, 0, 1, 0.5f);
    EXPECT_EQ(f.FirstColor(), Color(0, 0, 1, 0.5f).Packed());
    // A coloured span keeps its own colour and takes the label's alpha.
    f.label.SetText("<color=#00FF00>a</color>");
    EXPECT_EQ(f.FirstColor(), Color(0, 1, 0, 0.5f).Packed());
}

TEST(Label, LiteralTextShowsTagsAsTyped) {
    LabelFixture f({400, 50}, "<b>x</b><color=#FF0000>y</color>");
    EXPECT_EQ(f.Glyphs().size(), 2u);
    EXPECT_EQ(Label::StripTags(f.label.Text()), "xy");
    f.label.literal = true;
    EXPECT_EQ(f.Glyphs().size(), 32u);
    // An unknown or broken tag is text in rich mode as well.
    f.label.literal = false;
    f.label.SetText("<wave>a<color=#XYZ>b");
    EXPECT_EQ(f.Glyphs().size(), 20u);
    // Escaped text shows its tags while the rest stays rich.
    f.label.SetText("<b>" + Label::Escape("<b>") + "</b>");
    EXPECT_EQ(f.Glyphs().size(), 3u);
}

// Names and chat come from outside: every malformed sequence is one U+FFFD, never the character it imitates,
// and what follows it is read on its own.
TEST(Label, TextFromOutsideIsDecodedStrictly) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u32string decoded;
    };
    const Case cases[] = {
        {"well formed, one to four bytes", "a\xD0\x81\xE2\x82\xAC\xF0\x9F\x83\x8F",
         U"a\u0401\u20AC\U0001F0CF"},
        {"overlong NUL", "a\xC0\x80z", U"a\uFFFDz"},
        {"overlong slash in three bytes", "\xE0\x80\xAF", U"\uFFFD"},
        {"overlong in four bytes", "\xF0\x82\x82\xAC", U"\uFFFD"},
        {"high surrogate", "\xED\xA0\x80!", U"\uFFFD!"},
        {"low surrogate", "\xED\xBF\xBF", U"\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD"},
        {"no lead byte can start F8 or FF", "\xF8\xFF", U"\uFFFD\uFFFD"},
        {"a lone continuation byte", "\x80x", U"\uFFFDx"},
        {"a sequence cut by a letter", "\xE2\x28\xA1", U"\uFFFD(\uFFFD"},
        {"a sequence cut by the end", "ok\xE2\x82", U"ok\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToUtf32(c.bytes), c.decoded) << c.what;
        // What the label writes back is valid again: the replacement, not the bytes.
        EXPECT_EQ(Utf8ToUtf32(Utf32ToUtf8(Utf8ToUtf32(c.bytes))), c.decoded) << c.what;
    }
    EXPECT_EQ(Utf32ToUtf8(U"\xD800\x110000"), "\xEF\xBF\xBD\xEF\xBF\xBD");
}
