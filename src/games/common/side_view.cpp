/*
 * Builds the scene pieces of the side games on the engine's objects and moves cards and tiles over
 * time. Free functions add child objects and set up their pictures, texts and buttons, each
 * returning what it made for the caller to adjust. A card drag runs LiftCards, then FollowPointer
 * for each pointer position with the offset LiftCards returned, then PutCardsBack. Glide keeps
 * separate timers for move, scale and turn, which Update advances by the frame time; a finished
 * move runs onArrived, while a finished scale or turn ends silently.
 */
#include "games/common/side_view.h"

#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "kit/theme.h"
#include "kit/widgets.h"

namespace tarvik {

engine::SceneObject& SideCanvas(engine::SceneObject& root, const std::string& name) {
    auto& object = root.AddChild(name);
    auto& canvas = object.Add<engine::Canvas>();
    canvas.referenceSize = {2560, 1440};
    canvas.matchHeight = 1;
    canvas.Fit();
    return object;
}

// A canvas without a height yet counts as not tablet. At 1440 units high the limit is about 2304
// wide, so a 4:3 screen (1920) is a tablet and a 16:9 screen (2560) is not.
bool IsTabletLayout(const engine::SceneObject& canvas) {
    engine::Vec2 size = canvas.Size();
    return size.y > 0 && size.x <= 1.6f * size.y;
}

engine::SceneObject& SideBackground(engine::SceneObject& canvas, bool felt) {
    auto& bg = canvas.AddChild("Background");
    bg.Fill();
    auto& image = bg.Add<engine::Image>(felt ? "backgrounds/felt" : "backgrounds/walnut");
    image.raycastTarget = true;
    return bg;
}

void SideFrame(engine::SceneObject& object) {
    auto& image = object.Add<engine::Image>("ui/panel");
    image.type = engine::Image::Type::Sliced;
    for (float& b : image.border) b = 32;
    image.borderScale = 1.5f;
}

engine::SceneObject& SidePanel(engine::SceneObject& parent, const std::string& name, engine::Vec2 size,
                               engine::Vec2 position) {
    auto& panel = parent.AddChild(name);
    panel.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    SideFrame(panel);
    // SideFrame has just added the Image fetched here, so it must run first; the pointer is used
    // without a null check.
    panel.Get<engine::Image>()->raycastTarget = true;
    return panel;
}

engine::Button& SideButton(engine::SceneObject& parent, const std::string& name, const std::string& caption,
                           engine::Vec2 size, engine::Vec2 position, const std::string& icon, bool main) {
    // The caption shrinks with low buttons: 100 units high gives a size of 42, and from about 115
    // units up it stays at 48.
    auto& button = kit::TextButton(parent, name, caption, size, position,
                                   {.kind = main ? kit::ButtonKind::Main : kit::ButtonKind::Wood,
                                    .fontSize = std::min(48.f, size.y * 0.42f),
                                    .icon = icon.empty() ? "" : "icons/" + icon});
    // The rim scales with the height so that it does not swallow a low button: 48 units give 0.5,
    // 96 give 1, and from 144 up it stays at 1.5.
    if (auto* image = button.Owner().Get<engine::Image>()) {
        image->sprite = main ? "ui/button-amber" : "ui/button-wood";
        for (float& b : image->border) b = 40;
        image->borderScale = std::min(1.5f, size.y / 96.f);
    }
    return button;
}

engine::Label& SideText(engine::SceneObject& parent, const std::string& name, const std::string& text,
                        engine::Vec2 size, engine::Vec2 position, float fontSize, bool quiet, bool title) {
    return kit::Text(parent, name, text, size, position,
                     {.size = fontSize,
                      .color = quiet ? kit::colors::kQuiet : kit::colors::kCream,
                      .face = title ? engine::FontFace::Title : engine::FontFace::Body,
                      .shadow = !quiet});
}

CardLayers AddCardLayers(engine::SceneObject& desk) {
    auto& cards = desk.AddChild("Cards");
    cards.Fill();
    // Added after the cards' layer, so it comes later among the desk's children, which puts
    // dragged cards above the lying ones.
    auto& dragged = desk.AddChild("Dragged");
    dragged.Fill();
    return {&cards, &dragged};
}

engine::Vec2 LiftCards(engine::SceneObject& dragLayer, const std::vector<engine::SceneObject*>& cards,
                       engine::Vec2 pointer) {
    // The layer goes back to zero before the cards join it. The returned offset assumes that
    // start: FollowPointer with an unmoved pointer then gives (0, 0) and the cards do not jump.
    dragLayer.SetLocalPosition({0, 0});
    for (auto* card : cards) {
        // A glide still running would go on writing local positions meant for the old parent and
        // pull the card out of the drag.
        if (auto* glide = card->Get<Glide>()) glide->Stop();
        card->SetParent(&dragLayer, true);
    }
    return dragLayer.Parent()->WorldMatrix().Inverse().Apply(pointer);
}

// The layer moves by the pointer's travel in the parent's units: picked up at (300, 200) with the
// pointer now at (350, 180), it stands at (50, -20), and all the cards under it move along.
void FollowPointer(engine::SceneObject& dragLayer, engine::Vec2 offset, engine::Vec2 pointer) {
    dragLayer.SetLocalPosition(dragLayer.Parent()->WorldMatrix().Inverse().Apply(pointer) - offset);
}

void PutCardsBack(engine::SceneObject& dragLayer, engine::SceneObject& cardsLayer) {
    // Reparenting changes the child list being walked, so the pointers are collected first.
    std::vector<engine::SceneObject*> held;
    for (auto& child : dragLayer.Children()) held.push_back(child.get());
    for (auto* object : held) object->SetParent(&cardsLayer, true);
    // The layer is reset after the cards have left it; done earlier, the reset would shift them
    // before their place was kept.
    dragLayer.SetLocalPosition({0, 0});
}

// Both terms scale with the shift, so one factor fits the column exactly. With shift 60, 4 face
// down, 10 face up and room 600, the need is 120 + 600 = 720 and the shift becomes 50. An empty
// column needs 0 and keeps its shift.
float FitColumnShift(float shift, int faceDown, int faceUp, float room) {
    float need = faceDown * shift / 2 + faceUp * shift;
    if (need > room && need > 0) shift *= room / need;
    return shift;
}

bool IsScenery(const engine::SceneObject* hit) {
    // The walk includes the ancestors, because a picture inside a button takes no pointer itself
    // while the button above it does. A null hit skips the loop and counts as scenery.
    for (const engine::SceneObject* o = hit; o; o = o->Parent())
        for (auto& component : o->Components())
            if (component->pointerEvents != engine::kPointerNone && component->ActiveAndEnabled())
                return false;
    return true;
}

bool OverColumnLane(const engine::SceneObject& slot, engine::Vec2 pointer) {
    engine::Vec2 corners[4];
    slot.WorldCorners(corners);
    // Corners 0 and 2 are opposite ones; taking the minimum and maximum makes their order
    // irrelevant.
    float left = std::min(corners[0].x, corners[2].x), right = std::max(corners[0].x, corners[2].x);
    float top = std::max(corners[0].y, corners[2].y);
    return pointer.x >= left && pointer.x <= right && pointer.y <= top;
}

void Glide::AtSpeed(engine::Vec2 target, float unitsPerSecond, bool animate) {
    engine::Vec2 d = target - Owner().LocalPosition();
    float distance = std::sqrt(d.x * d.x + d.y * d.y);
    // An object that is already there does not run onArrived. One still moving passes on to To
    // even when it is at the target, since its old move has to be replaced.
    if (distance < 1e-5f && !moving_) return;
    To(target, animate ? distance / unitsPerSecond : 0);
}

void Glide::To(engine::Vec2 target, float seconds) {
    from_ = Owner().LocalPosition();
    to_ = target;
    elapsed_ = 0;
    seconds_ = seconds;
    moving_ = true;
    if (seconds <= 0) {
        Owner().SetLocalPosition(target);
        // Cleared before Arrived, so a move that the callback starts keeps its own moving flag.
        // With no time to take, the callback runs before To returns.
        moving_ = false;
        Arrived();
    }
}

// The callback stays set after it has run, so later arrivals run it again until it is replaced or
// emptied.
void Glide::Arrived() {
    if (!onArrived) return;
    auto done = onArrived;  // the callback may replace itself
    done();
}

void Glide::RotateTo(float degrees, float seconds) {
    turnFrom_ = Owner().localRotation;
    turnTo_ = degrees;
    turnElapsed_ = 0;
    turnSeconds_ = seconds;
    turning_ = seconds > 0;
    if (!turning_) Owner().localRotation = degrees;
}

// Starts from the x scale and writes x and y alike, so an object with unequal scales becomes
// uniform.
void Glide::ScaleTo(float scale, float seconds) {
    scaleFrom_ = Owner().localScale.x;
    scaleTo_ = scale;
    scaleElapsed_ = 0;
    scaleSeconds_ = seconds;
    scaling_ = seconds > 0;
    if (!scaling_) Owner().localScale = {scale, scale, 1};
}

// Leaves the object where it stands and does not run onArrived; Target still returns the abandoned
// target.
void Glide::Stop() {
    moving_ = scaling_ = turning_ = false;
}

void Glide::Update() {
    float dt = GetWorld().DeltaTime();
    // Scale and turn come before the move, because the function returns early when nothing moves.
    // Their flags are set only for times above zero, so the divisions are defined.
    if (scaling_) {
        scaleElapsed_ += dt;
        float t = engine::Clamp01(scaleElapsed_ / scaleSeconds_);
        float s = engine::Lerp(scaleFrom_, scaleTo_, t);
        Owner().localScale = {s, s, 1};
        if (t >= 1) scaling_ = false;
    }
    if (turning_) {
        turnElapsed_ += dt;
        float t = engine::Clamp01(turnElapsed_ / turnSeconds_);
        Owner().localRotation = engine::Lerp(turnFrom_, turnTo_, t);
        if (t >= 1) turning_ = false;
    }
    if (!moving_) return;
    elapsed_ += dt;
    // Clamping makes the last frame land on the target: a move of 0.25 s at 0.1 s a frame goes
    // through 0.4 and 0.8, then 1 instead of 1.2.
    float t = engine::Clamp01(elapsed_ / seconds_);
    Owner().SetLocalPosition(from_ + (to_ - from_) * t);
    if (t >= 1) {
        moving_ = false;
        Arrived();
    }
}

}  // namespace tarvik
