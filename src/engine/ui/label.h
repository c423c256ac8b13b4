#pragma once
// Text in a box: rich text (<color=#RRGGBB>, <size=N>, <b>), wrapping, alignment and shrink to fit.
// Text from outside (names, chat) is shown literally: set `literal` and tags are drawn as typed.

#include <string>
#include <vector>

#include "engine/ports.h"
#include "engine/ui/graphic.h"

namespace engine {

class Label : public Graphic {
  public:
    enum class Align { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };

    Label() = default;
    explicit Label(std::string text, float size = 32) : size_(size), text_(std::move(text)) {}

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    void SetFontSize(float size);
    void SetFace(FontFace face);
    FontFace Face() const { return face_; }

    Align align = Align::Center;
    VAlign valign = VAlign::Middle;
    bool wrap = true;
    // Shrinks the text down to minSize (never below) so that it fits its box; it is never cut.
    bool shrinkToFit = true;
    float minSize = 10;
    bool literal = false;
    float lineSpacing = 1.0f;
    // A soft shadow below and to the right, as light falls from the top left.
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.35f};

    // The size the text needs at its current font size, in local units, wrapped to the box's width.
    Vec2 PreferredSize();
    // The font size actually used after shrinking.
    float ShownSize();
    // True when the laid-out text does not fit its box even at the smallest size.
    bool Overflows();
    void Draw(DrawContext& ctx) override;

    // A text's rich tags taken out, for measuring and tests.
    static std::string StripTags(const std::string& text);
    // Escapes a text so that tags in it show literally inside rich text.
    static std::string Escape(const std::string& text);

  private:
    struct Glyph {
        char32_t cp;
        float x, y;  // pen position on the baseline, local units
        float size;
        bool bold;
        Color color;  // a <color> tag's; untagged glyphs take the label's colour when drawn
        bool tagged;
    };
    struct Layout {
        std::vector<Glyph> glyphs;
        float width = 0, height = 0;
        float size = 0;
        bool overflow = false;
        bool brokeWord = false;  // a word wider than the box was broken inside
    };
    // The public settings a layout depends on, to redo it when one changes.
    struct Settings {
        Align align;
        bool wrap, shrinkToFit, literal;
        float minSize, lineSpacing;
        bool operator==(const Settings&) const = default;
    };
    Settings CurrentSettings() const { return {align, wrap, shrinkToFit, literal, minSize, lineSpacing}; }
    void Relayout(float pixelScale);
    bool LayOut(float size, float pixelScale, float boxWidth, Layout& out);

    float size_ = 32;
    std::string text_;
    FontFace face_ = FontFace::Body;
    Layout layout_;
    bool dirty_ = true;
    Vec2 laidBox_{-1, -1};
    float laidScale_ = -1;
    Settings laidSettings_{};
};

std::u32string Utf8ToUtf32(const std::string& s);
std::string Utf32ToUtf8(const std::u32string& s);

}  // namespace engine
