/*
 * Tints graphics, and lets groups change the shared DrawContext for their subtree: each
 * EnterSubtree() saves the old values in the component and the matching LeaveSubtree() puts them
 * back, so the calls must come in pairs.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/scene_object.h"

namespace engine {

bool Graphic::HitArea(Rect& local) const {
    if (!raycastTarget) return false;
    local = Owner().LocalRect();
    return true;
}

Color Graphic::Tinted(const DrawContext& ctx) const {
    Color c = color;
    if (greyscale || ctx.greyscale) {
        float y = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        c = {y * 0.8f, y * 0.8f, y * 0.8f, c.a};
    }
    c.a *= ctx.alpha;
    return c;
}

void FadeGroup::EnterSubtree(DrawContext& ctx) {
    savedAlpha_ = ctx.alpha;
    savedRaycasts_ = ctx.raycasts;
    ctx.alpha *= std::clamp(alpha, 0.f, 1.f);
    // Only ever switched off here, so an inner group cannot reopen what an outer one blocked.
    if (!blocksRaycasts || !interactable) ctx.raycasts = false;
}

void FadeGroup::LeaveSubtree(DrawContext& ctx) {
    ctx.alpha = savedAlpha_;
    ctx.raycasts = savedRaycasts_;
}

void Mask::EnterSubtree(DrawContext& ctx) {
    savedClipped_ = ctx.clipped;
    savedClip_ = ctx.clip;
    Rect r = Owner().LocalRect();
    Vec2 a = ctx.matrix.Apply({r.x, r.y}), b = ctx.matrix.Apply({r.x + r.w, r.y + r.h});
    // A mirroring matrix can swap the two corners, so min and abs keep the size positive.
    Rect world{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    ctx.clip = ctx.clipped ? ctx.clip.Intersect(world) : world;
    ctx.clipped = true;
}

void Mask::LeaveSubtree(DrawContext& ctx) {
    ctx.clipped = savedClipped_;
    ctx.clip = savedClip_;
}

}  // namespace engine
