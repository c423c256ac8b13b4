/*
 * Decodes UTF-8, parses rich tags into spans, lays them out as positioned glyphs and draws one
 * quad for each glyph that has a bitmap. Setters mark the layout dirty; Relayout() checks that
 * flag, the box, the scale and the public settings, and calls LayOut() again only on a difference.
 * LayOut() works in local units with y going down from 0 at the top of the text, and Draw() adds
 * the box's origin and the matrix. Shrinking repeats the whole layout, because line breaks move
 * with the size.
 */
#include "engine/ui/label.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <utf8.h>

#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

constexpr char32_t kReplacement = 0xFFFD;

// Text reaches labels from outside (names, chat from peers), so it is decoded strictly: an overlong form, a
// surrogate, a code point beyond U+10FFFF or a cut sequence is one U+FFFD, never the character it imitates.
std::u32string Utf8ToUtf32(const std::string& s) {
    // Repair goes first because utf8to32 throws on invalid input; after it the conversion cannot
    // meet any.
    std::string valid;
    valid.reserve(s.size());
    utf8::replace_invalid(s.begin(), s.end(), std::back_inserter(valid), kReplacement);
    std::u32string out;
    out.reserve(valid.size());
    utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(out));
    return out;
}

// A code point that UTF-8 cannot carry is written as U+FFFD, so that the text stays valid.
std::string Utf32ToUtf8(const std::u32string& s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : s) {
        const bool encodable = cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        utf8::append(encodable ? cp : kReplacement, std::back_inserter(out));
    }
    return out;
}

namespace {

struct Span {
    std::u32string text;
    Color color;
    float sizeFactor;    // relative to the label's size
    float absoluteSize;  // > 0 when a <size=N> is in force
    bool bold;
    bool tagged;  // inside a <color> tag
};

bool ParseHex(const std::string& hex, Color& out) {
    std::string h = hex[0] == '#' ? hex.substr(1) : hex;
    if (h.size() != 6 && h.size() != 8) return false;
    // stoul alone would accept a sign, leading blanks or a prefix, as in 0x12ab, so each character
    // is checked first.
    for (char ch : h)
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
    auto v = std::stoul(h, nullptr, 16);
    if (h.size() == 6)
        out = Color::Hex(static_cast<std::uint32_t>(v));
    else
        out = Color::Hex(static_cast<std::uint32_t>(v >> 8), (v & 0xFF) / 255.f);
    return true;
}

// Splits rich text into spans; an unknown or broken tag stays as text.
std::vector<Span> Parse(const std::string& text, Color base, bool literal) {
    std::vector<Span> spans;
    // Both stacks keep a bottom entry that closing tags never pop, so back() is valid at any time;
    // the size 0 there means that no size tag is in force.
    std::vector<Color> colors{base};
    std::vector<float> sizes{0};
    int bold = 0;
    std::string pending;
    // A span takes the style in force at the flush, so each known tag flushes before it changes a
    // stack or the bold count.
    auto flush = [&] {
        if (pending.empty()) return;
        spans.push_back({Utf8ToUtf32(pending), colors.back(), 1, sizes.back(), bold > 0, colors.size() > 1});
        pending.clear();
    };
    if (literal) {
        pending = text;
        flush();
        return spans;
    }
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            auto close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag == "b") {
                    flush();
                    ++bold;
                } else if (tag == "/b") {
                    flush();
                    bold = std::max(0, bold - 1);
                } else if (tag.rfind("color=", 0) == 0) {
                    Color c = base;
                    std::string value = tag.substr(6);
                    if (!value.empty() && value.front() == '"') value = value.substr(1, value.size() - 2);
                    if (ParseHex(value, c)) {
                        flush();
                        c.a *= base.a;
                        colors.push_back(c);
                    } else {
                        known = false;
                    }
                } else if (tag == "/color") {
                    flush();
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag.rfind("size=", 0) == 0) {
                    char* end = nullptr;
                    float v = std::strtof(tag.c_str() + 5, &end);
                    // The number must fill the rest of the tag: size=20 passes, while size=20px
                    // stays as text.
                    if (v > 0 && end && *end == 0) {
                        flush();
                        sizes.push_back(v);
                    } else {
                        known = false;
                    }
                } else if (tag == "/size") {
                    flush();
                    if (sizes.size() > 1) sizes.pop_back();
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Reached for plain characters, a lone "<" and unknown tags. Only one character is taken,
        // so a good tag that starts inside a broken one is still found: in "<x<b>" the first two
        // characters stay as text and the bold tag works.
        pending += text[i++];
    }
    flush();
    return spans;
}

}  // namespace

std::string Label::StripTags(const std::string& text) {
    std::string out;
    for (auto& span : Parse(text, {}, false)) out += Utf32ToUtf8(span.text);
    return out;
}

std::string Label::Escape(const std::string& text) {
    // A zero-width space after each "<" keeps it from opening a tag.
    std::string out;
    for (char ch : text) {
        out += ch;
        // The parser then sees a tag name that begins with this character and matches none, and
        // LayOut() skips the character, so it takes no room.
        if (ch == '<') out += "\u200B";
    }
    return out;
}

void Label::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
}

void Label::SetFontSize(float size) {
    if (size == size_) return;
    size_ = size;
    dirty_ = true;
}

void Label::SetFace(FontFace face) {
    if (face == face_) return;
    face_ = face;
    dirty_ = true;
}

bool Label::LayOut(float size, float pixelScale, float boxWidth, Layout& out) {
    auto& fonts = *GetWorld().GetPorts().fonts;
    out = {};
    out.size = size;
    // Untagged text takes the label's colour when drawn, so that a colour change needs no new layout.
    auto spans = Parse(text_, Color{}, literal);
    float x = 0;
    float maxWidth = 0;
    std::vector<std::vector<Glyph>> lines(1);
    std::vector<float> lineHeights(1, 0), lineWidths(1, 0);
    // Glyphs are measured at the whole pixel size they are drawn at, then divided back to local
    // units, so layout and drawing agree: size 32 at scale 0.5 asks for 16 pixels.
    auto pixelSizeOf = [&](float s) { return std::max(1, static_cast<int>(std::lround(s * pixelScale))); };
    auto faceOf = [&](bool bold) { return bold && face_ == FontFace::Body ? FontFace::Bold : face_; };
    auto advanceOf = [&](char32_t cp, float s, bool bold) {
        int px = pixelSizeOf(s);
        return fonts.Glyph(faceOf(bold), px, cp).advance / pixelScale;
    };
    int lastBreak = -1;  // index in the current line after which it may break
    float widthAtBreak = 0;
    for (auto& span : spans) {
        // A size tag shrinks in step with the label: size=64 in a label of 32 that is laid out at
        // 16 becomes 32.
        float s = span.absoluteSize > 0 ? span.absoluteSize * (size / size_) : size * span.sizeFactor;
        auto metrics = fonts.Metrics(faceOf(span.bold), pixelSizeOf(s));
        float lh = metrics.lineHeight / pixelScale * lineSpacing;
        for (char32_t cp : span.text) {
            if (cp == U'\n') {
                lineWidths.back() = x;
                lineHeights.back() = std::max(lineHeights.back(), lh);
                maxWidth = std::max(maxWidth, x);
                lines.emplace_back();
                lineHeights.push_back(0);
                lineWidths.push_back(0);
                x = 0;
                lastBreak = -1;
                continue;
            }
            if (cp == 0x200B) continue;
            float adv = advanceOf(cp, s, span.bold);
            lineHeights.back() = std::max(lineHeights.back(), lh);
            // A space never starts a wrap, so it may hang past the edge, and an empty line takes
            // any glyph, which guarantees progress in a box narrower than one character.
            if (wrap && boxWidth > 0 && x + adv > boxWidth + 0.01f && cp != U' ' && !lines.back().empty()) {
                // Break at the last space, or inside a word that alone is wider than the box.
                std::vector<Glyph> carry;
                auto& line = lines.back();
                if (lastBreak >= 0) {
                    // The space itself is dropped: the carry starts after it and the line ends
                    // before it. If the "e" of "ab cde" does not fit, lastBreak is 2, the line
                    // keeps "ab" and "cd" moves down.
                    carry.assign(line.begin() + lastBreak + 1, line.end());
                    line.resize(lastBreak);
                    lineWidths.back() = widthAtBreak;
                } else {
                    lineWidths.back() = x;
                    out.brokeWord = true;
                }
                maxWidth = std::max(maxWidth, lineWidths.back());
                // Moves the carried glyphs to start at 0 and the pen with them: a carry from x 30
                // with the pen at 50 goes on at 20.
                float shift = carry.empty() ? 0 : carry.front().x;
                for (auto& g : carry) g.x -= shift;
                x = carry.empty() ? 0 : x - shift;
                lines.push_back(std::move(carry));
                lineHeights.push_back(lh);
                lineWidths.push_back(0);
                lastBreak = -1;
            }
            if (cp == U' ') {
                // The index of the space about to be pushed, and the pen before it, so that a
                // wrapped line's width leaves the space out.
                lastBreak = static_cast<int>(lines.back().size());
                widthAtBreak = x;
            }
            lines.back().push_back({cp, x, 0, s, span.bold, span.color, span.tagged});
            x += adv;
        }
    }
    lineWidths.back() = x;
    maxWidth = std::max(maxWidth, x);
    // An empty last line, as in empty text or after a final newline, still gets the height of the
    // label's own face and size.
    if (lineHeights.back() == 0) {
        auto metrics = fonts.Metrics(face_, pixelSizeOf(size));
        lineHeights.back() = metrics.lineHeight / pixelScale * lineSpacing;
    }
    float total = 0;
    for (float h : lineHeights) total += h;
    // Lines go down from y = 0 at the top; baselines sit at 80% of each line's height.
    float y = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float base = y - lineHeights[i] * 0.78f;
        float offset = 0;
        // Trailing spaces do not count for alignment.
        float w = lineWidths[i];
        for (auto it = lines[i].rbegin(); it != lines[i].rend() && it->cp == U' '; ++it) w = it->x;
        if (align == Align::Center) offset = -w / 2;
        if (align == Align::Right) offset = -w;
        for (auto& g : lines[i]) {
            g.x += offset;
            g.y = base;
            out.glyphs.push_back(g);
        }
        y -= lineHeights[i];
    }
    out.width = maxWidth;
    out.height = total;
    return true;
}

void Label::Relayout(float pixelScale) {
    Rect box = Owner().LocalRect();
    Vec2 boxSize{box.w, box.h};
    Settings settings = CurrentSettings();
    // The scale counts because advances come from whole pixel sizes, so the same text can measure
    // differently at another scale.
    if (!dirty_ && boxSize == laidBox_ && std::abs(pixelScale - laidScale_) < 1e-4f &&
        settings == laidSettings_)
        return;
    dirty_ = false;
    laidBox_ = boxSize;
    laidScale_ = pixelScale;
    laidSettings_ = settings;
    float size = size_;
    LayOut(size, pixelScale, box.w, layout_);
    // A word broken inside because it alone is wider than the box does not fit either: it shrinks first.
    auto fits = [&](const Layout& l) {
        // With wrapping, line breaks hold the width, so only a broken word counts as too wide;
        // half a unit of slack absorbs rounding.
        return l.height <= box.h + 0.5f && (wrap ? !l.brokeWord : l.width <= box.w + 0.5f);
    };
    if (shrinkToFit && !fits(layout_)) {
        // Step down until it fits; a word wider than the box also shrinks the text.
        while (size > minSize) {
            // From 32 the tries are 29.44, 27.08 and so on, each 8% smaller, and the last possible
            // one is exactly minSize; a label already at or under minSize is not shrunk.
            size = std::max(minSize, size * 0.92f);
            LayOut(size, pixelScale, box.w, layout_);
            if (fits(layout_)) break;
        }
    }
    layout_.overflow = !fits(layout_);
}

Vec2 Label::PreferredSize() {
    Layout l;
    float scale = std::max(0.01f, Owner().WorldMatrix().ScaleX());
    // Fills a layout of its own, so the cached one stays as it is; width 0 turns wrapping off.
    LayOut(size_, scale, wrap ? Owner().LocalRect().w : 0, l);
    return {l.width, l.height};
}

float Label::ShownSize() {
    Relayout(std::max(0.01f, Owner().WorldMatrix().ScaleX()));
    return layout_.size;
}

bool Label::Overflows() {
    Relayout(std::max(0.01f, Owner().WorldMatrix().ScaleX()));
    return layout_.overflow;
}

void Label::Draw(DrawContext& ctx) {
    if (text_.empty()) return;
    float scale = std::max(0.01f, ctx.matrix.ScaleX());
    Relayout(scale);
    Color base = Tinted(ctx);
    if (base.a <= 0.002f) return;
    Rect box = Owner().LocalRect();
    float ox = box.x + (align == Align::Left ? 0 : align == Align::Center ? box.w / 2 : box.w);
    // Glyph y runs down from 0, so top is where the first line begins: in a box from 0 to 100,
    // text 40 high in the middle starts at 70.
    float top = box.y + box.h;
    if (valign == VAlign::Middle) top = box.y + box.h / 2 + layout_.height / 2;
    if (valign == VAlign::Bottom) top = box.y + layout_.height;
    auto& fonts = *ctx.world->GetPorts().fonts;
    auto faceOf = [&](bool bold) { return bold && face_ == FontFace::Body ? FontFace::Bold : face_; };
    // Pass 0 draws all shadows and pass 1 the text, so no shadow covers a neighbouring letter.
    for (int pass = shadow ? 0 : 1; pass < 2; ++pass) {
        for (auto& g : layout_.glyphs) {
            int px = std::max(1, static_cast<int>(std::lround(g.size * scale)));
            GlyphInfo info = fonts.Glyph(faceOf(g.bold), px, g.cp);
            if (info.region.page < 0 || info.region.size.x <= 0) continue;
            // Snap the glyph to whole screen pixels so text stays sharp.
            Vec2 pen = ctx.matrix.Apply({ox + g.x, top + g.y});
            // Screen y grows upward, so the negative offset falls below: a 50 pixel glyph has its
            // shadow 3 pixels right and 3 down.
            if (pass == 0) pen += Vec2{std::max(1.f, px * 0.06f), -std::max(1.f, px * 0.06f)};
            float x0 = std::round(pen.x + info.bearing.x), y1 = std::round(pen.y + info.bearing.y);
            float x1 = x0 + info.region.size.x, y0 = y1 - info.region.size.y;
            Color c = pass == 0 ? shadowColor.WithAlpha(shadowColor.a * base.a) : color;
            if (pass == 1) {
                if (g.tagged) c = g.color.WithAlpha(g.color.a * color.a);
                c.a *= ctx.alpha;
                if (greyscale || ctx.greyscale) {
                    float y = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
                    c = {y, y, y, c.a};
                }
            }
            Vec2 corners[4];
            // Without rotation or skew the bitmap keeps its own pixel size, so the corners are
            // given straight in screen pixels.
            if (std::abs(ctx.matrix.b) < 1e-5f && std::abs(ctx.matrix.c) < 1e-5f) {
                corners[0] = {x0, y0}, corners[1] = {x1, y0}, corners[2] = {x1, y1}, corners[3] = {x0, y1};
            } else {
                // Rotated text: place the bitmap in the label's own frame.
                Affine m = ctx.matrix;
                // The bitmap is measured in screen pixels; this brings it to local units, and the
                // matrix scales it back up while turning it.
                float inv = 1 / scale;
                Vec2 localPen{ox + g.x, top + g.y};
                Vec2 lo =
                    localPen + Vec2{info.bearing.x * inv, info.bearing.y * inv - info.region.size.y * inv};
                Vec2 hi = lo + Vec2{info.region.size.x * inv, info.region.size.y * inv};
                corners[0] = m.Apply(lo), corners[1] = m.Apply({hi.x, lo.y}), corners[2] = m.Apply(hi),
                corners[3] = m.Apply({lo.x, hi.y});
            }
            ctx.list->Quad(corners, info.region, c, ctx.clipped, ctx.clip);
        }
    }
}

}  // namespace engine
