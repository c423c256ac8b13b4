#pragma once
// The building blocks that screens are made of: backgrounds, panels, dialogs, buttons, tabs, tick rows,
// lists and badges, in the look of the theme. Each returns the object it made, named as asked.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "kit/theme.h"

namespace kit {

using engine::SceneObject;
using engine::Vec2;

// A full-screen table top: walnut with a soft vignette, or felt for the card table.
SceneObject& Background(SceneObject& parent, bool felt = false);

// A nine-sliced panel of the given size, centred at a position.
SceneObject& Panel(SceneObject& parent, const std::string& name, Vec2 size, Vec2 position = {0, 0},
                   bool inset = false);

// Text. The face is PT Sans unless a title (Vollkorn).
struct TextStyle {
    float size = 34;
    engine::Color color = colors::kCream;
    engine::FontFace face = engine::FontFace::Body;
    engine::Label::Align align = engine::Label::Align::Center;
    bool shadow = false;
    bool literal = false;
};
engine::Label& Text(SceneObject& parent, const std::string& name, const std::string& text, Vec2 size,
                    Vec2 position = {0, 0}, TextStyle style = {});
engine::Label& Title(SceneObject& parent, const std::string& name, const std::string& text, Vec2 size,
                     Vec2 position = {0, 0}, float fontSize = 56);

// Gives a button the world's button feel (its tap animation and sound). The kit's buttons have it; a screen
// that makes a button of its own picture calls this.
engine::Button& GenericButton(engine::Button& button);

enum class ButtonKind { Main, Wood, Ghost };
struct ButtonStyle {
    ButtonKind kind = ButtonKind::Main;
    float fontSize = 36;
    std::string icon;  // a picture shown left of the caption, or alone when there is no caption
};
// A button with a caption: its label is the child "Text", its icon "Icon".
engine::Button& TextButton(SceneObject& parent, const std::string& name, const std::string& caption,
                           Vec2 size, Vec2 position = {0, 0}, ButtonStyle style = {});
// A round button with an icon only.
engine::Button& IconButton(SceneObject& parent, const std::string& name, const std::string& icon,
                           float diameter, Vec2 position = {0, 0});

// A window's panel with its title and close button ("Close"); returns the panel's body ("Body").
struct DialogStyle {
    Vec2 size{1100, 760};
    std::string title;
    bool closeButton = true;
};
SceneObject& DialogPanel(SceneObject& content, DialogStyle style);

// Tabs in a row; the chosen one is lit. Each tab is named "Tab<i>".
struct Tabs {
    std::vector<engine::Button*> buttons;
    std::function<void(int)> onSelect;
    void Select(int index);
};
Tabs& TabRow(SceneObject& parent, const std::string& name, const std::vector<std::string>& captions,
             Vec2 size, Vec2 position);

// A row with a caption and a tick box on the right; "Tick" is shown when it is on.
engine::Button& TickRow(SceneObject& parent, const std::string& name, const std::string& caption, Vec2 size,
                        Vec2 position, bool on);
void SetTick(SceneObject& row, bool on);

// A small round count on a corner of something ("Badge", with its text "Count").
SceneObject& Badge(SceneObject& parent, const std::string& text, Vec2 position, float diameter = 56);

// An image that fills a box, keeping its proportions.
engine::Image& Picture(SceneObject& parent, const std::string& name, const std::string& sprite, Vec2 size,
                       Vec2 position = {0, 0});

// A plain coloured rectangle (separators, dimming layers).
engine::Image& Block(SceneObject& parent, const std::string& name, engine::Color color, Vec2 size,
                     Vec2 position = {0, 0});

}  // namespace kit
