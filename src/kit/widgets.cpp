/*
 * Builds the kit's widgets as small trees of scene objects: a named child is anchored in its
 * parent, given its images and labels, and returned as an object or component for the caller to
 * adjust. Sliced, Text and GenericButton are the shared steps, and larger widgets are put together
 * from smaller ones, as DialogPanel is from Panel, Title and IconButton. Buttons come back without
 * an action, except the tabs, which TabRow connects to Tabs::Select. Child names such as "Text",
 * "Tick" and "Close" are how later code finds the parts again, so they must stay as they are.
 */
#include "kit/widgets.h"

#include <memory>

#include "engine/ui/graphic.h"
#include "engine/world.h"

namespace kit {

using engine::Button;
using engine::Image;
using engine::Label;

namespace {
// Border is the same on all four sides and counted in the picture's own pixels; scale then sets
// how large it is drawn, so one picture can serve small and large boxes.
Image& Sliced(SceneObject& o, const char* sprite, float border, float scale, engine::Color tint = {}) {
    auto& image = o.Add<Image>(sprite, tint);
    image.type = Image::Type::Sliced;
    for (float& b : image.border) b = border;
    image.borderScale = scale;
    return image;
}
}  // namespace

SceneObject& Background(SceneObject& parent, bool felt) {
    auto& bg = parent.AddChild("Background");
    bg.Fill();
    bg.Add<Image>(felt ? sprites::kFelt : sprites::kWood, felt ? colors::kFelt : colors::kWalnut)
        .raycastTarget = true;
    auto& vignette = bg.AddChild("Vignette");
    vignette.Fill();
    vignette.Add<Image>(sprites::kVignette, engine::Color(1, 1, 1, 0.7f));
    return bg;
}

SceneObject& Panel(SceneObject& parent, const std::string& name, Vec2 size, Vec2 position, bool inset) {
    auto& panel = parent.AddChild(name);
    panel.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    if (!inset) {
        auto& shadow = panel.AddChild("Shadow");
        // Negative insets make the shadow stick out beyond the panel, by a different amount on
        // different sides so that it looks cast to one side.
        shadow.Fill(-18, -30, -30, -10);
        Sliced(shadow, sprites::kShadow, sprites::kPanelBorder, 1, engine::Color(1, 1, 1, 0.8f));
    }
    auto& face = Sliced(panel, inset ? sprites::kPanelInset : sprites::kPanel, sprites::kPanelBorder, 0.75f);
    // The face takes presses, so a press on an empty part of the panel does not reach what lies
    // behind, such as a window's dimming layer.
    face.raycastTarget = true;
    // The shadow sits behind the face: the face is the panel's own image, drawn first.
    return panel;
}

Label& Text(SceneObject& parent, const std::string& name, const std::string& text, Vec2 size, Vec2 position,
            TextStyle style) {
    auto& o = parent.AddChild(name);
    o.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto& label = o.Add<Label>(text, style.size);
    label.color = style.color;
    label.SetFace(style.face);
    label.align = style.align;
    label.shadow = style.shadow;
    label.literal = style.literal;
    // The smallest size is 45% of the asked one but at least 10: 34 gives 15.3, while 18 would
    // give 8.1 and gets 10.
    label.minSize = std::max(10.f, style.size * 0.45f);
    return label;
}

Label& Title(SceneObject& parent, const std::string& name, const std::string& text, Vec2 size, Vec2 position,
             float fontSize) {
    return Text(parent, name, text, size, position,
                {.size = fontSize, .color = colors::kCream, .face = engine::FontFace::Title, .shadow = true});
}

// The world may have no button feel set, and then the button is returned unchanged. The kit calls
// this last, when the button's pictures and labels are already there for the feel to work on.
Button& GenericButton(Button& button) {
    if (auto& feel = button.GetWorld().buttonFeel) feel(button);
    return button;
}

Button& TextButton(SceneObject& parent, const std::string& name, const std::string& caption, Vec2 size,
                   Vec2 position, ButtonStyle style) {
    auto& o = parent.AddChild(name);
    o.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    const char* sprite = style.kind == ButtonKind::Main   ? sprites::kButtonAmber
                         : style.kind == ButtonKind::Wood ? sprites::kButtonWood
                                                          : sprites::kButtonGhost;
    // Below a height of 110 the border shrinks with the button, so that its corners still fit: at
    // 48 the scale is about 0.44 and the 40-pixel border comes to about 17. Taller buttons keep
    // scale 1.
    Sliced(o, sprite, sprites::kButtonBorder, std::min(1.f, size.y / 110.f)).raycastTarget = true;
    engine::Color textColor = style.kind == ButtonKind::Main ? colors::kWalnutDark : colors::kCream;
    float iconSize = size.y * 0.56f;
    float textLeft = 0;
    if (!style.icon.empty()) {
        bool alone = caption.empty();
        auto& icon = o.AddChild("Icon");
        // An icon without a caption sits in the middle; with one it moves to 0.55 of the height
        // from the left edge.
        icon.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {alone ? 0 : -size.x / 2 + size.y * 0.55f, 2},
                    {iconSize, iconSize});
        auto& img = icon.Add<Image>(style.icon, textColor);
        img.preserveAspect = true;
        textLeft = alone ? 0 : size.y * 0.5f;
    }
    if (!caption.empty()) {
        // The icon takes its room from the left of the caption only. On a 160 by 48 button the
        // text box runs from -68 to 68; with an icon textLeft is 24, the width drops to 112 and
        // the centre moves to 12, so it runs from -44 to 68.
        auto& label =
            Text(o, "Text", caption, {size.x - size.y * 0.5f - textLeft, size.y * 0.7f}, {textLeft / 2, 2},
                 {.size = style.fontSize, .color = textColor, .face = engine::FontFace::Bold});
        label.wrap = false;
    }
    return GenericButton(o.Add<Button>());
}

Button& IconButton(SceneObject& parent, const std::string& name, const std::string& icon, float diameter,
                   Vec2 position) {
    auto& o = parent.AddChild(name);
    o.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, position, {diameter, diameter});
    o.Add<Image>(sprites::kCircle).raycastTarget = true;
    auto& glyph = o.AddChild("Icon");
    glyph.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {diameter * 0.55f, diameter * 0.55f});
    glyph.Add<Image>(icon, colors::kCream).preserveAspect = true;
    return GenericButton(o.Add<Button>());
}

SceneObject& DialogPanel(SceneObject& content, DialogStyle style) {
    auto& panel = Panel(content, "Panel", style.size);
    if (!style.title.empty()) {
        auto& ribbon = panel.AddChild("Header");
        // The header hangs from the top edge with its centre 70 below it. Being 100 high it covers
        // 20 to 120, and the body's top inset of 140 leaves 20 free beneath it. Without a title
        // the body uses the plain inset of 48.
        ribbon.Anchor({0.5f, 1}, {0.5f, 0.5f}, {0, -70}, {style.size.x - 120, 100});
        Title(ribbon, "Title", style.title, {style.size.x - 260, 90}, {0, 0}, 58);
    }
    if (style.closeButton) {
        auto& close = IconButton(panel, "Close", sprites::kClose, 84, {0, 0});
        // IconButton centres what it makes, so the button is anchored again to the top right
        // corner. At 84 across and 36 in from both edges it sticks out by 6. No action is
        // attached, and as only the body is returned, the caller has to find "Close" by name.
        close.Owner().Anchor({1, 1}, {0.5f, 0.5f}, {-36, -36}, {84, 84});
    }
    auto& body = panel.AddChild("Body");
    body.Fill(48, 48, 48, style.title.empty() ? 48 : 140);
    return body;
}

// Lights one tab and then reports it, also when that tab was lit already. An index outside the row
// lights none but is still passed on to onSelect.
void Tabs::Select(int index) {
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        auto& o = buttons[i]->Owner();
        if (auto* img = o.Get<Image>()) img->sprite = i == index ? sprites::kTabOn : sprites::kTab;
        if (auto* text = o.FindChild("Text"))
            text->Get<Label>()->color = i == index ? colors::kWalnutDark : colors::kCream;
    }
    if (onSelect) onSelect(index);
}

Tabs& TabRow(SceneObject& parent, const std::string& name, const std::vector<std::string>& captions,
             Vec2 size, Vec2 position) {
    auto& row = parent.AddChild(name);
    row.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    // The Tabs live in a component on the row, so the returned reference and the pointer held by
    // the tap handlers last as long as the row does.
    struct Holder : engine::Component {
        Tabs tabs;
    };
    auto& holder = row.Add<Holder>();
    // Each tab gets an equal share of the width, less 12 for the gap. Two captions in 300 give
    // shares of 150: buttons 138 wide, centred at -75 and 75.
    float w = size.x / static_cast<float>(captions.size());
    for (std::size_t i = 0; i < captions.size(); ++i) {
        auto& button =
            TextButton(row, "Tab" + std::to_string(i), captions[i], {w - 12, size.y},
                       {-size.x / 2 + w * (static_cast<float>(i) + 0.5f), 0}, {.kind = ButtonKind::Ghost});
        holder.tabs.buttons.push_back(&button);
        int index = static_cast<int>(i);
        Tabs* tabs = &holder.tabs;
        button.OnTap([tabs, index] { tabs->Select(index); });
    }
    // The caller cannot have set onSelect yet, so this only lights the first tab; showing its page
    // is left to the caller.
    holder.tabs.Select(0);
    return holder.tabs;
}

Button& TickRow(SceneObject& parent, const std::string& name, const std::string& caption, Vec2 size,
                Vec2 position, bool on) {
    auto& row = parent.AddChild(name);
    row.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    Sliced(row, sprites::kRow, sprites::kSmallBorder, 1).raycastTarget = true;
    // The caption leaves 1.6 heights of the width for the box. In a 600 by 60 row it runs from
    // -282 to 222, and the box, 39.6 wide and centred 36 from the right edge, from about 244 to
    // 284.
    Text(row, "Caption", caption, {size.x - size.y * 1.6f, size.y * 0.8f}, {-size.y * 0.5f, 0},
         {.size = 36, .align = Label::Align::Left});
    float box = size.y * 0.66f;
    auto& tickBox = row.AddChild("TickBox");
    tickBox.Anchor({1, 0.5f}, {0.5f, 0.5f}, {-size.y * 0.6f, 0}, {box, box});
    tickBox.Add<Image>(sprites::kTickBox);
    auto& tick = tickBox.AddChild("Tick");
    tick.Fill(-6, -6, -6, -6);
    tick.Add<Image>(sprites::kTick, colors::kAmber).preserveAspect = true;
    // The tick is hidden rather than left out, so that SetTick can show it later. Tapping the row
    // does not change it here; the caller's handler does that through SetTick.
    tick.SetActive(on);
    return GenericButton(row.Add<Button>());
}

void SetTick(SceneObject& row, bool on) {
    // The tick lies inside "TickBox", not directly under the row, hence the search through
    // descendants. A row without one is left as it is.
    if (auto* tick = row.FindDescendant("Tick")) tick->SetActive(on);
}

SceneObject& Badge(SceneObject& parent, const std::string& text, Vec2 position, float diameter) {
    auto& badge = parent.AddChild("Badge");
    // The badge's centre is placed relative to the parent's top right corner, so position {0, 0}
    // puts it right on the corner, half outside.
    badge.Anchor({1, 1}, {0.5f, 0.5f}, position, {diameter, diameter});
    badge.Add<Image>(sprites::kBadge, colors::kRed);
    Text(badge, "Count", text, {diameter * 0.8f, diameter * 0.7f}, {0, 1},
         {.size = diameter * 0.5f, .face = engine::FontFace::Bold});
    return badge;
}

Image& Picture(SceneObject& parent, const std::string& name, const std::string& sprite, Vec2 size,
               Vec2 position) {
    auto& o = parent.AddChild(name);
    o.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto& image = o.Add<Image>(sprite);
    // A picture of other proportions than the box leaves part of the box empty instead of being
    // stretched.
    image.preserveAspect = true;
    return image;
}

// The block is centred in its parent at a fixed size. A caller that wants it to stretch lays it
// out again through Owner(), and one that wants it to catch presses sets raycastTarget, as
// WindowFrame does for its dimming layer.
Image& Block(SceneObject& parent, const std::string& name, engine::Color color, Vec2 size, Vec2 position) {
    auto& o = parent.AddChild(name);
    o.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return o.Add<Image>("", color);
}

}  // namespace kit
