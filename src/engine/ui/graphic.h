#pragma once
// What images and labels share: a colour, whether they catch the pointer, and the fades above them.

#include "engine/component.h"
#include "engine/draw.h"
#include "engine/geometry.h"

namespace engine {

class Graphic : public Component {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = false;
    bool greyscale = false;
    bool HitArea(Rect& local) const override;

  protected:
    Color Tinted(const DrawContext& ctx) const;
};

// The alpha of an object and its subtree, and whether the pointer reaches into it.
class FadeGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    void EnterSubtree(DrawContext& ctx) override;
    void LeaveSubtree(DrawContext& ctx) override;

  private:
    float savedAlpha_ = 1;
    bool savedRaycasts_ = true;
};

// Clips the subtree to the object's rectangle (axis-aligned, as masks of scroll views are).
class Mask : public Component {
  public:
    void EnterSubtree(DrawContext& ctx) override;
    void LeaveSubtree(DrawContext& ctx) override;

  private:
    bool savedClipped_ = false;
    Rect savedClip_{};
};

// Draws its subtree in shades of grey (locked games, unavailable items).
class Greyscale : public Component {
  public:
    void EnterSubtree(DrawContext& ctx) override {
        saved_ = ctx.greyscale;
        ctx.greyscale = true;
    }
    void LeaveSubtree(DrawContext& ctx) override { ctx.greyscale = saved_; }

  private:
    bool saved_ = false;
};

}  // namespace engine
